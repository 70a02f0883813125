/*
 * Turns the scanned project tree into a flat list of sections, picks those for the View menu and
 * makes the entries of the recent section. Sections and menu choices are plain pointers: sections
 * point into the tree and menu choices into the section vector, so each source must outlive what
 * was built from it, and the vector must not reallocate meanwhile.
 */
#include "pages/start/start_sections.h"

#include "core/files/path_utils.h"

namespace {

void AddSection(const ProjectFolderEntry& folder, int depth, std::vector<FolderSection>& sections) {
  const std::size_t index = sections.size();
  sections.push_back({&folder, {}, depth});
  std::vector<const ProjectFolderEntry*> ownSections;
  for (const std::unique_ptr<ProjectFolderEntry>& child : folder.children) {
    if (!child->isFolder) {
      sections[index].projects.push_back(child.get());
    } else if (child->children.size() == 1 && !child->children.front()->isFolder) {
      sections[index].projects.push_back(child->children.front().get());
    } else {
      ownSections.push_back(child.get());
    }
  }
  // Recursing after the loop completes this section before its first sub-section is appended.
  for (const ProjectFolderEntry* sub : ownSections) AddSection(*sub, depth + 1, sections);
}

}  // namespace

std::vector<FolderSection> BuildFolderSections(const ProjectFolderEntry& root) {
  std::vector<FolderSection> sections;
  AddSection(root, 0, sections);
  return sections;
}

std::vector<const FolderSection*> ViewMenuSections(const std::vector<FolderSection>& sections) {
  std::vector<const FolderSection*> offered;
  for (const FolderSection& section : sections) {
    // Deeper sections are left out, and a sub-folder of the root is offered even when it has no
    // tiles.
    if (section.depth == 0 ? !section.projects.empty() : section.depth == 1) offered.push_back(&section);
  }
  return offered;
}

std::vector<std::unique_ptr<ProjectFolderEntry>> BuildRecentEntries(const std::vector<std::wstring>& recentPaths,
                                                                    std::wstring_view projectRoot) {
  std::vector<std::unique_ptr<ProjectFolderEntry>> entries;
  auto newProject = std::make_unique<ProjectFolderEntry>();
  newProject->name = L"New Project";
  entries.push_back(std::move(newProject));
  const std::wstring root = ProjectRootFolder(projectRoot);
  for (const std::wstring& path : recentPaths) {
    auto entry = std::make_unique<ProjectFolderEntry>();
    entry->path = path;
    entry->name = MakeRelativePath(root, path);
    entry->modificationText = ReadModificationText(path);
    entries.push_back(std::move(entry));
  }
  return entries;
}
