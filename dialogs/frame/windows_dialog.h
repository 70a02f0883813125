#pragma once
// The Windows dialog: the program's top-level windows in the window
// manager's list order, each with its state, and the buttons that show,
// hide, raise, delete and reorder the selected one; a combo box switches
// the current screen layout. Every action takes effect at once; the list
// follows the window manager's list-changed signal while the dialog runs.

#include <functional>
#include <string>

#include "core/signals/signal.h"
#include "gui/controls/combo_box_control.h"
#include "gui/controls/list_box_control.h"
#include "gui/windows/modal_dialog.h"

class WindowsDialog : public ModalDialog {
 public:
  static constexpr int kResourceId = 1017;
  static constexpr int kScreenComboId = 2371;
  static constexpr int kWindowListId = 2366;
  static constexpr int kShowId = 2369;
  static constexpr int kHideId = 2364;
  static constexpr int kToFrontId = 2372;
  static constexpr int kDeleteId = 2370;
  static constexpr int kMoveUpId = 2368;
  static constexpr int kMoveDownId = 2367;

  // Switches the main window and its windows to a screen layout (0..3).
  using ScreenSwitch = std::function<void(int screen)>;

  explicit WindowsDialog(ScreenSwitch switchScreen);
  ~WindowsDialog() override;

  bool OnInitDialog() override;
  void OnEndDialog(int result) override;
  void OnControlEvent(int controlId, WidgetEvent& event) override;
  // Rebuilds the rows, keeping the top row and the selection.
  void FillList();

  // A listed window's row: its class name and its state.
  static std::wstring RowText(WindowBase& window);
  const ListBoxControl& List() const { return list_; }

 private:
  static void ListChangedThunk(void* self) { static_cast<WindowsDialog*>(self)->FillList(); }
  WindowBase* SelectedWindow() const;
  void MoveSelected(bool up);
  void BringSelfToTop();

  ScreenSwitch switchScreen_;
  ComboBoxControl screens_;
  ListBoxControl list_;
  SignalCallback listChanged_{this, &ListChangedThunk};
};

// Runs the dialog over the owner (none: the focused or main window); false
// when it could not run. The screen switch defaults to the window manager's.
bool ShowWindowsDialog(WindowBase* owner, WindowsDialog::ScreenSwitch switchScreen = {});
