/*
 * One button class serves three track states: the kind selects a table row with its texts, colours
 * and icon, and also the counter and the track flag to read. Update reads the counter under a
 * shared lock, lights the button and connects its callback to the edited arrangement, so a
 * structure change runs Update again. Hovering builds the hint from a walk over the tracks. A left
 * or right click takes the exclusive lock and resets the state through one named action. Showing
 * the button makes the connections and hiding it drops them.
 */
#include "regions/toolbar/track_state_button.h"

#include <memory>

#include "actions/tracks/play_state_actions.h"
#include "editor/view/editor_view.h"
#include "editor/view/editor_view_services.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_setup.h"
#include "gui/skin/skin_bitmaps.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"
#include "regions/toolbar/toolbar_element_support.h"
#include "regions/toolbar/toolbar_services.h"

namespace {

constexpr std::int32_t kHintWidth = 600;

struct StateFamily {
  const wchar_t* one;
  const wchar_t* many;  // the count goes first
  const wchar_t* undoName;
  int colorSet;
  int letter;  // the track letter icon: S, M, R
};

// Indexed by the numeric value of TrackStateKind, so the rows must keep the order of that enum.
constexpr StateFamily kFamilies[] = {
    {L"1 soloed track:", L" soloed tracks:", L"Reset all soloed tracks", ColorSetup::kSoloShades, 0},
    {L"1 muted track:", L" muted tracks:", L"Reset all muted tracks", ColorSetup::kMuteShades, 1},
    {L"1 record armed track:", L" record armed tracks:", L"Reset all record armed tracks", ColorSetup::kRecordShades, 2},
};

const StateFamily& FamilyOf(TrackStateKind kind) { return kFamilies[static_cast<int>(kind)]; }

// Null without an editor or an edited arrangement. The callers use the pointer only while the
// guard behind the token is alive.
Arrangement* EditedArrangement(Widget& element, LockToken& token) {
  EditorView* editor = ElementEditor(element);
  return editor != nullptr ? editor->GetEditedArrangement(token) : nullptr;
}

}  // namespace

TrackStateButton::TrackStateButton(TrackStateKind kind) : kind_(kind) {
  id = kFirstElementId + static_cast<int>(kind);
  acceptsRightClick = true;
  toolHint.hintSide = kHintBelow;
  SkinBitmaps& skin = ProgramSkin();
  image = &skin.TrackLetter(FamilyOf(kind).letter, 0, 1);
  highlightImage = &skin.TrackLetter(FamilyOf(kind).letter, 0, 0);
}

// The callback holds a raw pointer to this button, so it is closed before any member is destroyed.
TrackStateButton::~TrackStateButton() { updateCallback_.Close(); }

bool TrackStateButton::Has(const Track& track) const {
  const TrackProperties& p = track.Properties();
  switch (kind_) {
    case TrackStateKind::kSolo: return p.solo;
    case TrackStateKind::kMute: return p.mute;
    default: return p.recordArm;
  }
}

// Reads the counts kept in the structure results instead of walking the tracks, so they are as
// recent as those results.
int TrackStateButton::CountOf(const Arrangement& arrangement) const {
  const StructureResults& results = arrangement.Structure();
  switch (kind_) {
    case TrackStateKind::kSolo: return results.soloedCount;
    case TrackStateKind::kMute: return results.mutedCount;
    default: return results.armedCount;
  }
}

void TrackStateButton::OnShown(bool shown) {
  images_.Follow(shown);
  updateCallback_.DisconnectFromAll();
  if (shown) {
    UpdateColors();
    Update();
  }
  ToolButton::OnShown(shown);
}

void TrackStateButton::UpdateColors() {
  SetHighlightColor(ShadeOf(FamilyOf(kind_).colorSet, 0), ThemeColorRef(5));
}

