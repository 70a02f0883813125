// The search for the documents folder over injected places: which place
// wins, which files count as setup files, and what is left when nothing is
// found.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/documents/documents_folder.h"
#include "app/documents/folder_creation.h"
#include "core/files/path_utils.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

using tarvik_test::TempFolder;
using tarvik_test::WriteFileBytes;

const std::string kValidSetup = "[Identity]\r\nApplicationName=Tarvik\r\n";

// A setup file of exactly `size` bytes (at least the header's).
std::string SetupOfSize(std::size_t size) {
  std::string text = kValidSetup + "[Padding]\r\nFill=";
  text.append(size - text.size() - 2, 'x');
  return text + "\r\n";
}

// Places below one temporary folder: D ("docs"), the current directory,
// the program folder and the app-data folder.
class LocateDocumentsPlaces {
 public:
  LocateDocumentsPlaces() {
    for (const wchar_t* name : {L"docs", L"current", L"program", L"appdata"}) CreateFolder(Root(name));
    places.userDocuments = Root(L"docs");
    places.programFolder = Root(L"program");
    places.appDataFolder = Root(L"appdata");
  }
  std::wstring Root(const std::wstring& name) const { return temp_.Path(name); }
  std::wstring Docs(const std::wstring& name) const { return name.empty() ? Root(L"docs") : JoinPath(Root(L"docs"), name); }
  // A folder below D, with a valid setup file in it when asked.
  void MakeDocsFolder(const std::wstring& name, bool withSetup) {
    ASSERT_TRUE(CreateFolder(Docs(name)));
    if (withSetup) WriteSetup(Docs(name));
  }
  void WriteSetup(const std::wstring& folder, const std::string& text = kValidSetup) {
    WriteFileBytes(JoinPath(folder, L"Tarvik.ini"), text);
  }
  bool Locate() { return DocumentsFolder::Locate(places, user, documents, setup); }

  DocumentsFolderPlaces places;
  std::wstring user = L"stale", documents = L"stale", setup = L"stale";

 private:
  TempFolder temp_;
};

enum LocatePlace { kCurrent = 1, kProgram = 2, kAppData = 4, kOwnFolder = 8, kDocs = 16, kOwnFolderEmpty = 32 };

// Makes a folder the process's current directory for its lifetime.
class CurrentDirectoryForLocate {
 public:
  explicit CurrentDirectoryForLocate(const std::wstring& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(std::filesystem::path(folder));
  }
  ~CurrentDirectoryForLocate() { std::filesystem::current_path(previous_); }
  CurrentDirectoryForLocate(const CurrentDirectoryForLocate&) = delete;
  CurrentDirectoryForLocate& operator=(const CurrentDirectoryForLocate&) = delete;

 private:
  std::filesystem::path previous_;
};

struct LocateCase {
  const char* what;
  int setupFiles;  // LocatePlace bits: where a valid setup file lies
  const wchar_t* expectedDocuments;  // "docs:NAME" below D, else a root name
  const wchar_t* expectedSetup;
};

std::wstring ExpectedLocation(const LocateDocumentsPlaces& places, const std::wstring& spec) {
  if (spec.rfind(L"docs:", 0) == 0) return places.Docs(spec.substr(5));
  return places.Root(spec);
}

TEST(DocumentsFolderLocate, FirstPlaceWithASetupFileWins) {
  const LocateCase cases[] = {
      // A setup file in the current directory is never taken.
      {"program folder over the current directory", kCurrent | kProgram | kAppData | kOwnFolder | kDocs, L"program",
       L"program"},
      {"the current directory alone gives the subfolder search its turn", kCurrent, L"docs:Old Tarvik Files",
       L"docs:Old Tarvik Files"},
      {"program folder", kProgram | kAppData | kOwnFolder | kDocs, L"program", L"program"},
      {"app-data folder, documents in the own folder", kAppData | kOwnFolder | kDocs, L"docs:Morbrix Tarvik",
       L"appdata"},
      {"app-data folder, documents in D without the own folder", kAppData | kDocs, L"docs:", L"appdata"},
      {"own folder", kOwnFolder | kDocs, L"docs:Morbrix Tarvik", L"docs:Morbrix Tarvik"},
      {"D itself", kDocs, L"docs:", L"docs:"},
      {"own folder without a setup file", kOwnFolderEmpty, L"docs:Morbrix Tarvik", L"docs:Morbrix Tarvik"},
  };
  for (const LocateCase& c : cases) {
    SCOPED_TRACE(c.what);
    LocateDocumentsPlaces places;
    // The process itself runs in the folder, so a search that asked the
    // system for its current directory would see the file.
    std::optional<CurrentDirectoryForLocate> inCurrent;
    if (c.setupFiles & kCurrent) {
      places.WriteSetup(places.Root(L"current"));
      inCurrent.emplace(places.Root(L"current"));
    }
    if (c.setupFiles & kProgram) places.WriteSetup(places.Root(L"program"));
    if (c.setupFiles & kAppData) places.WriteSetup(places.Root(L"appdata"));
    if (c.setupFiles & (kOwnFolder | kOwnFolderEmpty)) places.MakeDocsFolder(L"Morbrix Tarvik", c.setupFiles & kOwnFolder);
    if (c.setupFiles & kDocs) places.WriteSetup(places.Docs(L""));
    // A subfolder with a setup file that only the subfolder search would take.
    if (!(c.setupFiles & kOwnFolderEmpty)) places.MakeDocsFolder(L"Old Tarvik Files", true);
    EXPECT_TRUE(places.Locate());
    EXPECT_EQ(places.user, places.Docs(L""));
    EXPECT_EQ(places.documents, ExpectedLocation(places, c.expectedDocuments));
    EXPECT_EQ(places.setup, ExpectedLocation(places, c.expectedSetup));
  }
}

