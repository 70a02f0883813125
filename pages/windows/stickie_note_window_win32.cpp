/*
 * Keeps an edit field in step with the note of one bound object or track. Open and OpenTrack both
 * go through Bind, which stores pending text, drops the old binding, connects refresh_ to the new
 * target and fills the field through Refresh. Typed text returns through CommitText when editing
 * ends, the window hides or the binding changes. At most one of object_ and track_ is set, and
 * edit_.editing tells whether the field holds unstored typing.
 */
#include "pages/windows/stickie_note_window.h"

#include <windows.h>

#include <memory>

#include "actions/tracks/track_option_actions.h"
#include "core/system/font.h"
#include "gui/views/drag_helper.h"
#include "gui/widgets/widget_event.h"
#include "gui/windows/window_class_record.h"
#include "model/arrangement/arrangement.h"
#include "model/objects/database_object.h"
#include "model/tracks/track.h"

namespace {

constexpr wchar_t kNoneTitle[] = L"<None>";

}  // namespace

// The field is created with no size and gets its own in OnResized. Either window can fail to be
// created, which is why the other methods test the handles.
StickieNoteWindow::StickieNoteWindow(WindowClassRecord* cls, const Font* font, const DragHelper* drag)
    : WindowBase(cls, 0, kFlags), font_(font), drag_(drag) {
  if (Hwnd() != nullptr) {
    HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE | WS_EX_TRANSPARENT, L"EDIT", L"",
                                WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_VSCROLL | ES_WANTRETURN |
                                    ES_AUTOVSCROLL | ES_MULTILINE,
                                0, 0, 0, 0, static_cast<HWND>(Hwnd()), reinterpret_cast<HMENU>(kEditId),
                                GetModuleHandleW(nullptr), nullptr);
    if (edit != nullptr) {
      edit_.ownsControl = true;
      edit_.Bind(*this, kEditId, 0);
    }
  }
  SetFrameRect(kInitialFrame);
}

StickieNoteWindow::~StickieNoteWindow() {
  // Signals are cut off and a pending refresh is cancelled before the references go, so no Refresh
  // runs on a half-destroyed window.
  refresh_.DisconnectFromAll();
  refresh_.CancelPending();
  object_.Reset();
  track_.Reset();
}

StickieNoteWindow* StickieNoteWindow::FirstOrNew() {
  WindowClassRecord* type = WindowClassRecord::FindWindowType(kTypeName);
  if (type == nullptr) return nullptr;
  if (WindowBase* first = type->Windows().First()) return static_cast<StickieNoteWindow*>(first);
  return static_cast<StickieNoteWindow*>(type->Create());
}

DatabaseObject* StickieNoteWindow::BoundObject() const { return static_cast<DatabaseObject*>(object_.Get()); }
Track* StickieNoteWindow::BoundTrack() const { return static_cast<Track*>(track_.Get()); }

void StickieNoteWindow::Unbind() {
  refresh_.DisconnectFromAll();
  object_.Reset();
  track_.Reset();
}

void StickieNoteWindow::Open(LockToken& token, DatabaseObject* object) {
  Bind(token, object_, object, object != nullptr ? &object->ModifiedChanged : nullptr);
}

void StickieNoteWindow::OpenTrack(LockToken& token, Track* track) {
  Bind(token, track_, track, track != nullptr ? &track->Changed : nullptr);
}

void StickieNoteWindow::Bind(LockToken& token, ObjectRef& reference, RefTarget* target, Signal* changes) {
  // Must come before Unbind: afterwards CommitText would find no target and the typed text would
  // be lost.
  CommitPendingText(token);
  Unbind();
  reference.Set(target, &refresh_);
  if (target == nullptr) return;
  refresh_.ConnectTo(*changes);
  Refresh();
  Show();
  // Focus goes to the frame; OnFocusChanged passes it on to the field.
  if (Hwnd() != nullptr) SetFocus(static_cast<HWND>(Hwnd()));
}

void StickieNoteWindow::Refresh() {
  std::wstring title = kNoneTitle;
  std::wstring text;
  {
    // Name and note are copied under the lock; the window calls follow once this guard has ended.
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    if (const DatabaseObject* object = BoundObject()) {
      title = object->GetName();
      text = object->GetNote();
    } else if (const Track* track = BoundTrack()) {
      title = track->GetDisplayName();
      text = track->Properties().note;
    }
  }
  SetTitle(title);
  SetFieldText(text);
  if (edit_.Hwnd() != nullptr) SendMessageW(static_cast<HWND>(edit_.Hwnd()), EM_SETSEL, 0, 0);
}

