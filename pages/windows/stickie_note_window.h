#pragma once
// The note window (windows tree): one small editable window that shows and
// edits the note of one database object or one track. Openers use the
// first window of the "Stickie Note" type and bind it; leaving the field
// stores the text (a track's note as an undoable step), and so do hiding
// the window and binding it to something else, so that nothing typed is
// lost.

#include <cstdint>
#include <string>

#include "core/project_lock.h"
#include "core/refs/object_ref.h"
#include "core/signals/signal.h"
#include "gui/controls/edit_control.h"
#include "gui/windows/window_base.h"

class DatabaseObject;
class DragHelper;
class Font;
class Track;

class StickieNoteWindow : public WindowBase {
 public:
  static constexpr std::uint32_t kFlags = kWindowResizable;
  static constexpr Rect kInitialFrame{150, 150, 320, 320};
  static constexpr std::uint32_t kBackground = 0xA0F0F0;  // pale yellow, 0x00BBGGRR
  static constexpr const char* kTypeName = "Stickie Note";

  // font: the text's font while shown (none: the system's); drag: the
  // program's internal drag, whose single object a drop binds (none: drops
  // are refused).
  StickieNoteWindow(WindowClassRecord* cls, const Font* font, const DragHelper* drag = nullptr);
  ~StickieNoteWindow() override;

  // The first window of the "Stickie Note" type, else a new one made by the
  // type; null when there is neither.
  static StickieNoteWindow* FirstOrNew();

  // Binds the window to an object or a track (none: unbound), shows it and
  // gives it the focus. Text typed for the previous binding is stored
  // first, so the caller holds the project lock exclusively.
  void Open(LockToken& token, DatabaseObject* object);
  void OpenTrack(LockToken& token, Track* track);

  // Title and text from what the window is bound to (shared lock taken).
  void Refresh();

  DatabaseObject* BoundObject() const;
  Track* BoundTrack() const;
  std::wstring Text() const { return edit_.GetText(); }
  void* EditHwnd() const { return edit_.Hwnd(); }

  void OnShown(bool shown) override;
  void OnResized() override;
  void OnFocusChanged(bool focused) override;
  bool OnKey(int virtualKey, int keyFlags) override;
  void OnControlEvent(int controlId, WidgetEvent& event) override;
  // Exactly one dragged object that the window does not show yet: a move,
  // and on the drop the window shows it; anything else is refused.
  int OnDragOver(WidgetEvent& event, bool drop, int allowedEffects) override;

 private:
  static constexpr int kEditId = 1;

  // Binds the reference to the target (none: unbound), following its
  // changes, and shows the window.
  void Bind(LockToken& token, ObjectRef& reference, RefTarget* target, Signal* changes);
  void Unbind();
  // Stores the field's text as the note of what the window is bound to.
  void CommitText(LockToken& token);
  // Stores it only when the user changed it since the last store.
  void CommitPendingText(LockToken& token);
  void SetFieldText(const std::wstring& text);
  void SetTitle(const std::wstring& title);

  EditControl edit_{kEditId};
  ObjectRef object_;
  ObjectRef track_;
  SignalCallback refresh_{this, [](void* owner) { static_cast<StickieNoteWindow*>(owner)->Refresh(); }};
  const Font* font_;
  const DragHelper* drag_;
};
