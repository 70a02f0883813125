// The creation of a new project: the first arrangement's name, the steps
// from the options to the first save, and a failed database build.

#include "program/projects/new_project_creation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files/path_utils.h"
#include "core/platform/native_file.h"
#include "engine/settings/interface_settings.h"
#include "model/arrangement/arrangement.h"
#include "model/project/project.h"
#include "model/project/project_settings.h"
#include "tests/program/projects/save_services_recorder.h"
#include "tests/support/model_fixtures.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

// One occurrence is replaced at most, and its capital is kept: "Project X" gives "Arrangement X".
// A lower-case "project" goes first even when a capitalised one stands before it, as in "Project
// of a project", and the article in front of it is not adapted. A name without the word, or an
// empty one, comes back unchanged.
TEST(NewArrangementNameTest, TheFirstProjectWordBecomesArrangement) {
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"My project song", L"My arrangement song"},
      {L"Project X", L"Arrangement X"},
      {L"Song", L"Song"},
      {L"project Project project", L"arrangement Project project"},
      {L"Project of a project", L"Project of a arrangement"},
      {L"", L""},
  };
  for (const auto& [project, arrangement] : cases) EXPECT_EQ(NewArrangementName(project), arrangement) << project;
}

namespace {

// Each service either hands out a field of the fixture or records its call in one. The lambdas
// read the fields when they are called, so a test can still change settings or buildSucceeds after
// the constructor has run, up to its call of CreateNewProject.
class NewProjectCreationTest : public ModelTest {
 protected:
  NewProjectCreationTest() {
    SetProjectRootPath(root.Path(L""));
    project = new Project();
    project->SetName(token, L"My project song");
    ref.SetTarget(token, project);
    midi.midiOutputs.push_back({L"Synth"});
    services.save = saved.services;
    services.settings = [this] { return settings; };
    services.storeSettings = [this](const NewProjectSettings& s) { stored.push_back(s); };
    services.saveSetup = [this] { ++setupSaves; };
    services.deviceSources = [this] {
      NewProjectDeviceSources sources;
      sources.settings = &midi;
      // The flag tells a full build (true) from an update (false); the tests read it back from
      // builds.
      sources.updateDatabase = [this](bool rebuild) {
        builds.push_back(rebuild);
        return buildSucceeds;
      };
      return sources;
    };
    services.show = [this](DatabaseObject* object) { shown.push_back(object); };
    // The set-up above needs the token for its edits. It is given up here, before the test body
    // runs, and the destructor takes it again.
    token.Release();
  }
  // Deleting the project needs the exclusive token that the constructor released. The root path is
  // set outside the fixture, so it is emptied again and does not point later tests at this
  // temporary folder.
  ~NewProjectCreationTest() override {
    token.AcquireExclusive();
    if (ref.Get() != nullptr) project->Delete(token);
    SetProjectRootPath(L"");
  }
  // Only arrangements are listed, so an empty result says nothing about other kinds of children in
  // the project.
  std::vector<std::wstring> ChildNames() {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    std::vector<std::wstring> names;
    for (DatabaseObject* c = project->GetFirstChild(); c != nullptr; c = c->NextSibling())
      if (c->GetType() == ObjectType::Arrangement) names.push_back(c->GetName());
    return names;
  }

  TempFolder root;
  SaveServicesRecorder saved;
  InterfaceSettings midi;
  NewProjectSettings settings;
  NewProjectCreationServices services;
  Project* project = nullptr;
  ObjectRef ref;
  std::vector<NewProjectSettings> stored;
  std::vector<bool> builds;
  std::vector<DatabaseObject*> shown;
  bool buildSucceeds = true;
  int setupSaves = 0;
};

}  // namespace

