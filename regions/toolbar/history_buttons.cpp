/*
 * Keeps the Undo and Redo buttons in step with the edited object's history and carries out their
 * clicks. Update rebuilds the signal connections, reads the history under a shared lock and sets
 * the enabled state; a change signal brings it back to do so again. Hints come from the same
 * NextStep lookup, so text and enabled state follow one rule. The New track button passes its
 * clicks on to the editor.
 */
#include "regions/toolbar/history_buttons.h"

#include "editor/view/editor_view.h"
#include "editor/view/editor_view_services.h"
#include "gui/skin/skin_bitmaps.h"
#include "model/sequences/sequence.h"
#include "model/sequences/undo_history.h"
#include "regions/toolbar/toolbar_element_support.h"
#include "regions/toolbar/toolbar_services.h"

namespace {

constexpr std::int32_t kHintWidth = 600;

}  // namespace

HistoryButton::HistoryButton(std::int32_t elementId, bool redo) : redo_(redo) {
  id = elementId;
  acceptsRightClick = true;
  toolHint.hintSide = kHintBelow;
  SkinBitmaps& skin = ProgramSkin();
  // The icons lie in pairs, normal then highlighted: 0 and 1 for undo, 2 and 3 for redo.
  const std::size_t icon = redo ? 2 : 0;
  image = &skin.toolIcons[icon];
  highlightImage = &skin.toolIcons[icon + 1];
}

HistoryButton::~HistoryButton() { updateCallback_.Close(); }

void HistoryButton::OnShown(bool shown) {
  images_.Follow(shown);
  // Update connects again, so a button being hidden is left without connections and no longer
  // follows the history.
  updateCallback_.DisconnectFromAll();
  if (shown) Update();
  ToolButton::OnShown(shown);
}

const UndoItem* HistoryButton::NextStep(const UndoHistory& history) const {
  return redo_ ? history.FirstUndone() : history.LastDone();
}

void HistoryButton::Update() {
  // Connections are dropped and made anew on each call, because the edited object may be another
  // one by now and the former history must no longer call back.
  updateCallback_.DisconnectFromAll();
  EditorView* editor = ElementEditor(*this);
  bool usable = false;
  if (editor != nullptr) {
    ConnectToEditedObject(updateCallback_, *editor);
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    if (Sequence* object = editor->GetEditedObject(token)) {
      updateCallback_.ConnectTo(object->History().Changed);
      usable = NextStep(object->History()) != nullptr;
    }
  }
  SetButtonEnabled(*this, usable);
  // An open hint would otherwise go on naming the former step; when the pointer is elsewhere,
  // OnHoverChanged builds the text on entry.
  if (Widget::Hovered() == this) BuildHint();
}

std::wstring HistoryButton::HintText() const {
  EditorView* editor = ElementEditor(*const_cast<HistoryButton*>(this));
  if (editor == nullptr) return {};
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  Sequence* object = editor->GetEditedObject(token);
  const UndoItem* step = object != nullptr ? NextStep(object->History()) : nullptr;
  if (step == nullptr) return {};
  return std::wstring(redo_ ? L"Redo" : L"Undo") + L": " + step->GetName();
}

void HistoryButton::BuildHint() {
  const std::wstring text = HintText();
  HintBubble& bubble = toolHint.hint;
  bubble.Clear();
  if (!text.empty()) {
    bubble.SetLayout(kHintWidth, ToolbarSpacingUnit(), ThemeColorRef(3), ThemeColorRef(1));
    bubble.AddLine(text, GetEditorViewServices().normalFont);
  }
  toolHint.ShowHint();
}

void HistoryButton::OnHoverChanged(bool hovered) {
  if (hovered) BuildHint();
  ToolButton::OnHoverChanged(hovered);
}

bool HistoryButton::HandleEvent(WidgetEvent& event) {
  if (IsButtonPress(event)) return true;
  const bool menu = IsButtonRightClick(event) || (IsButtonClick(event) && (event.flags & kEventShift) != 0);
  if (!menu && !IsButtonClick(event)) return false;
  EditorView* editor = ElementEditor(*this);
  if (editor == nullptr) return true;
  if (menu) {
    if (redo_)
      editor->ShowRedoMenu(*this);
    else
      editor->ShowUndoMenu(*this);
    return true;
  }
  // The menu path has returned before this point, so the exclusive lock is held just for the step
  // itself, which changes the project.
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  if (Sequence* object = editor->GetEditedObject(token)) {
    if (redo_)
      object->History().Redo();
    else
      object->History().Undo();
  }
  return true;
}

NewTrackButton::NewTrackButton() {
  id = kElementId;
  acceptsRightClick = true;
  toolHint.hintSide = kHintBelow;
  image = &ProgramSkin().toolbarElementIcons[12];
}

void NewTrackButton::OnShown(bool shown) {
  images_.Follow(shown);
  ToolButton::OnShown(shown);
}

bool NewTrackButton::HandleEvent(WidgetEvent& event) {
  if (IsButtonPress(event)) return true;
  EditorView* editor = ElementEditor(*this);
  // Both kinds of click count as handled even when there is no editor to act on.
  if (IsButtonClick(event)) {
    if (editor != nullptr) editor->ExecuteTrackCommand(kAddTrackCommand, nullptr);
    return true;
  }
  if (IsButtonRightClick(event)) {
    if (editor != nullptr) editor->ShowAddTrackMenu(*this);
    return true;
  }
  return false;
}
