/*
 * Opens sequence objects in editor windows, reusing a window where it can. An opener reads the
 * object's kind under a shared lock, releases it, has FindOrOpen settle the window and its
 * profile, then locks again, looks the object up afresh and gives it to the editor. Presenting the
 * window and posting the layout change come last, outside the lock. Editor signals reach the
 * window through callbacks that refresh its title and content.
 */
#include "pages/windows/sequence_window.h"

#include <windows.h>

#include <string>
#include <vector>

#include "app/setup/editor_profile_list.h"
#include "editor/view/editor_view_services.h"
#include "gui/widgets/widget_event.h"
#include "gui/windows/window_class_record.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "pages/project/editor_profile_choice.h"
#include "pages/windows/sequence_window_choice.h"

namespace {

constexpr int kBackspace = 8;

void SetTitle(WindowBase& window, const std::wstring& title) {
  if (window.Hwnd() != nullptr) SetWindowTextW(static_cast<HWND>(window.Hwnd()), title.c_str());
}

Arrangement* ArrangementOf(const ObjectRef& object) {
  return dynamic_cast<Arrangement*>(static_cast<DatabaseObject*>(object.Get()));
}

// The event when it still belongs to the arrangement and plays a sequence
// or a sound; else none.
SourceEvent* SourceEventIn(const Arrangement* arrangement, const Event* event) {
  if (arrangement == nullptr || event == nullptr) return nullptr;
  // The pointer may be stale, so it is only compared by address during the walk; nothing is read
  // through it before it is found in the list.
  for (Event* e = arrangement->FirstEvent(); e != nullptr; e = arrangement->NextEvent(e))
    if (e == event) return e->IsSource() ? static_cast<SourceEvent*>(e) : nullptr;
  return nullptr;
}

// The profile kind of an object: 1 arrangement, 2 note, 3 curve, 4 sound,
// 0 generic.
int ProfileKindOf(const Sequence& object) {
  const int kind = static_cast<int>(object.GetKind());
  // Kinds 0 to 3 shift up by one, so 0 becomes 1 and 3 becomes 4; any other value falls to the
  // generic 0.
  return kind >= 0 && kind <= 3 ? kind + 1 : 0;
}

Sequence* InnerObjectOf(const SourceEvent& event) {
  return dynamic_cast<Sequence*>(static_cast<DatabaseObject*>(event.source.Get()));
}

}  // namespace

ToolWindow::ToolWindow(WindowClassRecord* cls, std::uint32_t flags, Widget& view)
    : WindowBase(cls, 0, flags), view_(view) {}

ToolWindow::~ToolWindow() {
  // Both callbacks carry this object as their target, so they are closed while it still exists.
  titleCallback_.Close();
  contentCallback_.Close();
}

bool ToolWindow::LoadSettings(IniFile& /*setup*/, std::string_view /*section*/) { return true; }
bool ToolWindow::SaveSettings(IniFile& /*setup*/, std::string_view /*section*/) { return true; }

void ToolWindow::OnShown(bool shown) {
  if (!shown) return;
  UpdateTitle();
  UpdateContent();
}

void ToolWindow::UpdateTitle() { titleCallback_.CancelPending(); }
void ToolWindow::UpdateContent() { contentCallback_.CancelPending(); }

// The editor sits in the first base, so it is constructed before ToolWindow takes a reference to
// it, and it outlives the ToolWindow destructor that closes the callbacks connected to its
// signals.
SequenceWindow::SequenceWindow(WindowClassRecord* cls) : ToolWindow(cls, kFlags, editor) {
  SetRootWidget(&editor);
  titleCallback_.ConnectTo(editor.nameCallback);
  contentCallback_.ConnectTo(editor.changedCallback);
  nestingCallback_.ConnectTo(editor.ObjectChanged);
  contentCallback_.Post();
  SetFrameRect(kInitialFrame);
  OnResized();
}

SequenceWindow::~SequenceWindow() {
  // This callback runs the title update of this class, which reads the editor, so it is closed
  // here and not left to the base destructor. The root pointer is cleared while the editor still
  // exists.
  nestingCallback_.Close();
  SetRootWidget(nullptr);
}

SequenceWindow* SequenceWindow::FindOrOpen(WindowClassRecord& type, SequenceWindow* except, int kind, bool nested) {
  const EditorProfileList* profiles = GetEditorViewServices().profiles;
  if (profiles == nullptr) return nullptr;
  EditorProfile* chosen = ChooseWindowEditorProfile(*profiles, kind, nested);
  if (chosen == nullptr) return nullptr;
  std::vector<SequenceWindow*> windows;
  std::vector<const EditorProfile*> used;
  int exceptIndex = -1;
  for (WindowBase* w = type.Windows().First(); w != nullptr; w = type.Windows().Next(w)) {
    auto* window = dynamic_cast<SequenceWindow*>(w);
    if (window == nullptr) continue;
    // The index counts sequence windows only, to match the two vectors; it stays -1 when except is
    // null or not in the list.
    if (window == except) exceptIndex = static_cast<int>(windows.size());
    windows.push_back(window);
    used.push_back(window->editor.Profile());
  }
  const int picked = PickEditorWindow(used, exceptIndex, chosen);
  SequenceWindow* window = nullptr;
  if (picked >= 0) {
    window = windows[static_cast<std::size_t>(picked)];
    // A window already using the profile is returned as it is, without setting the profile again.
    if (window->editor.Profile() == chosen) return window;
  } else {
    window = dynamic_cast<SequenceWindow*>(type.Create());
    if (window == nullptr) return nullptr;
  }
  window->editor.SetProfile(chosen);
  return window;
}

