/*
 * Shows the folders of services_.list in a list box and turns button clicks into calls on the
 * service functions. OnInitDialog fills the controls; OnControlEvent reads the current row and
 * hands it to the insert, delete or exchange helper. An insert refills the whole box from the
 * list, while a delete or exchange patches only the rows concerned, so box and list must keep the
 * same row order.
 */
#include "dialogs/app/favorite_folders_dialog.h"

#include <windows.h>

#include <utility>

#include "app/lists/favorite_folders.h"
#include "gui/windows/remembered_position.h"

namespace {

RememberedPosition lastFavoriteFoldersDialogPosition;

constexpr wchar_t kBrowseTitle[] = L"Select new favorite folder";

}  // namespace

FavoriteFoldersDialog::FavoriteFoldersDialog(FavoriteFoldersDialogServices services)
    : ModalDialog(kResourceId), services_(std::move(services)) {
  list_.Bind(*this, kListId, kControlEndRow);
  showFullPath_.Bind(*this, kShowFullPathId, 0);
}

bool FavoriteFoldersDialog::OnInitDialog() {
  lastFavoriteFoldersDialogPosition.MoveThere(Hwnd());
  FillList();
  showFullPath_.SetChecked(services_.list != nullptr && services_.list->showFullPath);
  return true;
}

void FavoriteFoldersDialog::OnEndDialog(int) { lastFavoriteFoldersDialogPosition.Remember(Hwnd()); }

int FavoriteFoldersDialog::FolderCount() const {
  return services_.list != nullptr ? static_cast<int>(services_.list->Count()) : 0;
}

void FavoriteFoldersDialog::FillList() {
  HWND list = static_cast<HWND>(list_.Hwnd());
  if (list == nullptr) return;
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  // Scroll position and selection are read before Clear empties the box, so that a refill does not
  // throw the user back to the top.
  const LRESULT top = SendMessageW(list, LB_GETTOPINDEX, 0, 0);
  const int current = list_.GetSelection();
  list_.Clear();
  if (services_.list != nullptr)
    for (const std::wstring& path : services_.list->Paths()) list_.AddItem(0, path);
  SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
  // Without a current row (-1), as on the first fill, row 0 is selected.
  list_.Select(current >= 0 ? current : 0);
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

void FavoriteFoldersDialog::InsertFolder(int row) {
  if (!services_.browse) return;
  const std::optional<std::wstring> folder = services_.browse(*this, kBrowseTitle, services_.browseStart);
  if (!folder) return;
  // The next browse starts in the folder just picked.
  services_.browseStart = *folder;
  // The empty end row has the index FolderCount(), and a row at or past it is passed on as the
  // count.
  if (services_.insert) services_.insert(*folder, row < FolderCount() ? row : FolderCount());
  FillList();
}

void FavoriteFoldersDialog::DeleteFolder(int row) {
  const int count = FolderCount();
  if (row < 0 || row >= count) return;
  list_.DeleteAt(row);
  // Of three folders, deleting row 2 selects row 1 and deleting row 0 stays on row 0; deleting the
  // only folder leaves row 0, by then the empty end row.
  list_.Select(row == count - 1 && row >= 1 ? row - 1 : row);
  if (services_.remove) services_.remove(row);
}

// Swaps the folders at upper and upper + 1; the caller has checked that both are folder rows.
void FavoriteFoldersDialog::Exchange(int upper) {
  if (services_.list == nullptr || !services_.set) return;
  // Both paths are copied first, because the first set overwrites the entry that the second one
  // needs.
  const std::wstring above = services_.list->Paths()[static_cast<std::size_t>(upper)];
  const std::wstring below = services_.list->Paths()[static_cast<std::size_t>(upper + 1)];
  services_.set(upper, below);
  services_.set(upper + 1, above);
  list_.SetItem(upper, below);
  list_.SetItem(upper + 1, above);
}

void FavoriteFoldersDialog::OnControlEvent(int controlId, WidgetEvent&) {
  const int row = list_.GetSelection();
  switch (controlId) {
    case kInsertId: InsertFolder(row); return;
    case kDeleteId: DeleteFolder(row); return;
    case kMoveUpId:
      if (row >= 1 && row < FolderCount()) {
        Exchange(row - 1);
        list_.Select(row - 1);
      }
      return;
    case kMoveDownId:
      // With three folders, row 2 fails the test (3 < 3), and so does the empty end row 3.
      if (row >= 0 && row + 1 < FolderCount()) {
        Exchange(row);
        list_.Select(row + 1);
      }
      return;
    case kShowFullPathId:
      if (services_.setShowFullPath) services_.setShowFullPath(showFullPath_.IsChecked());
      return;
    default: return;
  }
}

int ShowFavoriteFoldersDialog(WindowBase* owner, FavoriteFoldersDialogServices services) {
  FavoriteFoldersDialog dialog(std::move(services));
  return RunModalDialog(dialog, owner);
}
