#pragma once
// The project and track templates found under a template folder, as two
// parallel lists that describe the folder tree in pre-order: a template
// file gives its full path and its name without the extension, a
// sub-folder gives ">" and its name before its content and "<" with an
// empty name after it.

#include <string>
#include <vector>

struct TemplateList {
  std::vector<std::wstring> entries;
  std::vector<std::wstring> names;

  void Clear();
  std::size_t Count() const noexcept { return entries.size(); }
};

inline constexpr wchar_t kTemplateFolderOpen[] = L">";
inline constexpr wchar_t kTemplateFolderClose[] = L"<";
// Sub-folders are entered only above this depth (the root is depth 0).
inline constexpr int kTemplateFolderDepthLimit = 4;

// Appends the folder's templates and sub-folders, in the order the file
// system lists them. A missing folder adds nothing (but a "<" for a
// sub-folder).
void ScanTemplateFolder(TemplateList& list, const std::wstring& folder, int depth);

// Empties the list and fills it from the root; an empty root scans nothing.
void RescanTemplateFolder(TemplateList& list, const std::wstring& root);
