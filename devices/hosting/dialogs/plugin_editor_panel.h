#pragma once
// The root widget of a plug-in editor window that shows a host-drawn
// editor: the editor gets the window's width, sits in a vertically
// scrolling pane only while the window is lower than the editor, and the
// margins it leaves are painted in its background colour darkened by 64.

#include "core/signals/signal.h"
#include "devices/hosting/dialogs/effect_editor.h"
#include "gui/scrolling/scroll_pane.h"
#include "gui/widgets/widget.h"

class PluginEditorPanel : public Widget {
 public:
  static constexpr int kMarginDarkening = 64;

  // Takes the editor (may be null) and sizes itself to it. While shown it
  // lays the editor out again when the appearance signal (the font scale
  // and button size, may be null), the pane's touch mode or the size the
  // editor wants changes.
  PluginEditorPanel(EffectEditor* editor, Signal* appearanceChanged);
  ~PluginEditorPanel() override;
  PluginEditorPanel(const PluginEditorPanel&) = delete;
  PluginEditorPanel& operator=(const PluginEditorPanel&) = delete;

  void OnShown(bool shown) override;
  void OnResized() override;
  void Paint(Painter& painter, const Rect& clip) override;

  EffectEditor* Editor() const { return editor_; }
  ScrollPane& Pane() { return pane_; }
  // The editor sits in the scrolling pane.
  bool IsScrolling() const { return pane_.Parent() == this; }
  // The colour of the margins.
  ColorValue MarginColor() const;

 private:
  static void RelayoutThunk(void* owner) { static_cast<PluginEditorPanel*>(owner)->OnResized(); }

  ScrollPane pane_;
  EffectEditor* editor_;
  Signal* appearanceChanged_;
  SignalCallback relayout_{this, &RelayoutThunk};
};
