#pragma once
// The file browser's tree of one shown folder: scanning a folder into its
// entries (kept where they still exist, so expansion, selection and scan
// state survive a rescan), changing the shown folder while keeping what was
// scanned, the flat rows of the list in pre-order with the caret and anchor
// found again by name, and the marks of the files the project uses.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gui/scrolling/list_control.h"
#include "pages/browser/file_entry.h"

class FileTree {
 public:
  FileTree();

  FileEntry& Shown() { return shown_; }
  const FileEntry& Shown() const { return shown_; }
  const std::wstring& ShownPath() const { return shown_.name; }

  // Shows every file, not only projects, MIDI, sound and ".syx" files.
  bool allFiles = false;
  // Told before an entry with its sub-tree leaves the tree.
  std::function<void(const FileEntry& entry)> removing;
  // Told when a scan found new items (the used marks are to be renewed).
  std::function<void()> itemsAdded;

  void ScanFolder(FileEntry& entry);
  void ClearChildren(FileEntry& entry);
  void RenumberDepths(FileEntry& entry);

  // The names of the caret and anchor rows' entries, to find them again
  // after the rows are rebuilt; rows beyond the list leave nothing.
  void RememberCaret(const std::vector<ListRow>& rows, std::int32_t caretRow, std::int32_t anchorRow);
  struct RowsFound {
    std::int32_t caretRow = -1;
    std::int32_t anchorRow = -1;
  };
  // Appends the rows of the shown folder's items (not selected: the caller
  // selects the rows of selected entries) and finds the remembered caret
  // and anchor. Expanded folders never scanned are scanned.
  RowsFound AppendRows(std::vector<ListRow>& rows);

  // The shown folder changes; the caller remembers the caret first.
  void SetFolder(std::wstring_view path);
  void EnterFolder(FileEntry& entry);
  // True, with nothing done, when the shown folder cannot go up: the folder
  // shown before stays listed, expanded, inside its parent.
  bool GoUp();

  // The used marks for exactly these paths. While the tree keeps its
  // entries only the paths that came or went since the last call change
  // marks (each entry counts the paths that mark it); otherwise every mark
  // is renewed. False when the paths are the same as last time.
  bool SetUsedPaths(std::vector<std::wstring> paths);
  // Clears the used marks of the shown folder and of every entry below it.
  void ClearUsedMarks();
  // Marks the entries leading to the path; a path outside the shown folder
  // marks the shown folder itself.
  void MarkUsedPath(std::wstring_view path);

 private:
  void AppendRowsOf(FileEntry& folder, std::vector<ListRow>& rows, RowsFound& found);
  void Remove(std::unique_ptr<FileEntry>& entry);
  // Entries came or went: the name lookups are rebuilt when next needed and
  // the next used paths renew every mark.
  void EntriesChanged();
  // Adds change to the count of every entry the path marks; an entry is
  // marked while its count is above 0.
  void CountPath(std::wstring_view path, int change);
  // The entries leading to the path that the tree lists, from the top; the
  // shown folder alone for a path outside it.
  void FindMarkedEntries(std::wstring_view path, std::vector<FileEntry*>& entries);
  // A folder's child by name regardless of case (the first listed of equal
  // names), looked up in a hash of the folder's children made at its first
  // lookup.
  FileEntry* ChildNamed(const FileEntry& folder, std::wstring_view name);

  FileEntry shown_;
  std::wstring pendingCaret_;
  std::wstring pendingAnchor_;
  std::unordered_map<const FileEntry*, std::unordered_map<std::wstring, FileEntry*>> childrenByName_;
  // Sorted, without repeats, with the counts they gave; valid while
  // marksKept_.
  std::vector<std::wstring> usedPaths_;
  std::unordered_map<const FileEntry*, int> useCounts_;
  bool marksKept_ = false;
  std::vector<FileEntry*> chain_;
};

// The first row at or after `row` that is not deeper than the entry's depth
// (the end of its sub-tree's rows).
std::int32_t EndOfSubtreeRows(const std::vector<ListRow>& rows, std::int32_t row);
