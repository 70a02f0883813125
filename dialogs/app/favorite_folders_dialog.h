#pragma once
// The Favorite Folders dialog (windows tree): the application's favourite
// folders in their order, with a trailing empty row, and the buttons that
// insert a folder picked in the shell's folder browser, delete the current
// one and move it up or down; a check box says whether menus show the full
// paths. Every change goes to the application at once, so OK has nothing
// left to apply.

#include <functional>
#include <optional>
#include <string>

#include "app/lists/favorite_folder_edits.h"
#include "gui/controls/check_box_control.h"
#include "gui/controls/list_box_control.h"
#include "gui/windows/modal_dialog.h"

struct FavoriteFoldersDialogServices : FavoriteFolderEdits {
  std::function<void(bool on)> setShowFullPath;
  // The folder the user confirms in the folder browser, which starts in
  // the given one.
  std::function<std::optional<std::wstring>(WindowBase& owner, const std::wstring& title, const std::wstring& start)>
      browse;
  std::wstring browseStart;
};

class FavoriteFoldersDialog : public ModalDialog {
 public:
  static constexpr int kResourceId = 1066;
  static constexpr int kListId = 2337;
  static constexpr int kInsertId = 2340;
  static constexpr int kDeleteId = 2335;
  static constexpr int kMoveUpId = 2339;
  static constexpr int kMoveDownId = 2338;
  static constexpr int kShowFullPathId = 2336;

  explicit FavoriteFoldersDialog(FavoriteFoldersDialogServices services);

  bool OnInitDialog() override;
  void OnEndDialog(int result) override;
  void OnControlEvent(int controlId, WidgetEvent& event) override;
  void FillList();

  const ListBoxControl& List() const { return list_; }
  const std::wstring& BrowseStart() const { return services_.browseStart; }

 private:
  int FolderCount() const;
  void InsertFolder(int row);
  void DeleteFolder(int row);
  void Exchange(int upper);

  FavoriteFoldersDialogServices services_;
  ListBoxControl list_;
  CheckBoxControl showFullPath_;
};

// Runs the dialog over the owner; the result of RunModalDialog.
int ShowFavoriteFoldersDialog(WindowBase* owner, FavoriteFoldersDialogServices services);
