#pragma once
// The system's file open and save dialog (explorer style) run as a modal
// dialog of the program (windows tree): filters, the initial folder and
// name, the default extension, multiple selection, and a remembered
// position, size and folder. The dialog can be resized (never below the
// system's own size), its controls following the size.

#include <optional>
#include <string>
#include <vector>

#include "gui/windows/file_dialog_texts.h"
#include "gui/windows/modal_dialog.h"

class CommonFileDialog : public ModalDialog {
 public:
  explicit CommonFileDialog(WindowClassRecord* cls = nullptr);
  ~CommonFileDialog() override;

  // Descriptions and patterns alternating; an empty list: no filter.
  void SetFilters(const std::vector<std::wstring>& strings, int index);
  int FilterIndex() const { return filters_.index; }
  // 1 when the user confirmed, 0 when cancelled or failed.
  int RunLoop() override;

  bool LoadPlacement(IniFile& ini, std::string_view section) override;
  bool SavePlacement(IniFile& ini, std::string_view section) override;

  std::wstring title;
  // In: the first folder. Out: the folder of the chosen files, with its
  // final backslash.
  std::wstring directory;
  std::wstring fileName;
  std::wstring defaultExtension;  // without the dot
  bool multipleSelection = false;
  bool saveDialog = false;
  // The chosen names (without folder) after a confirmed run.
  std::vector<std::wstring> results;

  // The folder joined with the first chosen name; none without a choice.
  std::optional<std::wstring> GetSelectedPath() const {
    auto paths = GetSelectedPaths();
    if (!paths) return std::nullopt;
    return paths->front();
  }
  // The folder joined with every chosen name; none without a choice.
  std::optional<std::vector<std::wstring>> GetSelectedPaths() const { return SelectedPaths(directory, results); }

  PixelSize MinimumSize() const { return minimumSize_; }
  // The hook's pieces (the system dialog's own window procedure while it
  // is replaced, the smallest size).
  void* savedProc = nullptr;
  PixelSize minimumSize_;

 private:
  FileFilters filters_;
};
