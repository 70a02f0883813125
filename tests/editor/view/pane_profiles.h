#pragma once
// Profiles of panes with given height limits, for the region stack's tests.

#include <initializer_list>
#include <memory>

#include "editor/profiles/editor_profile.h"
#include "editor/profiles/region_kinds.h"

struct Pane {
  RegionKind kind;
  int min, max, last;
};

// Appends a default descriptor of each pane's kind with its heights.
inline void AddPanes(EditorProfile& profile, std::initializer_list<Pane> panes) {
  for (const Pane& pane : panes) {
    std::unique_ptr<RegionType> region = RegionTypeFactoryById(static_cast<int>(pane.kind));
    region->minHeight = pane.min;
    region->maxHeight = pane.max;
    region->lastHeight = pane.last;
    profile.InsertRegion(std::move(region), nullptr, true);
  }
}
