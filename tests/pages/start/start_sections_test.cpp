/*
 * Checks how a scanned project tree becomes the Start page's sections, which of them the View menu
 * offers, and how recent projects are named. The trees are built in memory by the helpers below,
 * so no files are needed. BuildFolderSections turns a tree into a flat list, ViewMenuSections
 * picks from that list, and both results are compared as text. The sections point into the tree,
 * so each test keeps its root alive while it reads them.
 */
#include "pages/start/start_sections.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A tree written as text: "Name" is a project, "Folder{...}" a folder.
std::unique_ptr<ProjectFolderEntry> SectionFolder(const std::wstring& name, std::vector<std::unique_ptr<ProjectFolderEntry>> children) {
  auto entry = std::make_unique<ProjectFolderEntry>();
  entry->name = name;
  // The path ignores nesting: Old inside Shelf gets C:\P\Old, not C:\P\Shelf\Old.
  entry->path = L"C:\\P\\" + name;
  entry->isFolder = true;
  entry->children = std::move(children);
  return entry;
}
std::unique_ptr<ProjectFolderEntry> SectionProject(const std::wstring& name) {
  auto entry = std::make_unique<ProjectFolderEntry>();
  entry->name = name;
  entry->path = L"C:\\P\\" + name + L".tvk";
  return entry;
}
// An initializer list would have to copy its elements, which unique_ptr forbids, so the entries
// are moved in one by one, in argument order.
template <typename... T>
std::vector<std::unique_ptr<ProjectFolderEntry>> Entries(T... entries) {
  std::vector<std::unique_ptr<ProjectFolderEntry>> list;
  (list.push_back(std::move(entries)), ...);
  return list;
}

// "Folder: tile tile" per section.
std::vector<std::wstring> DescribeSections(const std::vector<FolderSection>& sections) {
  std::vector<std::wstring> lines;
  for (const FolderSection& section : sections) {
    // One '>' stands for each level below the root, so Old inside Shelf reads ">>Old:".
    std::wstring line = std::wstring(static_cast<std::size_t>(section.depth), L'>') + section.folder->name + L":";
    for (const ProjectFolderEntry* project : section.projects) line += L" " + project->name;
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

TEST(StartSections, SingleProjectFoldersShowInlineAndOthersGetTheirOwnSection) {
  // Solo holds one project, so S joins A in the root's section; likewise N from New joins Shelf.
  // Band and Old hold two projects each and get sections of their own, each listed after its
  // parent's.
  const auto root = SectionFolder(L"Root", Entries(SectionProject(L"A"),                                       //
                                       SectionFolder(L"Solo", Entries(SectionProject(L"S"))),                  //
                                       SectionFolder(L"Band", Entries(SectionProject(L"B1"), SectionProject(L"B2"))),  //
                                       SectionFolder(L"Shelf", Entries(SectionFolder(L"Old", Entries(SectionProject(L"O1"), SectionProject(L"O2"))),
                                                           SectionFolder(L"New", Entries(SectionProject(L"N")))))));
  const std::vector<FolderSection> sections = BuildFolderSections(*root);
  EXPECT_EQ(DescribeSections(sections),
            (std::vector<std::wstring>{L"Root: A S", L">Band: B1 B2", L">Shelf: N", L">>Old: O1 O2"}));

  // Old has tiles but lies two levels down, so the menu leaves it out; the root is offered because
  // it has tiles.
  std::vector<std::wstring> offered;
  for (const FolderSection* section : ViewMenuSections(sections)) offered.push_back(section->folder->name);
  EXPECT_EQ(offered, (std::vector<std::wstring>{L"Root", L"Band", L"Shelf"}));
}

TEST(StartSections, AFolderOfFoldersHasNoTilesYetStaysInTheViewMenu) {
  const auto root = SectionFolder(L"Root", Entries(SectionFolder(L"Shelf", Entries(SectionFolder(L"Old", Entries(SectionProject(L"O1"), SectionProject(L"O2"))),
                                                           SectionFolder(L"New", Entries(SectionProject(L"N1"), SectionProject(L"N2")))))));
  const std::vector<FolderSection> sections = BuildFolderSections(*root);
  // With two projects each, neither Old nor New goes inline, which leaves Root and Shelf as
  // sections without tiles.
  EXPECT_EQ(DescribeSections(sections), (std::vector<std::wstring>{L"Root:", L">Shelf:", L">>Old: O1 O2", L">>New: N1 N2"}));
  std::vector<std::wstring> offered;
  for (const FolderSection* section : ViewMenuSections(sections)) offered.push_back(section->folder->name);
  EXPECT_EQ(offered, (std::vector<std::wstring>{L"Shelf"}));  // the root has no tiles of its own
}

TEST(StartSections, RecentEntriesStartWithNewProjectAndAreNamedBelowTheRoot) {
  const auto entries =
      BuildRecentEntries({L"C:\\Music\\Song\\a.tvk", L"C:\\Music\\Song2\\b.tvk", L"D:\\x.tvk"}, L"C:\\Music\\Song");
  // Three recent paths and the New Project entry, which comes first and has no path.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0]->name, L"New Project");
  EXPECT_TRUE(entries[0]->path.empty());
  EXPECT_EQ(entries[1]->name, L"a.tvk");
  // Only whole folders count as "below the root".
  EXPECT_EQ(entries[2]->name, L"C:\\Music\\Song2\\b.tvk");
  // A path outside the root keeps its full text, drive included.
  EXPECT_EQ(entries[3]->name, L"D:\\x.tvk");
  EXPECT_TRUE(entries[3]->modificationText.empty());  // missing files still get an entry
  // A root set with a trailing separator names the same way.
  EXPECT_EQ(BuildRecentEntries({L"C:\\Music\\Song\\a.tvk"}, L"C:\\Music\\Song\\")[1]->name, L"a.tvk");
}
