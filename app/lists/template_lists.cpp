#include "app/lists/template_lists.h"

#include "core/files/directory_search.h"
#include "core/files/path_utils.h"
#include "core/text/text_compare.h"

namespace {

constexpr std::wstring_view kTemplateExtension = L".tvk";

void Append(TemplateList& list, std::wstring entry, std::wstring name) {
  list.entries.push_back(std::move(entry));
  list.names.push_back(std::move(name));
}

}  // namespace

void TemplateList::Clear() {
  entries.clear();
  names.clear();
}

void ScanTemplateFolder(TemplateList& list, const std::wstring& folder, int depth) {
  DirectorySearch search;
  for (bool more = search.First(folder, L"*"); more; more = search.Next()) {
    const std::wstring& name = search.GetName();
    if (search.IsDirectory()) {
      if (depth >= kTemplateFolderDepthLimit) continue;
      Append(list, kTemplateFolderOpen, name);
      ScanTemplateFolder(list, JoinPath(folder, name), depth + 1);
    } else if (name.size() > kTemplateExtension.size() && EndsWithIgnoringCase(name, kTemplateExtension)) {
      Append(list, JoinPath(folder, name), name.substr(0, name.size() - kTemplateExtension.size()));
    }
  }
  if (depth > 0) Append(list, kTemplateFolderClose, {});
}

void RescanTemplateFolder(TemplateList& list, const std::wstring& root) {
  list.Clear();
  if (!root.empty()) ScanTemplateFolder(list, root, 0);
}
