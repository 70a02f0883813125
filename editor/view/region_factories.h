#pragma once
// The registry that turns a region descriptor into its pane. Each region
// kind registers its maker from its own library when the program starts; a
// kind whose pane is not registered gets a blank pane that keeps its place
// and height in the stack.

#include <functional>
#include <memory>

#include "editor/profiles/region_type.h"

class Region;

using RegionViewMaker = std::function<std::unique_ptr<Region>(RegionType& descriptor)>;

// Replaces the kind's maker (an empty one removes it). Ids outside 1..14
// are ignored.
void RegisterRegionView(RegionKind kind, RegionViewMaker maker);

// A new pane for the descriptor: the registered kind's, else a blank one;
// none for a type id outside 1..14.
std::unique_ptr<Region> RegionViewFactory(RegionType& descriptor);
