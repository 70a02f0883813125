// The first run's folder tree: every folder in order, default files only in
// folders this call created, the documents path set in any case.
#include <gtest/gtest.h>

#include <string>

#include "app/documents/documents_folder.h"
#include "app/documents/folder_creation.h"
#include "core/files/path_utils.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

using tarvik_test::ReadFileBytes;

// Resource id 745 is missing: its file is skipped, the rest are written.
std::string_view CreateTestDefaultFile(int id) {
  static const std::string texts[] = {"739", "740", "741", "742", "743", "744", "", "746", "747"};
  return id >= 739 && id <= 747 ? std::string_view(texts[id - 739]) : std::string_view();
}

const wchar_t* const kCreatedFolders[] = {
    L"", L"Projects", L"Library", L"Library\\Project Templates", L"Library\\Track Templates",
    L"Library\\Hardware Definitions", L"Library\\Presets", L"Library\\Setups", L"Library\\Color Themes",
    L"Library\\Note Maps", L"Library\\Images", L"Library\\Guides"};

struct ExpectedDefaultFile {
  const wchar_t* path;
  const char* bytes;
};

const ExpectedDefaultFile kWrittenFiles[] = {
    {L"Library\\Hardware Definitions\\Generic Effect Device.tvk", "739"},
    {L"Library\\Hardware Definitions\\Generic GM Instrument.tvk", "740"},
    {L"Library\\Hardware Definitions\\Generic GS Instrument.tvk", "741"},
    {L"Library\\Hardware Definitions\\Generic Monotimbral Instrument.tvk", "742"},
    {L"Library\\Hardware Definitions\\Generic Multitimbral Instrument.tvk", "743"},
    {L"Library\\Color Themes\\Default.ini", "744"},
    {L"Library\\Color Themes\\Nightfall.ini", "<missing>"},
    {L"Library\\Color Themes\\Paper.ini", "746"},
    {L"Library\\Note Maps\\GM Drum Kit.ini", "747"},
};

std::wstring Below(const std::wstring& root, const std::wstring& relative) {
  return relative.empty() ? root : JoinPath(root, relative);
}

TEST(DocumentsFolderCreate, MakesTheTreeAndWritesTheDefaultFiles) {
  tarvik_test::TempFolder temp;
  std::wstring documents = L"stale";
  DocumentsFolder::Create(&CreateTestDefaultFile, temp.Path(L""), documents);
  EXPECT_EQ(documents, JoinPath(temp.Path(L""), L"Morbrix Tarvik"));
  for (const wchar_t* folder : kCreatedFolders) EXPECT_TRUE(FileExists(Below(documents, folder))) << ToUtf8(folder);
  for (const ExpectedDefaultFile& file : kWrittenFiles)
    EXPECT_EQ(ReadFileBytes(Below(documents, file.path)), file.bytes) << ToUtf8(file.path);
}

TEST(DocumentsFolderCreate, ExistingFoldersGetNoDefaultFiles) {
  tarvik_test::TempFolder temp;
  const std::wstring own = JoinPath(temp.Path(L""), L"Morbrix Tarvik");
  ASSERT_TRUE(CreateFolder(own));
  ASSERT_TRUE(CreateFolder(JoinPath(own, L"Library")));
  ASSERT_TRUE(CreateFolder(JoinPath(own, L"Library\\Color Themes")));
  std::wstring documents;
  DocumentsFolder::Create(&CreateTestDefaultFile, temp.Path(L""), documents);
  EXPECT_EQ(ReadFileBytes(JoinPath(own, L"Library\\Color Themes\\Default.ini")), "<missing>");
  EXPECT_EQ(ReadFileBytes(JoinPath(own, L"Library\\Color Themes\\Paper.ini")), "<missing>");
  EXPECT_EQ(ReadFileBytes(JoinPath(own, L"Library\\Note Maps\\GM Drum Kit.ini")), "747");
  EXPECT_EQ(ReadFileBytes(JoinPath(own, L"Library\\Hardware Definitions\\Generic GS Instrument.tvk")), "741");
}

TEST(DocumentsFolderCreate, FailedFoldersAreSkippedSilently) {
  tarvik_test::TempFolder temp;
  // A file where "Library" belongs: every folder below it fails.
  const std::wstring own = JoinPath(temp.Path(L""), L"Morbrix Tarvik");
  ASSERT_TRUE(CreateFolder(own));
  tarvik_test::WriteFileBytes(JoinPath(own, L"Library"), "not a folder");
  std::wstring documents;
  DocumentsFolder::Create(&CreateTestDefaultFile, temp.Path(L""), documents);
  EXPECT_TRUE(FileExists(JoinPath(own, L"Projects")));
  EXPECT_FALSE(FileExists(JoinPath(own, L"Library\\Note Maps")));

  // Without the user's Documents folder nothing is made, but the path is set.
  const std::wstring missing = JoinPath(temp.Path(L""), L"absent");
  DocumentsFolder::Create(&CreateTestDefaultFile, missing, documents);
  EXPECT_EQ(documents, JoinPath(missing, L"Morbrix Tarvik"));
  EXPECT_FALSE(FileExists(documents));
}

}  // namespace
