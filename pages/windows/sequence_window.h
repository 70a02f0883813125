#pragma once
// The editor windows (windows tree): a window around one view, and the
// editor window that holds an editor view and follows its object's name
// in its title. An opener finds the window already using the profile for
// the object's kind, else reuses or makes one.

#include <cstdint>

#include "core/signals/signal.h"
#include "editor/view/editor_view.h"
#include "gui/windows/window_base.h"

class WindowClassRecord;
struct Event;

class ToolWindow : public WindowBase {
 public:
  ToolWindow(WindowClassRecord* cls, std::uint32_t flags, Widget& view);
  ~ToolWindow() override;

  bool LoadSettings(IniFile& setup, std::string_view section) override;
  bool SaveSettings(IniFile& setup, std::string_view section) override;
  void OnShown(bool shown) override;
  // The base versions only cancel their callback's pending delivery.
  virtual void UpdateTitle();
  virtual void UpdateContent();

 protected:
  Widget& view_;
  SignalCallback titleCallback_{this, &TitleThunk};
  SignalCallback contentCallback_{this, &ContentThunk};

 private:
  static void TitleThunk(void* self) { static_cast<ToolWindow*>(self)->UpdateTitle(); }
  static void ContentThunk(void* self) { static_cast<ToolWindow*>(self)->UpdateContent(); }
};

// The view comes before the window that holds it and goes after it.
struct SequenceWindowView {
  EditorView editor{false};
};

class SequenceWindow : private SequenceWindowView, public ToolWindow {
 public:
  static constexpr std::uint32_t kFlags = kWindowGestures | kWindowAcceptsFiles | kWindowResizable | kWindowMinMaxBoxes;
  static constexpr Rect kInitialFrame{50, 50, 800, 600};

  explicit SequenceWindow(WindowClassRecord* cls);
  ~SequenceWindow() override;

  // The window for an object of the profile kind (1 arrangement, 2 note,
  // 3 curve, 4 sound, 0 generic) among the windows of the type, with its
  // profile set; none without a profile for the kind or a window.
  static SequenceWindow* FindOrOpen(WindowClassRecord& type, SequenceWindow* except, int kind, bool nested);
  // Shows a sequence-class object in the window its kind's profile picks
  // (an event's sequence in the note editor, a sound in the sound editor)
  // and brings the window forward; none when the object is gone or no
  // profile fits.
  static SequenceWindow* OpenFor(WindowClassRecord& type, const ObjectRef& object);
  // Edits the inner object of a sequence or sound event of the
  // arrangement in place under the event (the window's editor nested in
  // the arrangement, showing the event's span) and brings the window
  // forward; none when the event is no longer in the arrangement, has no
  // inner object or no profile fits. The event is found again under the
  // lock, so the caller may hold it from an earlier one.
  static SequenceWindow* OpenEvent(WindowClassRecord& type, const ObjectRef& arrangement, const Event* event);

  bool LoadSettings(IniFile& setup, std::string_view section) override;
  bool SaveSettings(IniFile& setup, std::string_view section) override;
  // The edited object is not kept: a window saved open comes back hidden,
  // with its profile, for the next opener to reuse.
  bool RestoresOpen() const override { return false; }
  void OnResized() override;
  // A plain Backspace hides the window.
  bool OnKey(int virtualKey, int keyFlags) override;
  void UpdateTitle() override;

  EditorView& Editor() { return editor; }

 private:
  // The view's nesting changed (the edited or the outer object, or the
  // outer object's name): the title follows.
  SignalCallback nestingCallback_{this, [](void* self) { static_cast<SequenceWindow*>(self)->UpdateTitle(); }};
};
