/*
 * Decides which editor profile the view works with and carries the profile's stored settings into
 * the view. ApplyProfile settles the scroll bar size, has ChooseProfile search the list when no
 * profile is set, then lays out the time axis and rebuilds the regions. Each change of profile
 * goes through SetProfile, which copies the settings into the view's own members. Profile actions
 * can also be queued in a single slot and are carried out later by RunPendingProfileAction.
 */
#include <algorithm>
#include <utility>

#include "app/setup/editor_profile_list.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/toolbar_region_type.h"
#include "editor/view/commands/editor_command_services.h"
#include "editor/view/editor_view.h"
#include "editor/view/editor_view_services.h"

namespace {

constexpr int kMinScrollBarSize = 12;
constexpr int kMaxScrollBarSize = 64;

// Whether a Toolbar region of the profile shows the element.
bool ShowsToolbarElement(const EditorProfile& profile, int element) {
  const RegionTypeList& regions = profile.Regions();
  for (const RegionType* region = regions.First(); region != nullptr; region = regions.Next(region)) {
    // The kind has to be tested first, as the cast below is valid for toolbar regions only.
    if (region->TypeId() != RegionKind::kToolbar) continue;
    const auto& toolbar = static_cast<const ToolbarRegionType&>(*region);
    if (toolbar.Holds(element)) return true;
  }
  return false;
}

}  // namespace

void EditorView::SetProfile(EditorProfile* profile) {
  // Setting the same profile again does nothing, so settings changed in the view since then are
  // not overwritten.
  if (profile == Profile()) return;
  TimelineView::SetProfile(profile);
  // Without a profile the view keeps the settings it had.
  if (profile == nullptr) return;
  CopyProfileSettings(*profile);
}

void EditorView::CopyProfileSettings(EditorProfile& profile) {
  leftPaneWidth_ = profile.lastLeftPaneWidth;
  tool_ = profile.lastTool;
  snapEnabled_ = profile.snapEnabled;
  snapClosest = profile.snapClosest;
  snapPrevious = profile.snapPrevious;
  snapRelative = profile.snapRelative;
  snapEditCursor = profile.snapEditCursor;
  grid_ = profile.grid;
  // Each of the four toggles is off only when the profile leaves it off and one of its toolbar
  // regions holds the element.
  toggleNavigator = profile.regionToggleNavigator || !ShowsToolbarElement(profile, 65729);
  toggleMarker = profile.regionToggleMarker || !ShowsToolbarElement(profile, 65730);
  toggleTempo = profile.regionToggleTempo || !ShowsToolbarElement(profile, 65731);
  toggleVelocity = profile.regionToggleVelocity || !ShowsToolbarElement(profile, 65732);
  if (embedded_) {
    if (EditorView* host = EditorView::Of(Parent())) {
      // Lines up the end of the left pane with the host's: a host pane of 200 at x 10 gives 160
      // for a view at x 50. This replaces the width just copied from the profile.
      const int aligned = host->leftPaneWidth_ + host->AbsolutePosition().x - AbsolutePosition().x;
      if (aligned != leftPaneWidth_) {
        leftPaneWidth_ = aligned;
        LayoutChanged.Post();
      }
    }
  }
}

// The kind must match in each case. Embedded is tested before nested, so a view that is both is
// judged by the play button and not by the time ruler.
bool EditorView::ProfileSuits(const EditorProfile& profile) const {
  const int kind = GetProfileKind();
  if (static_cast<int>(profile.Kind()) != kind) return false;
  if (embedded_) return !profile.HasPlayButton();
  if (IsNested()) return profile.HasTimeRuler();
  if (kind == 4) return profile.HasPlayButton();
  return true;
}

void EditorView::ChooseProfile() {
  const EditorProfileList* profiles = GetEditorViewServices().profiles;
  if (profiles == nullptr) return;
  const int kind = GetProfileKind();
  EditorProfile* fallback = nullptr;
  for (std::size_t i = 0; i < profiles->Count(); ++i) {
    EditorProfile& candidate = profiles->At(i);
    const int candidateKind = static_cast<int>(candidate.Kind());
    // Profiles of kind 0 skip ProfileSuits. A view of kind 0 takes the first one at once; for
    // other views the first is kept as a fallback while the search for a suitable one goes on.
    if (candidateKind == 0) {
      if (kind == 0) {
        SetProfile(&candidate);
        return;
      }
      if (fallback == nullptr) fallback = &candidate;
      continue;
    }
    if (ProfileSuits(candidate)) {
      SetProfile(&candidate);
      return;
    }
  }
  if (fallback != nullptr) SetProfile(fallback);
}

void EditorView::UpdateGeometry() {
  const bool withProfile = Profile() != nullptr;
  const int first = withProfile ? leftPaneWidth_ : 0;
  // The axis gets what lies between the left pane and the scroll bar: a width of 1000 with a pane
  // of 200 and a bar of 17 leaves 783 columns from 200 on.
  const int width = withProfile ? RectRef().width - leftPaneWidth_ - scrollBarSize_ : RectRef().width;
  axis_.SetColumns(first, width);
  // The cursor columns depend on the axis, so they are worked out again, without invalidating
  // anything.
  UpdateCursors(false);
}

void EditorView::ApplyProfile() {
  const EditorViewServices& services = GetEditorViewServices();
  const int setting = services.scrollbarSizeSetting ? services.scrollbarSizeSetting() : 0;
  const int system = services.systemScrollbarSize ? services.systemScrollbarSize() : 17;
  // A setting of 0 means the system size, and both are held within 12 to 64: a setting of 8
  // becomes 12.
  const int size = std::clamp(setting != 0 ? setting : system, kMinScrollBarSize, kMaxScrollBarSize);
  if (size != scrollBarSize_) {
    scrollBarSize_ = size;
    ScrollBarSizeChanged.Emit();
  }
  // Must come before the geometry, which uses the pane width copied from the profile.
  if (Profile() == nullptr) ChooseProfile();
  UpdateGeometry();
  RebuildRegions();
}

// There is one slot, so a second action queued before the first has run replaces it.
void EditorView::QueueProfileAction(int action, EditorProfile* profile) {
  pendingAction_ = action;
  pendingProfile_.Set(profile);
  pendingProfileAction.Post();
}

void EditorView::RunPendingProfileAction() {
  auto* profile = static_cast<EditorProfile*>(pendingProfile_.Get());
  // The slot is emptied before the action runs, so an action queued meanwhile is not wiped out.
  const int action = std::exchange(pendingAction_, 0);
  pendingProfile_.Reset();
  if (profile == nullptr) return;
  if (action == 1) {
    SetProfile(profile);
  } else if (action == 2) {
    if (EditorProfileList* profiles = GetEditorViewServices().profiles) profiles->Remove(profile);
  } else if (action == 3) {
    if (const auto& run = GetEditorCommandServices().profileProperties) run(*this, *profile);
  }
}
