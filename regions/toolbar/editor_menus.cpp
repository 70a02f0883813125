/*
 * Builds an editor's File and View menus and turns an id chosen from the View menu back into a
 * profile, a pane or a plain command. The ids themselves carry the choice: profiles are numbered
 * from kFirstProfile and panes from kFirstRegion, each by position. BuildEditorViewMenu and
 * ResolveViewMenuChoice work those positions out separately, so a choice is resolved correctly
 * only while the profiles and panes keep the order they had when the menu was built.
 */
#include "regions/toolbar/editor_menus.h"

#include "app/setup/editor_profile_list.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/editor_view_services.h"
#include "gui/views/file_menu_items.h"
#include "gui/windows/menu_builder.h"
#include "model/sequences/sequence.h"
#include "regions/toolbar/toolbar_services.h"

namespace {

using namespace editor_menus;

// Facts for a program that gave none: nothing is open, nothing plays.
class NoFileMenuFacts final : public FileMenuFacts {
 public:
  bool AnyProjectOpen() override { return false; }
  bool EngineHoldsArrangement() override { return false; }
  bool HasTimeSelection(const Sound&) override { return false; }
};

// Spaces and scroll bars have no properties worth a menu item; they keep
// their place in the numbering.
bool HasRegionItem(const RegionType& region) {
  return region.TypeId() != RegionKind::kSpace && region.TypeId() != RegionKind::kScrollbar;
}

void AddRegionItems(MenuBuilder& menu, const EditorProfile& profile) {
  menu.BeginSubMenuText(L"Customize Region");
  int id = kFirstRegion;
  const RegionTypeList& regions = profile.Regions();
  // The id advances for regions without an item too, because ResolveViewMenuChoice counts all
  // regions. If the second of three is a space, the items get 34456 and 34458.
  for (const RegionType* region = regions.First(); region != nullptr; region = regions.Next(region), ++id)
    if (HasRegionItem(*region) && id <= kLastMenuId) menu.AddItemLiteral(id, region->DisplayName());
  menu.EndSubMenu();
}

void AddChecked(MenuBuilder& menu, int id, std::wstring_view text, bool checked) {
  menu.AddItemText(id, text);
  menu.CheckItem(id, checked);
}

}  // namespace

void BuildEditorFileMenu(MenuBuilder& menu, const LockToken& token, EditorView& view) {
  NoFileMenuFacts none;
  FileMenuFacts* facts = GetToolbarServices().fileMenuFacts;
  AddFileMenuItems(menu, token, view.GetEditedObject(token), facts != nullptr ? *facts : none);
}

std::vector<EditorProfile*> ViewMenuProfiles(const EditorView& view) {
  std::vector<EditorProfile*> listed;
  const EditorProfileList* profiles = GetEditorViewServices().profiles;
  if (profiles == nullptr) return listed;
  for (std::size_t i = 0; i < profiles->Count(); ++i) {
    EditorProfile& profile = profiles->At(i);
    if (profile.Kind() == EditorProfileKind::kGeneric || view.ProfileSuits(profile)) listed.push_back(&profile);
  }
  return listed;
}

void BuildEditorViewMenu(MenuBuilder& menu, EditorView& view) {
  menu.AddItemText(kProfileCaption, L"Editor Profile:");
  menu.EnableItem(kProfileCaption, false);
  int id = kFirstProfile;
  for (EditorProfile* profile : ViewMenuProfiles(view)) {
    // Profile ids must stay below the pane ids, which leaves room for 999 profiles, 33457 to
    // 34455.
    if (id >= kFirstRegion) break;
    menu.AddItemLiteral(id, profile->Name());
    if (profile == view.Profile()) menu.CheckItem(id, true);
    ++id;
  }
  EditorProfile* profile = view.Profile();
  if (profile == nullptr) return;
  menu.AddSeparator();
  menu.AddItemText(kProfileProperties, L"Customize Editor Profile");
  AddRegionItems(menu, *profile);
  menu.AddSeparator();
  if (profile->Kind() == EditorProfileKind::kArrangement) {
    AddChecked(menu, kFollowFocusTrack, L"Follow Focus Track", profile->followFocusTrack);
    const auto& surfacePresent = GetToolbarServices().controlSurfacePresent;
    // The item is left out when the callback is unset or reports no surface, while the cursor link
    // below stays in the menu and merely shows unchecked.
    if (surfacePresent && surfacePresent())
      AddChecked(menu, kFollowControlSurface, L"Follow Control Surface", profile->followControlSurface);
  }
  if (profile->HasTimeRuler()) {
    AddChecked(menu, kFollowPlayCursor, L"Follow Play Cursor", profile->followPlayCursor);
    const auto& linked = GetEditorViewServices().linkEditAndPlayCursor;
    AddChecked(menu, kLinkCursors, L"Link Edit Cursor to Play Cursor", linked && linked());
  }
}

ViewMenuChoice ResolveViewMenuChoice(const EditorView& view, int chosen) {
  ViewMenuChoice choice;
  if (chosen == 0) return choice;
  if (chosen >= kFirstProfile && chosen < kFirstRegion) {
    const std::vector<EditorProfile*> listed = ViewMenuProfiles(view);
    // Id 33459 gives index 2, the third listed profile. An index past the end leaves the choice at
    // kNothing instead of falling through to a command.
    const auto index = static_cast<std::size_t>(chosen - kFirstProfile);
    if (index < listed.size()) {
      choice.kind = ViewMenuChoice::kSwitchProfile;
      choice.profile = listed[index];
    }
    return choice;
  }
  if (chosen >= kFirstRegion && chosen <= kLastMenuId) {
    EditorProfile* profile = view.Profile();
    if (profile == nullptr) return choice;
    int index = chosen - kFirstRegion;
    const RegionTypeList& regions = profile->Regions();
    // Counts down through all regions, the itemless ones included: 34458 gives index 2 and so the
    // third region. After the match index goes negative, so no later region can match.
    for (RegionType* region = regions.First(); region != nullptr; region = regions.Next(region))
      if (index-- == 0) {
        choice.kind = ViewMenuChoice::kRegionProperties;
        choice.region = region;
      }
    return choice;
  }
  // Ids outside both ranges, such as kFollowPlayCursor, are passed on unchanged as commands.
  choice.kind = ViewMenuChoice::kCommand;
  choice.command = chosen;
  return choice;
}
