/*
 * Shows the editor's grid as a column of pressed buttons and turns clicks into a new grid or an
 * edit of the selection. A grid code holds the division in its low four bits and the straight,
 * triplet or dotted kind in the next four, while 0 means Bar. GridButtonStates reads such a code
 * and GridCodeAfterClick makes the next one. The panel keeps no grid of its own: a click sets it
 * in the editor, and the SnapChanged signal, connected while the panel is shown, leads back to
 * OnGridChanged.
 */
#include "regions/notes/grid_button_panel.h"

#include <memory>

#include "actions/timing/quantize_event_start_action.h"
#include "actions/timing/set_event_length_action.h"
#include "core/project_lock.h"
#include "editor/profiles/editor_profile.h"
#include "editor/view/editor_view.h"
#include "editor/view/timeline_services.h"
#include "gui/widgets/widget_event.h"
#include "model/sequences/sequence.h"

namespace {

constexpr const wchar_t* kLabels[kGridButtonCount] = {L"Bar", L"1",  L"2",   L"4",   L"8",  L"16",
                                                      L"32",  L"64", L"128", L"(3)", L"(.)"};
constexpr std::int32_t kFaceKinds[kGridButtonCount] = {3, 5, 5, 5, 5, 5, 5, 5, 4, 3, 4};
// Straight is not zero, so the straight division "1", code 0x10, stays distinct from Bar, code 0.
constexpr std::int32_t kStraight = 0x10;
constexpr std::int32_t kTriplet = 0x20;
constexpr std::int32_t kDotted = 0x30;
constexpr std::int32_t kDivisions = 8;
constexpr int kDefaultButtonSize = 21;

int ButtonSize() {
  const auto& size = GetTimelineServices().buttonSize;
  return size ? size() : kDefaultButtonSize;
}

int Margin(int buttonSize) { return 5 * buttonSize / 18; }

bool IsDivisionOrBar(std::size_t button) { return button < kGridTripletButton; }

}  // namespace

std::array<bool, kGridButtonCount> GridButtonStates(std::int32_t code) noexcept {
  std::array<bool, kGridButtonCount> pressed{};
  if (code == 0) {
    pressed[0] = true;
    return pressed;
  }
  const std::int32_t division = code & 0x0F;
  // Code 0x13 has division 3 and presses button 4, "8"; without the test a division of 8 would
  // land on the triplet button.
  if (division < kDivisions) pressed[1 + static_cast<std::size_t>(division)] = true;
  pressed[kGridTripletButton] = (code & 0xF0) == kTriplet;
  pressed[kGridDottedButton] = (code & 0xF0) == kDotted;
  return pressed;
}

// From 0x13, "(3)" gives 0x23 and a second click 0x13 again; "16" from 0x23 gives 0x24, keeping
// the triplet. Bar has no kind, so "(3)" and "(.)" leave 0 as it is.
std::int32_t GridCodeAfterClick(std::int32_t code, std::size_t button) noexcept {
  if (button == 0 || button >= kGridButtonCount) return 0;
  if (IsDivisionOrBar(button)) {
    const auto division = static_cast<std::int32_t>(button - 1);
    return code == 0 ? kStraight + division : (code & 0xF0) + division;
  }
  if (code == 0) return 0;
  const std::int32_t kind = button == kGridTripletButton ? kTriplet : kDotted;
  return (code & 0x0F) | ((code & 0xF0) == kind ? kStraight : kind);
}

GridButtonPanel::GridButtonPanel() {
  id = kElementId;
  for (std::size_t i = 0; i < kGridButtonCount; ++i) {
    ButtonControl& button = buttons_[i];
    button.id = kFirstButtonId + static_cast<std::int32_t>(i);
    button.SetLabel(kLabels[i]);
    button.SetFaceKind(kFaceKinds[i]);
    button.SetParent(this);
  }
}

GridButtonPanel::~GridButtonPanel() { gridListener_.Close(); }

int GridButtonPanel::WidthFor(int buttonSize) noexcept { return buttonSize + 2 * Margin(buttonSize); }

