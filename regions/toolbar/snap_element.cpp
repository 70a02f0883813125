/*
 * Joins two buttons into one element that shows and changes the editor's snapping and grid.
 * Signals from the editor lead to Update, which reads the state back into the buttons; clicks go
 * the other way, through HandleEvent to the editor or to the menu. A menu choice is either one of
 * the snap options, stored in the editor and its profile, or a grid command. Measure has to run
 * before SetRect, which places the buttons by the widths it stored.
 */
#include "regions/toolbar/snap_element.h"

#include "editor/profiles/editor_profile.h"
#include "editor/view/editor_view.h"
#include "editor/view/grid_menu.h"
#include "gui/windows/menu_builder.h"
#include "model/sequences/sequence.h"
#include "regions/toolbar/toolbar_element_support.h"
#include "regions/toolbar/toolbar_layout.h"
#include "regions/toolbar/toolbar_menu.h"
#include "regions/toolbar/toolbar_services.h"

namespace {

// The snap option of a menu command in the editor and in the profile.
struct SnapOption {
  bool* editor;
  bool* profile;
};

SnapOption OptionOf(EditorView& editor, EditorProfile* profile, int command) {
  switch (command) {
    case SnapElement::kClosestCommand: return {&editor.snapClosest, profile ? &profile->snapClosest : nullptr};
    case SnapElement::kPreviousCommand: return {&editor.snapPrevious, profile ? &profile->snapPrevious : nullptr};
    case SnapElement::kRelativeCommand: return {&editor.snapRelative, profile ? &profile->snapRelative : nullptr};
    case SnapElement::kEditCursorCommand:
      return {&editor.snapEditCursor, profile ? &profile->snapEditCursor : nullptr};
    // A pair of nulls tells ApplySnapMenuChoice that the command is not a snap option but belongs
    // to the grid part of the menu.
    default: return {nullptr, nullptr};
  }
}

void Store(const SnapOption& option, bool on) {
  *option.editor = on;
  // An editor without a profile still gets the change.
  if (option.profile != nullptr) *option.profile = on;
}

}  // namespace

std::wstring GridLabel(std::int32_t code) {
  if (code == 0) return L"Bar";
  // The low four bits are the power of two of the denominator and the bits above them pick the
  // variant: 0x23 gives 1 << 3 = 8 and variant 2, so "1/8 (3)".
  const std::wstring value = L"1/" + std::to_wstring(1 << (code & 0xF));
  switch (code >> 4) {
    case 2: return value + L" (3)";
    case 3: return value + L" (.)";
    default: return value;
  }
}

SnapElement::SnapElement() {
  id = kElementId;
  snap_.id = kSnapButtonId;
  snap_.acceptsRightClick = true;
  snap_.label = L"Snap";
  snap_.SetFaceKind(kFaceFlatRight);
  snap_.SetParent(this);
  grid_.id = kGridButtonId;
  grid_.acceptsRightClick = true;
  grid_.SetFaceKind(kFaceFlat);
  grid_.SetParent(this);
}

// Closes the callback while the buttons that Update would touch still exist.
SnapElement::~SnapElement() { updateCallback_.Close(); }

std::int32_t SnapElement::Measure(std::int32_t h) {
  const std::int32_t padding = ToolbarButtonPadding(h, ToolbarRoundness());
  snap_.SetHorizontalPadding(padding, 0);
  grid_.SetHorizontalPadding(h / 2, h / 2);
  snapWidth_ = padding + ToolbarTextWidth(L"Snap") + h;
  // Sized for a fixed long label rather than the current one, so the element keeps its width when
  // the grid changes.
  gridWidth_ = ToolbarTextWidth(L"1/128 (3)") + ToolbarSpacingUnit() + h;
  return snapWidth_ + gridWidth_ + 1;
}

void SnapElement::SetRect(const Rect& slot) {
  const std::int32_t s = ToolbarSpacingUnit();
  Widget::SetRect({slot.x - s, slot.y - s, slot.width + 2 * s, slot.height + 2 * s});
  const std::int32_t h = slot.height;
  // Read after Widget::SetRect, so that it is the grown height and not the slot's.
  const std::int32_t all = RectRef().height;
  snap_.SetFaceRect({s, s, snapWidth_, h}, {0, 0, s + snapWidth_ + 1, all});
  // The faces stand one pixel apart, the 1 that Measure adds. With a spacing unit of 4 and a Snap
  // width of 60, the Snap face covers 4..63 and the grid face starts at 65; column 64 falls in the
  // second rectangle of both buttons.
  const std::int32_t gridX = s + snapWidth_ + 1;
  grid_.SetFaceRect({gridX, s, gridWidth_, h}, {gridX - 1, 0, gridWidth_ + 1 + s, all});
}

