/*
 * Keeps the entries below the shown folder in step with the disk, turns the expanded part into
 * list rows and marks what a set of used paths touches. Rescans reuse entries by name, so their
 * expansion, selection and address survive; entering a folder or going up moves entries to a new
 * place instead of listing them again. The name index and the use counts hold plain entry
 * pointers, so changes to the tree's entries drop both through EntriesChanged, and the next
 * SetUsedPaths counts afresh. List rows hold such pointers too and must be rebuilt after entries
 * go.
 */
#include "pages/browser/file_tree.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

#include "core/files/directory_search.h"
#include "core/files/path_identity.h"
#include "core/files/path_utils.h"
#include "core/text/file_name_order.h"
#include "core/text/text_compare.h"

namespace {

// Files of no known kind are left out unless all files are wanted; names ending in .syx are listed
// either way.
bool IsListed(const std::wstring& name, std::int32_t kind, bool allFiles) {
  return kind != kFileOther || allFiles || EndsWithIgnoringCase(name, L".syx");
}

// Folders first, then by name in the file list order.
bool ComesBefore(const std::unique_ptr<FileEntry>& a, const std::unique_ptr<FileEntry>& b) {
  if (a->IsFolder() != b->IsFolder()) return a->IsFolder();
  return CompareFileNames(a->name, b->name) < 0;
}

// Found items meet their entries by exact name and by being a folder.
std::wstring KeyOf(const std::wstring& name, bool folder) { return (folder ? L"d" : L"f") + name; }

FileEntry* EntryOf(const ListRow& row) { return static_cast<FileEntry*>(row.data); }

// Clears the folder's own mark too, not just those below it.
void ClearMarksBelow(FileEntry& folder) {
  folder.used = false;
  for (std::unique_ptr<FileEntry>& child : folder.children) ClearMarksBelow(*child);
}

}  // namespace

FileTree::FileTree() { shown_.kind = kFileFolder; }

// The hook runs while the entry is still whole. It hears only of the topmost entry that goes, so a
// listener holding one further down has to test with Holds. The emptied pointer stays in its
// container until the caller clears that.
void FileTree::Remove(std::unique_ptr<FileEntry>& entry) {
  if (removing) removing(*entry);
  entry.reset();
  EntriesChanged();
}

// The used flags themselves stay as they are; with marksKept_ off, SetUsedPaths does a full
// recount even for an unchanged set of paths.
void FileTree::EntriesChanged() {
  childrenByName_.clear();
  useCounts_.clear();
  marksKept_ = false;
}

// Sets the old children aside, takes back those the search finds again, and removes the rest. A
// folder that yields nothing ends up empty but scanned.
void FileTree::ScanFolder(FileEntry& entry) {
  std::unordered_map<std::wstring, std::unique_ptr<FileEntry>> earlier;
  earlier.reserve(entry.children.size());
  for (std::unique_ptr<FileEntry>& child : entry.children) {
    std::wstring key = KeyOf(child->name, child->IsFolder());
    earlier.emplace(std::move(key), std::move(child));
  }
  entry.children.clear();
  bool added = false;
  DirectorySearch search;
  for (bool found = search.First(entry.GetFullPath(), L"*"); found; found = search.Next()) {
    const std::wstring& name = search.GetName();
    const std::int32_t kind = FileKindOf(name, search.IsDirectory());
    // A skipped item stays among the earlier ones, so switching all files off removes its entry
    // although the file still exists.
    if (!IsListed(name, kind, allFiles)) continue;
    std::unique_ptr<FileEntry> child;
    if (auto kept = earlier.find(KeyOf(name, search.IsDirectory())); kept != earlier.end()) {
      child = std::move(kept->second);
      earlier.erase(kept);
    } else {
      child = std::make_unique<FileEntry>();
      child->name = name;
      child->parent = &entry;
      child->depth = entry.depth + 1;
      added = true;
    }
    child->size = search.GetSize();
    child->kind = kind;
    // Taken before the pointer moves into the list; the entry itself stays where it is on the
    // heap.
    FileEntry& listed = *child;
    entry.children.push_back(std::move(child));
    // Only folders scanned before are followed. New ones wait until they are expanded, which keeps
    // a scan from running through the whole disk.
    if (listed.IsFolder() && listed.scanned) ScanFolder(listed);
  }
  for (auto& [key, gone] : earlier) Remove(gone);
  // Equal names keep the order the search found them in.
  std::stable_sort(entry.children.begin(), entry.children.end(), ComesBefore);
  entry.scanned = true;
  // New entries are missing from the name index and carry no marks yet. A nested scan reports its
  // own additions, so itemsAdded can run several times, and before the outer folder is sorted.
  if (added) EntriesChanged();
  if (added && itemsAdded) itemsAdded();
}

