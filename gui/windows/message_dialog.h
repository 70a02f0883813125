#pragma once
// The program's own message box (windows tree): a modal dialog without a
// dialog resource that lays out a title, an optional system icon, a text of
// several lines and up to five push buttons in dialog units of the
// "MS Shell Dlg" font, and paints the text itself. Its result is the
// command id of the button pressed, or the cancel id for Escape and the
// close box.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/system/font.h"
#include "gui/windows/message_dialog_layout.h"
#include "gui/windows/modal_dialog.h"

// The title message boxes start with (the program's name, set at start-up).
void SetMessageDialogTitle(std::wstring_view title);
const std::wstring& MessageDialogTitle();

class MessageDialog : public ModalDialog {
 public:
  MessageDialog();
  ~MessageDialog() override;

  void SetTitle(std::wstring_view title) { title_ = title; }
  void SetText(std::wstring_view text);
  // Ignored once five buttons exist. An empty label is the application's
  // control text for the id, else the string-table text of the id. A later
  // cancel button replaces an earlier one.
  void AddButton(int commandId, bool isDefault, bool isCancel, std::wstring_view label = {});
  // id1, then id2 and id3 unless 0, each as default and cancel button.
  void AddButtons(int id1, int id2 = 0, int id3 = 0);
  // A system icon (IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK).
  void SetSystemIcon(const wchar_t* iconId);
  void SetWarningIcon();
  // An OK button, the icon, and the dialog run without owner.
  int ShowWarning();
  int ShowError();

  int ButtonCount() const { return buttonCount_; }
  int DefaultButtonId() const { return defaultId_; }
  int CancelId() const { return cancelId_; }
  PixelSize TextSize() const { return {textWidth_, textHeight_}; }
  const std::vector<std::wstring>& Lines() const { return lines_; }
  // While it runs: the layout applied and the button windows.
  const MessageDialogLayout& Layout() const { return layout_; }
  const DialogUnitScale& Scale() const { return scale_; }
  void* ButtonWindow(int index) const { return buttons_[static_cast<std::size_t>(index)].hwnd; }

  void PaintBackground(Painter& painter, const Rect& rect) override;
  bool OnCommand(std::uintptr_t wParam, void* control) override;
  void EndDialog(int result) override;
  bool OnInitDialog() override;

 private:
  struct Button {
    int id = 0;
    std::wstring label;
    int width = 0;
    void* hwnd = nullptr;
  };
  void DestroyControls();

  Font font_;
  std::wstring title_;
  std::vector<std::wstring> lines_;
  int textWidth_ = 0;
  int textHeight_ = 0;
  void* icon_ = nullptr;
  void* iconWindow_ = nullptr;
  int buttonCount_ = 0;
  std::array<Button, kMessageDialogMaxButtons> buttons_;
  int defaultId_ = 0;
  int cancelId_ = 0;
  DialogUnitScale scale_;
  MessageDialogLayout layout_;
};
