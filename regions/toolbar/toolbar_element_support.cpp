/*
 * Gives the elements their way to the editor, its profile and its objects, along with shared
 * signal and button handling.
 */
#include "regions/toolbar/toolbar_element_support.h"

#include "editor/profiles/region_type.h"
#include "editor/view/editor_view.h"
#include "gui/controls/button_control.h"
#include "model/sequences/sequence.h"
#include "regions/toolbar/toolbar_region.h"

EditorView* ElementEditor(Widget& element) noexcept { return EditorView::Of(&element); }

EditorProfile* ElementProfile(Widget& element) noexcept {
  EditorView* editor = ElementEditor(element);
  return editor != nullptr ? editor->Profile() : nullptr;
}

Sequence* TopObject(EditorView& editor, LockToken& token) {
  // The outer object wins; the lock token is used just for the edited object.
  if (Sequence* outer = editor.GetOuterObject()) return outer;
  return editor.GetEditedObject(token);
}

void ConnectToEditedObject(Signal& callback, EditorView& editor) {
  // Adds connections without removing old ones, so a caller that can run again should disconnect
  // first, as SnapElement does.
  callback.ConnectTo(editor.SubjectChanged);
  callback.ConnectTo(editor.ObjectChanged);
}

void RelayToToolbar(Widget& element, Signal& relay, bool shown) {
  auto* toolbar = dynamic_cast<ToolbarRegion*>(element.Parent());
  RegionType* descriptor = toolbar != nullptr ? toolbar->Descriptor() : nullptr;
  if (descriptor == nullptr) return;
  // Disconnecting first leaves a single connection however often the element is shown. Without a
  // toolbar as direct parent, or without its descriptor, nothing is changed.
  descriptor->Changed.DisconnectFrom(relay);
  if (shown) descriptor->Changed.ConnectTo(relay);
}

void SetButtonEnabled(ButtonControl& button, bool enabled) {
  // Updates that change nothing cause no repaint.
  if (button.enabled == enabled) return;
  button.enabled = enabled;
  button.InvalidateAll();
}
