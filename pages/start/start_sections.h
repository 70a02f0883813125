#pragma once
// The sections of the Start page built from the scanned project tree: the
// recent section (a "New Project" entry, then the recent files) and one
// section per folder, where a folder holding a single project shows it
// inline in its parent's section.

#include <memory>
#include <string>
#include <vector>

#include "pages/start/project_folder_entry.h"

struct FolderSection {
  const ProjectFolderEntry* folder = nullptr;
  // The projects shown as tiles, in order.
  std::vector<const ProjectFolderEntry*> projects;
  // 0 for the project root, 1 for its sub-folders, and so on.
  int depth = 0;
};

// The root's section, then each sub-section after its parent's, depth first
// in child order. Sections without tiles are listed too (they carry no label).
std::vector<FolderSection> BuildFolderSections(const ProjectFolderEntry& root);

// The sections the View menu offers after "Recent Projects": the root's when
// it has tiles, then every sub-folder of the root that forms its own section.
std::vector<const FolderSection*> ViewMenuSections(const std::vector<FolderSection>& sections);

// The "New Project" entry (empty path), then one entry per recent file (most
// recent first), named by its path below the project root. Recent files are
// not checked for existence.
std::vector<std::unique_ptr<ProjectFolderEntry>> BuildRecentEntries(const std::vector<std::wstring>& recentPaths,
                                                                    std::wstring_view projectRoot);