void FileTree::ClearChildren(FileEntry& entry) {
  for (std::unique_ptr<FileEntry>& child : entry.children) Remove(child);
  entry.children.clear();
  EntriesChanged();
}

void FileTree::RenumberDepths(FileEntry& entry) {
  for (std::unique_ptr<FileEntry>& child : entry.children) {
    child->depth = entry.depth + 1;
    if (!child->children.empty()) RenumberDepths(*child);
  }
}

// Names are kept, not pointers, because the entries may be gone by the time the rows are rebuilt.
// A row out of range leaves the earlier name in place.
void FileTree::RememberCaret(const std::vector<ListRow>& rows, std::int32_t caretRow, std::int32_t anchorRow) {
  const auto rowCount = std::int32_t(rows.size());
  if (caretRow >= 0 && caretRow < rowCount) pendingCaret_ = EntryOf(rows[std::size_t(caretRow)])->name;
  if (anchorRow >= 0 && anchorRow < rowCount) pendingAnchor_ = EntryOf(rows[std::size_t(anchorRow)])->name;
}

FileTree::RowsFound FileTree::AppendRows(std::vector<ListRow>& rows) {
  RowsFound found;
  AppendRowsOf(shown_, rows, found);
  // The names serve one rebuild only; a later one finds no caret unless RememberCaret ran again.
  pendingCaret_.clear();
  pendingAnchor_.clear();
  return found;
}

void FileTree::AppendRowsOf(FileEntry& folder, std::vector<ListRow>& rows, RowsFound& found) {
  for (std::unique_ptr<FileEntry>& child : folder.children) {
    const auto row = std::int32_t(rows.size());
    rows.push_back({child.get(), false});
    // The first row with the name wins, whichever folder it is in.
    if (found.caretRow < 0 && !pendingCaret_.empty() && child->name == pendingCaret_) found.caretRow = row;
    if (found.anchorRow < 0 && !pendingAnchor_.empty() && child->name == pendingAnchor_) found.anchorRow = row;
    if (!child->IsFolder() || !child->expanded) continue;
    // First expansion lists the folder here, so itemsAdded may run while the rows are half built.
    if (!child->scanned) ScanFolder(*child);
    AppendRowsOf(*child, rows, found);
  }
}

// The old children go first, or ScanFolder would keep those whose names also occur in the new
// folder. The path must therefore not point into a child's name.
void FileTree::SetFolder(std::wstring_view path) {
  ClearChildren(shown_);
  shown_.name = ShownFolderForm(NormalizePath(path));
  ScanFolder(shown_);
}

void FileTree::EnterFolder(FileEntry& entry) {
  if (!entry.IsFolder() || entry.parent == nullptr) return;
  // Read while the parents are still linked. Both ways below destroy the entry, so the caller's
  // reference is dead afterwards.
  std::wstring path = entry.GetFullPath();
  if (!entry.scanned) {
    ClearChildren(shown_);
    shown_.name = std::move(path);
    ScanFolder(shown_);
    return;
  }
  // The entered folder leaves the tree before the rest is cleared, so an
  // audition inside it keeps running.
  std::vector<std::unique_ptr<FileEntry>>& siblings = entry.parent->children;
  const auto at = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == &entry; });
  std::unique_ptr<FileEntry> entered = std::move(*at);
  siblings.erase(at);
  ClearChildren(shown_);
  shown_.name = std::move(path);
  shown_.children = std::move(entered->children);
  // The children still point at the entered folder, which dies at the end of this method.
  for (std::unique_ptr<FileEntry>& child : shown_.children) child->parent = &shown_;
  RenumberDepths(shown_);
  EntriesChanged();
}

// From "C:\Audio\Drums" the root becomes "C:\Audio", and a new expanded entry "Drums" takes over
// the old children before the scan adds its siblings.
bool FileTree::GoUp() {
  std::wstring parent = ParentFolderPath(shown_.name);
  if (IsTopLevelFolderPath(shown_.name) || parent.empty() || parent == shown_.name) return true;
  auto before = std::make_unique<FileEntry>();
  before->name = GetFileNamePart(shown_.name);
  before->kind = kFileFolder;
  before->expanded = true;
  // Makes the scan below go into this folder too and refresh the children it took over.
  before->scanned = true;
  before->parent = &shown_;
  before->children = std::move(shown_.children);
  for (std::unique_ptr<FileEntry>& child : before->children) child->parent = before.get();
  shown_.children.clear();
  shown_.children.push_back(std::move(before));
  shown_.name = std::move(parent);
  RenumberDepths(shown_);
  EntriesChanged();
  ScanFolder(shown_);
  return false;
}

