/*
 * Fits one effect editor into a window and paints what it leaves free. Resizes and the signals
 * watched while shown both end in OnResized, which lays the editor out first and then, from the
 * height it took, hangs it in the scroll pane or directly on the panel. Paint works from the
 * editor's resulting rectangle.
 */
#include "devices/hosting/dialogs/plugin_editor_panel.h"

#include "gui/controls/theme_palette.h"
#include "gui/painter/painter.h"

PluginEditorPanel::PluginEditorPanel(EffectEditor* editor, Signal* appearanceChanged)
    : editor_(editor), appearanceChanged_(appearanceChanged) {
  relayout_.SetPriority(0);
  pane_.SetScrollDirections(ScrollPane::kScrollVertically);
  pane_.shadeSides = 15;
  pane_.softShadow = true;
  if (editor_ != nullptr) SetSize(editor_->RectRef().width, editor_->RectRef().height);
}

// The callback closes first so that no relayout reaches a panel being torn down. The editor may
// sit in the pane's content, so it is detached and destroyed before the pane goes.
PluginEditorPanel::~PluginEditorPanel() {
  relayout_.Close();
  if (editor_ != nullptr) {
    editor_->Detach();
    editor_->Destroy();
  }
  pane_.Detach();
}

void PluginEditorPanel::OnShown(bool shown) {
  if (shown) {
    if (appearanceChanged_ != nullptr) relayout_.ConnectTo(*appearanceChanged_);
    relayout_.ConnectTo(pane_.TouchModeChanged());
    // An editor whose wanted size changed (the generic editor's rows were
    // rebuilt) is laid out again.
    if (editor_ != nullptr) relayout_.ConnectTo(editor_->Changed);
  } else {
    relayout_.DisconnectFromAll();
    relayout_.CancelPending();
  }
}

void PluginEditorPanel::OnResized() {
  // This pass does the work of a relayout still waiting, so the waiting one is dropped.
  relayout_.CancelPending();
  InvalidateAll();
  const Rect& own = RectRef();
  pane_.SetRect({0, 0, own.width, own.height});
  if (editor_ == nullptr) return;
  editor_->Layout({own.width, own.height}, true, {own.width, own.height});
  const Rect& editor = editor_->RectRef();
  if (own.height < editor.height) {
    // Only a change of mode moves the editor; doing it on each pass would reset its position and
    // the focus child.
    if (pane_.Parent() == nullptr) {
      editor_->SetParent(&pane_.Content());
      editor_->SetPosition(0, 0);
      pane_.SetParent(this);
      SetFocusChild(editor_);
    }
    pane_.SetContentSize(editor.width, editor.height);
  } else {
    pane_.Detach();
    if (editor_->Parent() != this) {
      editor_->SetParent(this);
      editor_->SetPosition(0, 0);
      SetFocusChild(editor_);
    }
  }
}

ColorValue PluginEditorPanel::MarginColor() const {
  const ColorValue base = editor_ != nullptr ? editor_->BackgroundColor() : CurrentThemePalette().Get(0);
  return DarkenColor(base, kMarginDarkening);
}

void PluginEditorPanel::Paint(Painter& painter, const Rect& clip) {
  if (!IsShown()) return;
  const ColorValue margin = MarginColor();
  const Rect& own = RectRef();
  const Rect editor = editor_ != nullptr ? editor_->RectRef() : Rect{0, 0, 0, 0};
  // An editor of 500 by 300 in a panel of 500 by 400 leaves no right strip and 100 rows below.
  // With no editor the strips cover the whole panel.
  const Rect right{editor.x + editor.width, 0, own.width - (editor.x + editor.width), own.height};
  const Rect below{0, editor.y + editor.height, own.width, own.height - (editor.y + editor.height)};
  if (!right.IsEmpty()) painter.FillSolidRect(right, margin, clip);
  if (!below.IsEmpty()) painter.FillSolidRect(below, margin, clip);
}