// Drops the old connections first, so repeated calls, including those made by the signals
// themselves, don't pile up and the button follows the arrangement edited now.
void TrackStateButton::Update() {
  updateCallback_.DisconnectFromAll();
  EditorView* editor = ElementEditor(*this);
  if (editor != nullptr) ConnectToEditedObject(updateCallback_, *editor);
  bool lit = false;
  bool usable = false;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    if (Arrangement* arrangement = EditedArrangement(*this, token)) {
      updateCallback_.ConnectTo(arrangement->StructureChanged);
      usable = true;
      lit = CountOf(*arrangement) > 0;
    }
  }
  SetHighlighted(lit);
  SetButtonEnabled(*this, usable);
  // An open hint would otherwise keep its old list. The guard's scope has ended here, as BuildHint
  // takes a shared lock of its own.
  if (Widget::Hovered() == this) BuildHint();
}

std::vector<std::wstring> TrackStateButton::HintLines(const Arrangement& arrangement) const {
  const int count = CountOf(arrangement);
  if (count == 0) return {};
  const StateFamily& family = FamilyOf(kind_);
  // A count of 1 gives "1 muted track:", a count of 3 gives "3 muted tracks:"; the plural text
  // brings its own leading space.
  std::vector<std::wstring> lines{count < 2 ? std::wstring(family.one) : std::to_wstring(count) + family.many};
  for (const Track* t = arrangement.FirstListedTrack(); t != nullptr; t = arrangement.TrackAfter(t)) {
    // Chain children are left out of the solo list only; the mute and record arm lists keep them.
    if (!Has(*t) || (kind_ == TrackStateKind::kSolo && t->IsChainChild())) continue;
    const Track* parent = t->GetParent();
    lines.push_back(t->IsParameterTrack() && parent != nullptr ? parent->GetDisplayName() + L": " + t->GetDisplayName()
                                                               : t->GetDisplayName());
  }
  return lines;
}

// The lines are copied out as strings under the lock, and the bubble is filled after its release.
// Without lines the bubble stays empty.
void TrackStateButton::BuildHint() {
  HintBubble& bubble = toolHint.hint;
  bubble.Clear();
  std::vector<std::wstring> lines;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    if (const Arrangement* arrangement = EditedArrangement(*this, token)) lines = HintLines(*arrangement);
  }
  if (!lines.empty()) {
    bubble.SetLayout(kHintWidth, ToolbarSpacingUnit(), ThemeColorRef(3), ThemeColorRef(1));
    for (const std::wstring& line : lines) bubble.AddLine(line, GetEditorViewServices().normalFont);
  }
  toolHint.ShowHint();
}

void TrackStateButton::OnHoverChanged(bool hovered) {
  if (hovered) BuildHint();
  ToolButton::OnHoverChanged(hovered);
}

bool TrackStateButton::ResetAll(LockToken& token, Arrangement& arrangement) const {
  if (CountOf(arrangement) == 0) return false;
  Track* first = arrangement.FirstListedTrack();
  while (first != nullptr && !Has(*first)) first = arrangement.TrackAfter(first);
  // The counter and the listed tracks are separate sources, so the walk can end without a match;
  // the actions below need a track.
  if (first == nullptr) return false;
  std::unique_ptr<EditAction> action;
  switch (kind_) {
    case TrackStateKind::kSolo: action = std::make_unique<ToggleTrackSoloAction>(token, first, true); break;
    case TrackStateKind::kMute: action = std::make_unique<ToggleTrackMuteAction>(token, first, true); break;
    default: action = std::make_unique<ToggleTrackRecordArmAction>(token, first, true); break;
  }
  action->SetName(FamilyOf(kind_).undoName);
  // Holds back rebuilds while the action runs; the suspension is lifted before the one explicit
  // rebuild, which brings the counters up to date.
  arrangement.SetRebuildsSuspended(true);
  const bool done = arrangement.PerformAction(token, std::move(action));
  arrangement.SetRebuildsSuspended(false);
  arrangement.RebuildTrackStructure(token);
  return done;
}

// A press is consumed without effect and the click does the work. Clicks count as handled even
// when there is no arrangement to change.
bool TrackStateButton::HandleEvent(WidgetEvent& event) {
  if (IsButtonPress(event)) return true;
  if (!IsButtonClick(event) && !IsButtonRightClick(event)) return false;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  if (Arrangement* arrangement = EditedArrangement(*this, token)) ResetAll(token, *arrangement);
  return true;
}