void StickieNoteWindow::SetFieldText(const std::wstring& text) {
  if (edit_.Hwnd() == nullptr) return;
  // The flags keep the program's own text apart from typing: with editing cleared,
  // CommitPendingText will not write it back.
  edit_.settingText = true;
  SetWindowTextW(static_cast<HWND>(edit_.Hwnd()), text.c_str());
  edit_.settingText = false;
  edit_.editing = false;
}

int StickieNoteWindow::OnDragOver(WidgetEvent& /*event*/, bool drop, int /*allowedEffects*/) {
  if (drag_ == nullptr) return 0;
  DatabaseObject* object = nullptr;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    if (drag_->Objects().size() != 1 || !drag_->Files().empty()) return 0;
    object = drag_->Objects().front()->Get();
    // An object already shown is refused, so dropping it does not rebind the window to what it
    // shows.
    if (object == nullptr || object == BoundObject()) return 0;
  }
  if (drop) {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    Open(hold, object);
  }
  return 1;
}

void StickieNoteWindow::SetTitle(const std::wstring& title) {
  if (Hwnd() != nullptr) SetWindowTextW(static_cast<HWND>(Hwnd()), title.c_str());
}

void StickieNoteWindow::CommitText(LockToken& token) {
  const std::wstring text = edit_.GetText();
  if (DatabaseObject* object = BoundObject()) {
    object->SetNote(token, text);
    return;
  }
  Track* track = BoundTrack();
  // Unchanged text is skipped so that leaving the field adds no empty undo step; a track outside
  // an arrangement has nothing to perform the action.
  if (track == nullptr || track->GetArrangement() == nullptr || track->Properties().note == text) return;
  track->GetArrangement()->PerformAction(token, std::make_unique<EditTrackStickieNoteAction>(track, text));
}

void StickieNoteWindow::CommitPendingText(LockToken& token) {
  if (!edit_.editing) return;
  // Cleared before storing, so a call arriving here during CommitText finds nothing pending.
  edit_.editing = false;
  CommitText(token);
}

void StickieNoteWindow::OnShown(bool shown) {
  HWND edit = static_cast<HWND>(edit_.Hwnd());
  if (shown) {
    if (edit != nullptr && font_ != nullptr && font_->Handle() != nullptr)
      SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font_->Handle()), TRUE);
    edit_.SetBackgroundColor(kBackground);
    return;
  }
  {
    // Order matters: store while still bound, then unbind, then blank the field. Blanking first
    // would lose the typing, as SetFieldText also clears the editing flag.
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    CommitPendingText(hold);
  }
  Unbind();
  SetTitle({});
  SetFieldText({});
  if (edit != nullptr) SendMessageW(edit, EM_SETSEL, 0, -1);
}

void StickieNoteWindow::OnResized() {
  if (edit_.Hwnd() == nullptr || Hwnd() == nullptr) return;
  RECT client{};
  GetClientRect(static_cast<HWND>(Hwnd()), &client);
  MoveWindow(static_cast<HWND>(edit_.Hwnd()), 0, 0, client.right, client.bottom, TRUE);
}

void StickieNoteWindow::OnFocusChanged(bool focused) {
  if (focused && edit_.Hwnd() != nullptr) SetFocus(static_cast<HWND>(edit_.Hwnd()));
}

bool StickieNoteWindow::OnKey(int virtualKey, int keyFlags) {
  if (virtualKey == VK_ESCAPE) {
    Hide();
    return true;
  }
  // The flags must equal Ctrl exactly, so Ctrl+Shift+A is not handled here.
  if (virtualKey == 'A' && keyFlags == kKeyCtrl) {
    if (edit_.Hwnd() != nullptr) SendMessageW(static_cast<HWND>(edit_.Hwnd()), EM_SETSEL, 0, -1);
    return true;
  }
  return false;
}

void StickieNoteWindow::OnControlEvent(int controlId, WidgetEvent& event) {
  if (controlId != kEditId || event.code != kEventEditEnded) return;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  CommitText(hold);
}