TEST(DocumentsFolderLocate, SubfoldersNamingTheProgramCaseSensitively) {
  LocateDocumentsPlaces places;
  places.MakeDocsFolder(L"old tarvik", true);
  places.MakeDocsFolder(L"TARVIK backup", true);
  places.MakeDocsFolder(L"Notes", true);
  EXPECT_FALSE(places.Locate());
  EXPECT_EQ(places.user, places.Docs(L""));
  EXPECT_EQ(places.documents, L"");
  EXPECT_EQ(places.setup, L"");

  // The program's name in the middle of the folder's name is found; a
  // matching folder without a setup file is passed over.
  places.MakeDocsFolder(L"My Tarvik", false);
  places.MakeDocsFolder(L"The Tarvik Songs", true);
  EXPECT_TRUE(places.Locate());
  EXPECT_EQ(places.documents, places.Docs(L"The Tarvik Songs"));
  EXPECT_EQ(places.setup, places.Docs(L"The Tarvik Songs"));
}

TEST(DocumentsFolderLocate, FilesThatAreNotSetupFilesArePassedOver) {
  LocateDocumentsPlaces places;
  places.WriteSetup(places.Root(L"current"), "[Identity]\r\nApplicationName=Other\r\n");
  places.WriteSetup(places.Root(L"program"), SetupOfSize(1048576));
  places.WriteSetup(places.Root(L"appdata"), "ApplicationName=Tarvik\r\n");
  places.WriteSetup(places.Docs(L""));
  EXPECT_TRUE(places.Locate());
  EXPECT_EQ(places.documents, places.Docs(L""));
  EXPECT_EQ(places.setup, places.Docs(L""));
}

TEST(DocumentsFolderLocate, WithoutTheShellsFolderNothingIsSet) {
  LocateDocumentsPlaces places;
  places.WriteSetup(places.Root(L"current"));
  places.places.userDocuments.reset();
  EXPECT_FALSE(places.Locate());
  EXPECT_EQ(places.user, L"");
  EXPECT_EQ(places.documents, L"");
  EXPECT_EQ(places.setup, L"");
}

TEST(DocumentsFolderSetupFile, SizeNameAndIdentity) {
  TempFolder temp;
  struct Case {
    const wchar_t* name;
    std::string bytes;
    bool expected;
  } cases[] = {
      {L"largest.ini", SetupOfSize(1048575), true},
      {L"one-mib.ini", SetupOfSize(1048576), false},
      {L"upper.INI", kValidSetup, true},
      {L"setup.txt", kValidSetup, false},
      {L"other.ini", "[Identity]\r\nApplicationName=Tarvik2\r\n", false},
      {L"empty.ini", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name));
    WriteFileBytes(temp.Path(c.name), c.bytes);
    EXPECT_EQ(DocumentsFolder::IsSetupFile(temp.Path(c.name)), c.expected);
  }
  EXPECT_FALSE(DocumentsFolder::IsSetupFile(L""));
  EXPECT_FALSE(DocumentsFolder::IsSetupFile(L"upper.INI"));  // relative
  EXPECT_FALSE(DocumentsFolder::IsSetupFile(temp.Path(L"missing.ini")));
  EXPECT_FALSE(DocumentsFolder::IsSetupFile(temp.Path(L"")));  // a folder
}

}  // namespace
