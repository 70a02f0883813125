#pragma once
// What the toolbar elements share: their editor (the nearest editor view
// above them, looked up on every use), the object their transport acts on,
// and the enabled state of a button.

#include <cstdint>

#include "core/project_lock.h"
#include "gui/widgets/widget_event.h"

class ButtonControl;
class Signal;
class EditorProfile;
class EditorView;
class Sequence;
class Widget;

// The editor of an element; null outside one.
EditorView* ElementEditor(Widget& element) noexcept;
// The editor's profile; null without one.
EditorProfile* ElementProfile(Widget& element) noexcept;
// The editor's outer object when it edits nested, else its edited object.
Sequence* TopObject(EditorView& editor, LockToken& token);

// Connects the callback to the signals the editor gives when it shows
// another object (or another nesting).
void ConnectToEditedObject(Signal& callback, EditorView& editor);

// While the element is shown, the descriptor of its toolbar listens to the
// relay, so that what the relay hears makes the toolbar rebuild; hidden,
// the descriptor stops listening.
void RelayToToolbar(Widget& element, Signal& relay, bool shown);

// The enabled state, repainting when it changes.
void SetButtonEnabled(ButtonControl& button, bool enabled);

// The button events the elements act on.
inline bool IsButtonPress(const WidgetEvent& event) noexcept {
  return event.code == kEventControlPressed || event.code == kEventControlRightPressed;
}
inline bool IsButtonClick(const WidgetEvent& event) noexcept { return event.code == kEventControlClicked; }
inline bool IsButtonRightClick(const WidgetEvent& event) noexcept { return event.code == kEventControlRightClicked; }
