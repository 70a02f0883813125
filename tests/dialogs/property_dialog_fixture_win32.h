#pragma once
// The property dialogs' tests: an arrangement of a project (held under the
// exclusive lock, which the dialogs take again on the same thread), the
// catalogue's texts, and the user's steps on a dialog while it runs.

#include <windows.h>

#include <functional>

#include <gtest/gtest.h>
#include <string>

#include "core/catalogue/text_catalogue.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/project/project.h"
#include "model/tracks/track.h"
#include "tests/dialogs/dialog_test_window_win32.h"
#include "tests/gui/windows/dialog_steps_win32.h"
#include "tests/support/model_fixtures.h"

namespace tarvik_test {

class PropertyDialogTest : public DialogWindowTest {
 protected:
  PropertyDialogTest() {
    catalogue.LoadDefaults();
    SetTextCatalogue(&catalogue);
    arrangement = new Arrangement(token);
    arrangement->AttachChild(token, *project, nullptr);
  }
  ~PropertyDialogTest() override { SetTextCatalogue(nullptr); }

  // Puts a new event into the arrangement's list.
  template <class T>
  T* Put(T* event) {
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(event, nullptr);
    scope.Commit();
    return event;
  }

  static HWND Item(const WindowBase& dialog, int id) { return GetDlgItem(H(dialog), id); }
  static std::wstring Text(const WindowBase& dialog, int id) { return ControlText(Item(dialog, id)); }
  // Focuses the field and replaces its text as typing would.
  static void Type(const WindowBase& dialog, int id, const wchar_t* text) {
    SetFocus(Item(dialog, id));
    SetWindowTextW(Item(dialog, id), text);
  }
  // Moves the focus to another control, which ends the edit of a field.
  static void FocusOn(const WindowBase& dialog, int id) { SetFocus(Item(dialog, id)); }
  static void Tick(const WindowBase& dialog, int id) { SendMessageW(Item(dialog, id), BM_CLICK, 0, 0); }
  static bool Checked(const WindowBase& dialog, int id) {
    return SendMessageW(Item(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  static bool Enabled(const WindowBase& dialog, int id) { return IsWindowEnabled(Item(dialog, id)) != FALSE; }
  static int Selection(const WindowBase& dialog, int id) {
    return static_cast<int>(SendMessageW(Item(dialog, id), CB_GETCURSEL, 0, 0));
  }
  // The text of a drop-down list's row.
  static std::wstring ItemText(const WindowBase& dialog, int id, int index) {
    HWND list = Item(dialog, id);
    const auto length = SendMessageW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
  }
  // A choice in a drop-down list as the list reports it.
  static void Choose(const WindowBase& dialog, int id, int index) {
    SendMessageW(Item(dialog, id), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(H(dialog), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(dialog, id)));
  }
  // A key (Ctrl, Shift) as the thread's key state has it while a click comes.
  static void HoldKey(int virtualKey, bool down) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[virtualKey] = down ? 0x80 : 0;
    if (virtualKey == VK_CONTROL) keys[VK_LCONTROL] = keys[virtualKey];
    if (virtualKey == VK_SHIFT) keys[VK_LSHIFT] = keys[virtualKey];
    SetKeyboardState(keys);
  }
  static void Press(const WindowBase& dialog, int id) {
    PostMessageW(H(dialog), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
  }

  // A picture of a dialog against its reference.
  static void ExpectLikeReference(const ShotComparison& shot, const char* name = "") {
    ASSERT_TRUE(shot.referenceMatchesSize) << name;
    EXPECT_EQ(shot.differingPixels, 0) << name << " first at " << shot.firstDifference.x << ", "
                                       << shot.firstDifference.y;
  }

  // Runs the dialog with the step between its opening and the button.
  int Run(ModalDialog& dialog, std::function<void()> step, int button = IDOK) {
    DialogSteps steps({std::move(step), [&dialog, button] { Press(dialog, button); }});
    return RunModalDialog(dialog, main.get());
  }

  TextCatalogue catalogue;
  ProjectLockGuard token{ProjectLockGuard::Mode::Exclusive};
  Owned<Project> project{new Project};
  Arrangement* arrangement = nullptr;
};

}  // namespace tarvik_test