// The plain route without plug-ins: no database build runs and no changed settings are stored, but
// the setup is saved once.
TEST_F(NewProjectCreationTest, MakesTheArrangementAndSavesIntoAFolderOfItsOwn) {
  settings.plugin = kNewProjectNoPlugins;
  EXPECT_EQ(CreateNewProject(ref, services), NewProjectOutcome::kSaved);
  EXPECT_EQ(setupSaves, 1);
  EXPECT_EQ(ChildNames(), std::vector<std::wstring>{L"My arrangement song"});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->GetName(), L"My arrangement song");
  // The project's name is used twice, for the new folder under the root and for the file in it.
  const std::wstring file = JoinPath(JoinPath(root.Path(L""), L"My project song"), L"My project song.tvk");
  EXPECT_EQ(project->GetFilePath(), file);
  EXPECT_TRUE(FileExists(file));
  // A search that may only match at position 0 is a test for the beginning; what follows the colon
  // is left open.
  EXPECT_EQ(project->GetNote().rfind(L"Project created: ", 0), 0u);
  EXPECT_TRUE(project->IsNoteUnseen());
  EXPECT_TRUE(builds.empty());
  EXPECT_TRUE(stored.empty());
}

// The build comes before anything lasting is done, so its failure leaves no arrangement, no note,
// no file path and no folder on disk.
TEST_F(NewProjectCreationTest, AFailedDatabaseBuildSavesNothing) {
  settings.plugin = kNewProjectBuildPlugins;
  buildSucceeds = false;
  EXPECT_EQ(CreateNewProject(ref, services), NewProjectOutcome::kDatabaseFailed);
  EXPECT_EQ(builds, std::vector<bool>{true});
  EXPECT_TRUE(project->GetFilePath().empty());
  EXPECT_TRUE(ChildNames().empty());
  EXPECT_TRUE(project->GetNote().empty());
  EXPECT_FALSE(FileExists(JoinPath(root.Path(L""), L"My project song")));
}

// An update passes false, and afterwards the settings are stored with loading in place of
// updating, so the next project does not start with another update.
TEST_F(NewProjectCreationTest, AnUpdateIsFollowedByLoadingForTheNextProject) {
  settings.plugin = kNewProjectUpdatePlugins;
  settings.arrangement = kNewProjectNoArrangement;
  EXPECT_EQ(CreateNewProject(ref, services), NewProjectOutcome::kSaved);
  EXPECT_EQ(builds, std::vector<bool>{false});
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].plugin, kNewProjectLoadPlugins);
  EXPECT_TRUE(ChildNames().empty());
  EXPECT_TRUE(shown.empty());
}

// The chosen path is also in the list from projectTemplates. The loader here only records the
// path, so the missing arrangement shows that the usual creation step was skipped; the note is
// still written.
TEST_F(NewProjectCreationTest, ATemplateIsLoadedInsteadOfTheDevicesAndTheArrangement) {
  settings.stereo = false;
  settings.templateFile = L"C:\\Templates\\Band.tvk";
  services.projectTemplates = [] { return std::vector<std::wstring>{L"C:\\Templates\\Band.tvk"}; };
  std::vector<std::wstring> loaded;
  services.loadTemplate = [&](LockToken&, Project&, const std::wstring& path) { loaded.push_back(path); };
  EXPECT_EQ(CreateNewProject(ref, services), NewProjectOutcome::kSaved);
  EXPECT_EQ(loaded, std::vector<std::wstring>{L"C:\\Templates\\Band.tvk"});
  EXPECT_TRUE(ChildNames().empty());
  EXPECT_TRUE(builds.empty());
  EXPECT_EQ(project->GetNote().rfind(L"Project created: ", 0), 0u);
}

// The arrangement already exists when the dialog is asked about it. Answering false takes it out
// again, but the outcome stays kSaved and the project keeps its file path.
TEST_F(NewProjectCreationTest, ACancelledArrangementDialogKeepsTheSave) {
  settings.plugin = kNewProjectNoPlugins;
  settings.arrangement = kNewProjectArrangementDialog;
  int asked = 0;
  services.arrangementDialog = [&](const ObjectRef&, const ObjectRef& arrangement) {
    ++asked;
    EXPECT_NE(arrangement.Get(), nullptr);
    return false;
  };
  EXPECT_EQ(CreateNewProject(ref, services), NewProjectOutcome::kSaved);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(ChildNames().empty());
  EXPECT_FALSE(project->GetFilePath().empty());
}
