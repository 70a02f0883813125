// Templates: a project template gives a new project what it lacks and its
// objects; a track template is reported only when it cannot be read.

#include <gtest/gtest.h>

#include <vector>

#include "app/filework/template_import.h"
#include "core/files/path_utils.h"
#include "model/arrangement/arrangement.h"
#include "model/objects/folder.h"
#include "storage/projectfile/project_save.h"
#include "tests/app/filework/filework_fixtures.h"

using namespace tarvik_test;

namespace {

// Saves small template projects to real files and imports them, with the copying of objects, the
// plugin search and the failure report replaced by functions that record their calls. Reading the
// template and taking over its note and picture are thus the real code, while the copied objects
// show up as names in a list. The failure report is joined without filling in its text, so the
// placeholder stays visible in the expected strings.
class TemplateImportTest : public FileWorkTest {
 protected:
  TemplateImportTest() {
    services.copyTree = [this](LockToken&, DatabaseObject& source, DatabaseObject& target) {
      copied.push_back(source.GetFirstChild() != nullptr ? source.GetFirstChild()->GetName() : L"");
      // The project is looked up at the time of the call, so this check still holds after a test
      // has swapped in another project.
      EXPECT_EQ(&target, project.get());
    };
    services.files.searchMissingPluginFiles = [this](LockToken&, DatabaseObject&) { ++searches; };
    services.files.reportFileFailure = [this](std::wstring_view prefix, const std::wstring& path, FileStatus status) {
      reports.push_back(std::wstring(prefix) + L" " + GetFileNamePart(path) + L" " + std::to_wstring(status));
    };
  }

  // The source project is gone when this returns. What remains is the file, so an import has to
  // read everything from there.
  std::wstring SaveTemplate(const wchar_t* name, const wchar_t* note, const wchar_t* picture) {
    Owned<Project> source(new Project);
    source->SetNote(token, note);
    source->SetWindowImage(token, picture);
    auto* child = new Folder;
    child->AttachChild(token, *source, nullptr);
    child->SetName(token, L"From template");
    const std::wstring path = folder.Path(name);
    EXPECT_EQ(SaveProjectFile(token, *source, path), kFileOk);
    return path;
  }

  TemplateServices services;
  std::vector<std::wstring> copied, reports;
  int searches = 0;
};

TEST_F(TemplateImportTest, ANewProjectTakesOnlyWhatItLacksAndTheTemplatesObjects) {
  const std::wstring path = SaveTemplate(L"Band.tvk", L"Template note", L"C:\\pictures\\band.png");
  ImportTemplateProject(token, *project, path, services);
  EXPECT_EQ(project->GetNote(), L"Template note");
  EXPECT_EQ(project->GetWindowImagePath(), L"C:\\pictures\\band.png");
  EXPECT_EQ(copied, std::vector<std::wstring>{L"From template"});
  EXPECT_EQ(searches, 0);

  Owned<Project> own(new Project);
  own->SetNote(token, L"Own note");
  own->SetWindowImage(token, L"C:\\own.png");
  // From here on the fixture's project is the one that already has a note and a picture, and
  // neither may be overwritten.
  project.swap(own);
  services.pluginAutoSearch = true;
  ImportTemplateProject(token, *project, path, services);
  EXPECT_EQ(project->GetNote(), L"Own note");
  EXPECT_EQ(project->GetWindowImagePath(), L"C:\\own.png");
  EXPECT_EQ(searches, 1);

  ImportTemplateProject(token, *project, folder.Path(L"missing.tvk"), services);
  ImportTemplateProject(token, *project, Write(L"take.wav", TinyWave()), services);
  // Still the two copies from the good template: a missing file and a sound file are passed over
  // without a copy or a report.
  EXPECT_EQ(copied.size(), 2u);
  EXPECT_TRUE(reports.empty());
}

TEST_F(TemplateImportTest, OnlyATrackTemplateThatCannotBeReadIsReported) {
  auto* arrangement = new Arrangement(token);
  arrangement->AttachChild(token, *project, nullptr);
  const auto insert = [&](const std::wstring& path) {
    return InsertTemplateFile(token, *arrangement, nullptr, path, TemplateMode::Track, false, services);
  };
  EXPECT_FALSE(insert(L""));
  EXPECT_FALSE(insert(folder.Path(L"missing.tvk")));
  EXPECT_FALSE(insert(Write(L"take.wav", TinyWave())));
  EXPECT_TRUE(reports.empty());

  const std::string saved = ReadFileBytes(SaveTemplate(L"Newer.tvk", L"", L""));
  std::string newer = saved;
  // Pins the header layout before a byte is patched by position. If the layout changed, the test
  // would stop here and not damage some other field.
  ASSERT_EQ(newer.substr(12, 4), "base");
  newer[22] = char(200);  // a format version far beyond this program's
  EXPECT_FALSE(insert(Write(L"Newer.tvk", newer)));
  // Cut off after 30 bytes, the file still starts like a project but cannot be read to its end.
  EXPECT_FALSE(insert(Write(L"Broken.tvk", saved.substr(0, 30))));
  EXPECT_EQ(reports, (std::vector<std::wstring>{L"Could not open file '{}'. Newer.tvk -897",
                                                L"Could not open file '{}'. Broken.tvk -988"}));
}

}  // namespace
