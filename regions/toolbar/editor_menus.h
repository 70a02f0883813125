#pragma once
// The File and View menus of an editor's local menu bar, and what a choice
// of the View menu means: switch to a listed profile, open the properties
// of one of the profile's panes, or a command for the editor.

#include <vector>

#include "core/project_lock.h"

class EditorProfile;
class EditorView;
class MenuBuilder;
class RegionType;

namespace editor_menus {

inline constexpr int kProfileCaption = 33456;
inline constexpr int kFirstProfile = 33457;
inline constexpr int kFirstRegion = 34456;
inline constexpr int kLastMenuId = 0xEFFF;
inline constexpr int kFollowFocusTrack = 33277;
inline constexpr int kFollowControlSurface = 33278;
inline constexpr int kFollowPlayCursor = 33279;
inline constexpr int kLinkCursors = 33280;
inline constexpr int kProfileProperties = 33281;
inline constexpr int kCustomizeRegion = 33282;

}  // namespace editor_menus

// The File menu's commands for the editor's object, under the caller's
// shared hold.
void BuildEditorFileMenu(MenuBuilder& menu, const LockToken& token, EditorView& view);

// The profiles the View menu lists, in list order: the generic ones and
// those that suit the editor.
std::vector<EditorProfile*> ViewMenuProfiles(const EditorView& view);
void BuildEditorViewMenu(MenuBuilder& menu, EditorView& view);

struct ViewMenuChoice {
  enum Kind { kNothing, kSwitchProfile, kRegionProperties, kCommand };
  Kind kind = kNothing;
  EditorProfile* profile = nullptr;
  RegionType* region = nullptr;
  int command = 0;
};
// What the chosen id of the View menu asks for; nothing for 0 and for a
// profile or pane that is no longer there.
ViewMenuChoice ResolveViewMenuChoice(const EditorView& view, int chosen);