void SnapElement::OnShown(bool shown) {
  // Dropping the old connections first keeps repeated showing from connecting twice, and leaves a
  // hidden element unconnected.
  updateCallback_.DisconnectFromAll();
  if (!shown) return;
  if (EditorView* editor = ElementEditor(*this)) {
    updateCallback_.ConnectTo(editor->SnapChanged);
    ConnectToEditedObject(updateCallback_, *editor);
  }
  // Catches up with changes made while the element was hidden and heard no signals.
  Update();
}

void SnapElement::Update() {
  EditorView* editor = ElementEditor(*this);
  if (editor == nullptr) return;
  bool musical = false;
  {
    // The shared lock covers just the look at the object; the block ends before the buttons are
    // changed.
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    const Sequence* object = TopObject(*editor, token);
    musical = object != nullptr && object->IsTickBased();
  }
  SetButtonEnabled(snap_, musical);
  SetButtonEnabled(grid_, musical);
  // The label is rebuilt only for a new code. The member starts at a code no editor uses, so the
  // first update sets the label.
  if (editor->Grid() != shownGrid_) {
    shownGrid_ = editor->Grid();
    grid_.SetLabel(GridLabel(shownGrid_));
  }
  snap_.SetHighlighted(editor->SnapEnabled());
}

bool SnapElement::HandleEvent(WidgetEvent& event) {
  if (IsButtonPress(event)) return true;
  // Left and right clicks act alike on both buttons.
  if (!IsButtonClick(event) && !IsButtonRightClick(event)) return false;
  EditorView* editor = ElementEditor(*this);
  if (editor == nullptr) return true;
  // The event carries the address of the button it came from.
  if (event.data1 == reinterpret_cast<std::uintptr_t>(&snap_)) {
    editor->SetSnapEnabled(!editor->SnapEnabled());
    snap_.SetHighlighted(editor->SnapEnabled());
  } else if (event.data1 == reinterpret_cast<std::uintptr_t>(&grid_)) {
    ShowSnapMenu();
  }
  return true;
}

void SnapElement::ShowSnapMenu() {
  EditorView* editor = ElementEditor(*this);
  if (editor == nullptr) return;
  const int command = RunMenuBelow(grid_, [editor](MenuBuilder& menu) {
    BuildSnapMenu(menu, *editor);
    return true;
  });
  ApplySnapMenuChoice(*editor, command);
}

void SnapElement::BuildSnapMenu(MenuBuilder& menu, const EditorView& editor) {
  GridMenu(editor.Grid()).Build(menu);
  menu.AddSeparator();
  // The order must follow the command numbers, which run on from kClosestCommand: index 2 is
  // 33421, the relative option.
  const bool options[4] = {editor.snapClosest, editor.snapPrevious, editor.snapRelative, editor.snapEditCursor};
  for (int i = 0; i < 4; ++i) {
    menu.AddItem(kClosestCommand + i);
    menu.CheckItem(kClosestCommand + i, options[i]);
  }
}

void SnapElement::ApplySnapMenuChoice(EditorView& editor, int command) {
  if (command == 0) return;
  EditorProfile* profile = editor.Profile();
  const SnapOption option = OptionOf(editor, profile, command);
  if (option.editor != nullptr) {
    // Choosing an option flips it. With previous on, choosing closest turns closest on and
    // previous off; choosing closest again leaves both off.
    const bool on = !*option.editor;
    Store(option, on);
    // Closest and previous grid line exclude each other.
    if (on && command == kClosestCommand) Store(OptionOf(editor, profile, kPreviousCommand), false);
    if (on && command == kPreviousCommand) Store(OptionOf(editor, profile, kClosestCommand), false);
    return;
  }
  // What is no snap option is translated to a grid code by a menu made from the current grid, as
  // the one shown was.
  editor.SetGrid(GridMenu(editor.Grid()).CodeForCommand(command));
}
