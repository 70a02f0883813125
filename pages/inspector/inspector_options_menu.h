#pragma once
// The track inspector's options menu: what the page shows, the rack's
// options (greyed while the rack is hidden) and the rack's control type.
// Its commands live only in this menu.

#include "pages/inspector/track_inspector_settings.h"

class MenuBuilder;

void BuildInspectorOptionsMenu(MenuBuilder& menu, const TrackInspectorSettings& settings);

// What a chosen item changed.
enum class InspectorOptionChange {
  kNone,
  kPageFlag,     // a page flag (picker, rack, editors, lists): lay out again
  kRackOption,   // a rack option: the rack lays itself out again
  kRackChain,    // the master chain: the rack chooses its chain again
  kControlType,  // the rack's control type
};

// Applies a chosen item to the settings.
InspectorOptionChange ApplyInspectorOption(int commandId, TrackInspectorSettings& settings);
