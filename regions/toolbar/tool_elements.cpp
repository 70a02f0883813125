/*
 * Connects toolbar buttons to the editor they sit in, which each handler looks up anew. Presses
 * are consumed without effect, and the click that follows does the work. Tool buttons follow the
 * editor through its ToolChanged signal, while region toggles read the editor when shown and then
 * flip their own state, writing it to the editor and its profile. The zoom button keeps no state
 * and sets a new time range.
 */
#include "regions/toolbar/tool_elements.h"

#include <array>

#include "editor/profiles/editor_profile.h"
#include "editor/view/editor_view.h"
#include "gui/skin/skin_bitmaps.h"
#include "model/sounds/sound.h"
#include "regions/toolbar/toolbar_element_support.h"
#include "regions/toolbar/toolbar_services.h"

namespace {

// The index into these labels also selects the flags in EditorToggle and ProfileToggle and is
// added to the first element id, so all four must keep the same order.
constexpr std::array<const wchar_t*, 4> kToggleLabels = {L"Navigator", L"Marker", L"Tempo", L"Velocity"};

bool& EditorToggle(EditorView& editor, int index) {
  switch (index) {
    case 0: return editor.toggleNavigator;
    case 1: return editor.toggleMarker;
    case 2: return editor.toggleTempo;
    default: return editor.toggleVelocity;
  }
}

bool& ProfileToggle(EditorProfile& profile, int index) {
  switch (index) {
    case 0: return profile.regionToggleNavigator;
    case 1: return profile.regionToggleMarker;
    case 2: return profile.regionToggleTempo;
    default: return profile.regionToggleVelocity;
  }
}

}  // namespace

ToolElementButton::ToolElementButton(std::int32_t elementId, int tool, int iconIndex) : tool_(tool) {
  id = elementId;
  SkinBitmaps& skin = ProgramSkin();
  // The skin holds the icons in pairs, plain then highlighted: icon index 3 uses entries 6 and 7.
  image = &skin.toolIcons[static_cast<std::size_t>(2 * iconIndex)];
  highlightImage = &skin.toolIcons[static_cast<std::size_t>(2 * iconIndex + 1)];
}

ToolElementButton::~ToolElementButton() { updateCallback_.Close(); }

void ToolElementButton::OnShown(bool shown) {
  updateCallback_.DisconnectFromAll();
  // Runs for hiding as well as showing, so it has to stay above the early return.
  images_.Follow(shown);
  if (!shown) return;
  if (EditorView* editor = ElementEditor(*this)) updateCallback_.ConnectTo(editor->ToolChanged);
  Update();
}

void ToolElementButton::Update() {
  const EditorView* editor = ElementEditor(*this);
  // Lighting goes by the effective tool, whereas HandleEvent compares the chosen one. While a
  // modifier tool is held, the chosen tool's button can thus be unlit, and clicking it changes
  // nothing.
  SetHighlighted(editor != nullptr && editor->EffectiveTool() == tool_);
}

bool ToolElementButton::HandleEvent(WidgetEvent& event) {
  if (IsButtonPress(event)) return true;
  if (!IsButtonClick(event)) return false;
  if (EditorView* editor = ElementEditor(*this); editor != nullptr && editor->Tool() != tool_) editor->SetTool(tool_);
  return true;
}

ParticleZoomButton::ParticleZoomButton() {
  id = kElementId;
  image = &ProgramSkin().zoomIcon;
}

bool ParticleZoomButton::HandleEvent(WidgetEvent& event) {
  if (IsButtonPress(event)) return true;
  if (!IsButtonClick(event)) return false;
  EditorView* editor = ElementEditor(*this);
  if (editor == nullptr) return true;
  std::int64_t start = 0;
  std::int64_t end = 0;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    const Sound* sound = editor->GetEditedSound(token);
    // Without a sound, channels or length there is nothing to zoom, but the click still counts as
    // handled.
    if (sound == nullptr || sound->GetChannelCount() == 0 || sound->GetLength() <= 0) return true;
    // One sample per pixel column, counted in the sound's own positions.
    start = editor->GetVisibleStart();
    // The width is added in sound positions, not view time: from position 10000 with an area 800
    // pixels wide, the end is position 10800 turned back into view time.
    end = editor->ToViewTime(token, editor->FromViewTime(token, start) + editor->TimeAreaWidth());
  }
  // Called after the block has released the shared lock.
  editor->SetTimeRange(start, end);
  return true;
}

RegionToggleButton::RegionToggleButton(int index) : index_(index) {
  id = kFirstElementId + index;
  label = kToggleLabels[static_cast<std::size_t>(index)];
}

std::int32_t RegionToggleButton::Measure(int index) {
  return ToolbarTextWidth(kToggleLabels[static_cast<std::size_t>(index)]) + ToolbarButtonSize();
}

void RegionToggleButton::OnShown(bool shown) {
  if (!shown) return;
  if (EditorView* editor = ElementEditor(*this)) SetHighlighted(EditorToggle(*editor, index_));
}

bool RegionToggleButton::HandleEvent(WidgetEvent& event) {
  if (IsButtonPress(event)) return true;
  if (!IsButtonClick(event)) return false;
  // The button flips first and the editor is brought into line with it. If the region was already
  // switched on elsewhere, clicking the unlit button just lights it, and no layout change is
  // posted.
  SetHighlighted(!IsHighlighted());
  EditorView* editor = ElementEditor(*this);
  if (editor == nullptr || EditorToggle(*editor, index_) == IsHighlighted()) return true;
  EditorToggle(*editor, index_) = IsHighlighted();
  if (EditorProfile* profile = editor->Profile()) ProfileToggle(*profile, index_) = IsHighlighted();
  // Posted after both flags are stored, so that listeners find the new state.
  editor->LayoutChanged.Post();
  return true;
}