bool FileTree::SetUsedPaths(std::vector<std::wstring> paths) {
  // Both the comparison and set_difference need sorted lists, and a path given twice must count
  // once.
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  if (marksKept_ && paths == usedPaths_) return false;
  if (marksKept_) {
    // Going from {a, b} to {b, c} takes one from the entries along a, adds one along c and leaves
    // b alone.
    std::vector<std::wstring> changed;
    std::set_difference(usedPaths_.begin(), usedPaths_.end(), paths.begin(), paths.end(), std::back_inserter(changed));
    for (const std::wstring& path : changed) CountPath(path, -1);
    changed.clear();
    std::set_difference(paths.begin(), paths.end(), usedPaths_.begin(), usedPaths_.end(), std::back_inserter(changed));
    for (const std::wstring& path : changed) CountPath(path, 1);
  } else {
    ClearUsedMarks();
    for (const std::wstring& path : paths) CountPath(path, 1);
  }
  usedPaths_ = std::move(paths);
  marksKept_ = true;
  return true;
}

void FileTree::ClearUsedMarks() {
  ClearMarksBelow(shown_);
  useCounts_.clear();
  marksKept_ = false;
}

void FileTree::MarkUsedPath(std::wstring_view path) {
  chain_.clear();
  FindMarkedEntries(path, chain_);
  for (FileEntry* entry : chain_) entry->used = true;
  // These marks have no counts behind them, so the next SetUsedPaths must clear and start over.
  marksKept_ = false;
}

// A folder holding two used files has count 2 and stays marked when one of them goes. Taking away
// works only if the path leads to the same entries as when it was added, hence the reset in
// EntriesChanged.
void FileTree::CountPath(std::wstring_view path, int change) {
  chain_.clear();
  FindMarkedEntries(path, chain_);
  for (FileEntry* entry : chain_) {
    int& count = useCounts_[entry];
    count += change;
    entry->used = count > 0;
  }
}

// A folder's index is made at the first lookup in it. Names are case-folded on both sides; of two
// that fold alike the first in display order is found.
FileEntry* FileTree::ChildNamed(const FileEntry& folder, std::wstring_view name) {
  auto [index, made] = childrenByName_.try_emplace(&folder);
  if (made) {
    index->second.reserve(folder.children.size());
    for (const std::unique_ptr<FileEntry>& child : folder.children)
      index->second.try_emplace(CaseFolded(child->name), child.get());
  }
  const auto found = index->second.find(CaseFolded(name));
  return found != index->second.end() ? found->second : nullptr;
}

void FileTree::FindMarkedEntries(std::wstring_view path, std::vector<FileEntry*>& entries) {
  if (path.empty()) return;
  // Such a path marks the root alone; a path below the folder marks the entries on its way but not
  // the root.
  if (!IsPathBelowFolder(shown_.name, path)) {
    entries.push_back(&shown_);
    return;
  }
  const std::wstring folder = NormalizePath(shown_.name);
  const std::wstring full = NormalizePath(path);
  // For "C:\Audio" and "C:\Audio\Drums\kick.wav" this leaves "\Drums\kick.wav", and without the
  // backslash the walk collects Drums, then kick.wav.
  std::wstring_view rest = std::wstring_view(full).substr(folder.size());
  if (!rest.empty() && rest.front() == L'\\') rest.remove_prefix(1);
  const FileEntry* at = &shown_;
  while (!rest.empty()) {
    const std::size_t end = rest.find(L'\\');
    FileEntry* next = ChildNamed(*at, rest.substr(0, end));
    // In a folder not yet scanned the walk ends early; the entries found so far still count, so
    // the closed folder shows the mark.
    if (next == nullptr) return;
    entries.push_back(next);
    if (end == std::wstring_view::npos || !next->IsFolder()) return;
    at = next;
    rest = rest.substr(end + 1);
  }
}

// Relies on a folder's rows following it directly with greater depths: for depths 1, 2, 3, 2, 1
// and row 0 the result is 4, one past the last row below it. The row must exist.
std::int32_t EndOfSubtreeRows(const std::vector<ListRow>& rows, std::int32_t row) {
  const std::int32_t depth = EntryOf(rows[std::size_t(row)])->depth;
  auto end = row + 1;
  while (end < std::int32_t(rows.size()) && EntryOf(rows[std::size_t(end)])->depth > depth) ++end;
  return end;
}