int GridButtonPanel::HeightFor(int buttonSize) noexcept {
  const int t = buttonSize + buttonSize / 7;
  // This must agree with the steps in OnResized. The 9 counts the one-pixel gaps, eight in the
  // first group and one in the second; size 21 gives 264 + 15 + 9 = 288.
  return 11 * t + 3 * Margin(buttonSize) + 9;
}

EditorView* GridButtonPanel::Editor() const {
  Widget* parent = Parent();
  return parent != nullptr ? EditorView::Of(parent) : nullptr;
}

void GridButtonPanel::OnShown(bool shown) {
  if (!shown) {
    // A hidden panel stops listening, so showing it again has to end with a refresh for changes
    // missed meanwhile.
    gridListener_.DisconnectFromAll();
    gridListener_.CancelPending();
    return;
  }
  if (EditorView* editor = Editor()) gridListener_.ConnectTo(editor->SnapChanged);
  OnGridChanged();
}

void GridButtonPanel::OnGridChanged() {
  const EditorView* editor = Editor();
  const auto pressed = GridButtonStates(editor != nullptr ? editor->Grid() : 0);
  for (std::size_t i = 0; i < kGridButtonCount; ++i)
    if (buttons_[i].IsHighlighted() != pressed[i]) buttons_[i].SetHighlighted(pressed[i]);
}

void GridButtonPanel::OnResized() {
  const int m = Margin(ButtonSize());
  const int width = RectRef().width;
  const int a = width - 2 * m;
  if (a <= 0) return;
  const int t = a + a / 7;
  int y = m;
  for (std::size_t i = 0; i < kGridButtonCount; ++i) {
    const bool groupStart = i == 0 || i == kGridTripletButton;
    const bool groupEnd = i == kGridTripletButton - 1 || i == kGridDottedButton;
    const Rect face{m, y, a, t};
    // The ends of a group reach a whole margin outward and the other edges one pixel, so no strip
    // of the column between the buttons is left without one.
    const int boundTop = groupStart ? y - m : y - 1;
    const int boundBottom = groupEnd ? y + t + m : y + t + 1;
    buttons_[i].SetFaceRect(face, {0, boundTop, width, boundBottom - boundTop});
    y += t + (groupEnd ? m : 1);
  }
}

bool GridButtonPanel::HandleEvent(WidgetEvent& event) {
  if (event.code == kEventControlPressed) return true;
  if (event.code != kEventControlClicked) return false;
  std::size_t button = kGridButtonCount;
  for (std::size_t i = 0; i < kGridButtonCount; ++i)
    if (event.data1 == reinterpret_cast<std::uintptr_t>(&buttons_[i])) button = i;
  EditorView* editor = Editor();
  if (button == kGridButtonCount || editor == nullptr) return true;
  // An edit takes its code from the same rule as a plain click: with grid 0x23, Ctrl on "16"
  // quantizes to 0x24 while the grid itself stays 0x23.
  const std::int32_t code = GridCodeAfterClick(editor->Grid(), button);
  const std::uint32_t modifiers = event.flags & (kEventShift | kEventCtrl | kEventAlt);
  if (modifiers == kEventCtrl || modifiers == kEventAlt) {
    if (IsDivisionOrBar(button)) EditSelection(*editor, code, modifiers == kEventAlt);
    return true;
  }
  if (code != editor->Grid()) editor->SetGrid(code);
  return true;
}

void GridButtonPanel::EditSelection(EditorView& editor, std::int32_t code, bool length) {
  // The object is fetched, tested and changed under one exclusive lock, so the selection count
  // still holds when the action runs.
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* object = editor.GetEditedObject(token);
  if (object == nullptr || !object->IsTickBased() || object->GetSelectedEventCount() == 0) return;
  std::unique_ptr<EditAction> action;
  if (length)
    action = std::make_unique<SetEventLengthAction>(token, *object, code);
  else
    action = std::make_unique<QuantizeEventStartAction>(token, *object, code);
  object->PerformAction(token, std::move(action));
}