SequenceWindow* SequenceWindow::OpenFor(WindowClassRecord& type, const ObjectRef& object) {
  int kind = 0;
  {
    // The block ends the lock before FindOrOpen, which may create a window.
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    auto* sequence = dynamic_cast<Sequence*>(static_cast<DatabaseObject*>(object.Get()));
    if (sequence == nullptr) return nullptr;
    kind = ProfileKindOf(*sequence);
  }
  SequenceWindow* window = FindOrOpen(type, nullptr, kind, false);
  if (window == nullptr) return nullptr;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    auto* target = static_cast<DatabaseObject*>(object.Get());
    // The object may have gone between the two locks; the opening then stops before the window is
    // presented.
    if (target == nullptr) return nullptr;
    // A window editing an event's object inside its arrangement leaves
    // that nesting for the object shown now.
    if (window->editor.GetOuterObject() != nullptr) window->editor.SetEditedObject(token, nullptr, nullptr);
    window->editor.SetObject(token, target);
  }
  window->Present();
  // The profile's regions are laid out for the shown object.
  window->editor.LayoutChanged.Post();
  return window;
}

SequenceWindow* SequenceWindow::OpenEvent(WindowClassRecord& type, const ObjectRef& arrangement, const Event* event) {
  int kind = 0;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    const SourceEvent* source = SourceEventIn(ArrangementOf(arrangement), event);
    const Sequence* inner = source != nullptr ? InnerObjectOf(*source) : nullptr;
    if (inner == nullptr) return nullptr;
    kind = ProfileKindOf(*inner);
  }
  SequenceWindow* window = FindOrOpen(type, nullptr, kind, true);
  if (window == nullptr) return nullptr;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    Arrangement* outer = ArrangementOf(arrangement);
    // Arrangement and event are both looked up again, since either may have changed after the
    // first lock was released.
    SourceEvent* source = SourceEventIn(outer, event);
    if (source == nullptr || InnerObjectOf(*source) == nullptr) return nullptr;
    window->editor.SetEditedObject(token, outer, source);
    // An event at position 960 with length 480 shows the range 960 to 1440.
    window->editor.SetTimeRange(source->position, source->position + source->length);
  }
  window->Present();
  window->editor.LayoutChanged.Post();
  return window;
}

bool SequenceWindow::LoadSettings(IniFile& setup, std::string_view section) {
  const EditorProfileList* profiles = GetEditorViewServices().profiles;
  if (profiles == nullptr) return true;
  // This tests whether a number was stored, not whether it names a profile: an out-of-range number
  // still reaches SetProfile as null, while a missing key leaves the current profile alone.
  if (const std::optional<EditorProfile*> profile = ReadProfileNumber(setup, section, *profiles)) {
    editor.SetProfile(*profile);
    if (editor.IsShown()) editor.LayoutChanged.Post();
  }
  return true;
}

bool SequenceWindow::SaveSettings(IniFile& setup, std::string_view section) {
  if (const EditorProfileList* profiles = GetEditorViewServices().profiles)
    WriteProfileNumber(setup, section, *profiles, editor.Profile());
  return true;
}

void SequenceWindow::OnResized() { editor.SetRect({0, 0, ClientRect().width, ClientRect().height}); }

bool SequenceWindow::OnKey(int virtualKey, int keyFlags) {
  // Any of these flags makes the key not plain, so Ctrl+Backspace, a key release or an auto-repeat
  // returns false and the window stays.
  constexpr int kHeld = kKeyShift | kKeyCtrl | kKeyAlt | kKeyReleased | kKeyRepeat;
  if (virtualKey != kBackspace || (keyFlags & kHeld) != 0) return false;
  Hide();
  return true;
}

void SequenceWindow::UpdateTitle() {
  // The base call cancels a pending title delivery, which the rebuild below makes needless.
  ToolWindow::UpdateTitle();
  std::wstring title;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    const Sequence* edited = editor.GetEditedObject(hold);
    const Sequence* outer = editor.GetOuterObject();
    if (edited != nullptr) title = edited->GetName();
    if (outer != nullptr && edited != nullptr && outer != edited) title = outer->GetName() + L" \\ " + title;
  }
  SetTitle(*this, title);
}
