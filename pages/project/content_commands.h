#pragma once
// The command ids of the content list's context menu and of the Content
// menu, with what decides their greying.

#include <cstdint>

#include "pages/project/object_command_ids.h"

class MenuBuilder;

namespace content_command {
using namespace object_command;
inline constexpr int kSearchMissingSounds = 32823;
inline constexpr int kUniqueCopy = 32825;
inline constexpr int kPhantomCopy = 32826;
inline constexpr int kTrackCopy = 32827;
inline constexpr int kOpenEditor = 32841;
inline constexpr int kOpenEditorInWindow = 32842;

inline constexpr int kNewFolder = 32927;
inline constexpr int kNewArrangement = 32928;
inline constexpr int kNewSound = 32929;
inline constexpr int kImportMedia = 32930;
}  // namespace content_command

// What the context menu's greying looks at in the selection.
struct ContentSelectionFacts {
  int count = 0;
  int missingSounds = 0;
  // Of the one selected object.
  bool arrangement = false;
  bool sound = false;
};

// The content list's context menu for the selection.
void BuildContentContextMenu(MenuBuilder& menu, const ContentSelectionFacts& facts);
// The Content menu below the panel's button.
void BuildContentMenu(MenuBuilder& menu);
