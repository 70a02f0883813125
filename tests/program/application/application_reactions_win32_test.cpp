// The application's reactions, caches and lists once it has started in a
// prefix of the test's own: the caches in the projects folder, the spill
// folder, the favourite folders kept across a run, the shell drag kinds and
// the transport request reaction on the instance library's signal.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "program/application/program_preferences_dialog.h"
#include "app/reactions/cache_places.h"
#include "core/signals/signal_queue.h"
#include "devices/hosting/instances/instance_library.h"
#include "engine/transport/transport_controller.h"
#include "model/project/project_settings.h"
#include "gui/views/drag_helper.h"
#include "gui/windows/drag_image.h"
#include "samples/sample_block_cache.h"
#include "storage/databases/waveform_cache.h"
#include "storage/imagecache/project_image_cache.h"
#include "tests/program/application/application_fixture_win32.h"
#include "tests/storage/databases/sqlite_shell.h"
#include "tests/support/model_fixtures.h"

namespace {

using tarvik_test::ApplicationLifecycleTest;

class ApplicationReactionsTest : public ApplicationLifecycleTest {};

// SetCachePath accepts either path here. The choice is made in ApplyCacheFolder, which leaves the
// cache where it was when the folder does not exist.
TEST_F(ApplicationReactionsTest, CachesLiveInTheProjectsFolderAndOnlyAUsableCacheFolderIsTaken) {
  PrepareDocuments({});
  auto application = MakeApplication();
  ASSERT_TRUE(application->Init());
  const std::wstring projects = application->Folders().Path(FolderPath::kProjectRoot);
  ASSERT_FALSE(projects.empty());
  const std::string tables = "SELECT name FROM sqlite_master WHERE type='table';";
  // The query lists the tables of the database file, and the search looks for the first table of
  // the cache's schema. A missing file or table gives npos.
  EXPECT_NE(tarvik_test::SqliteShell(JoinPath(projects, kProjectImageCacheName), tables)
                .find(ProjectImageCache::Schema().front().name),
            std::string::npos);
  EXPECT_NE(tarvik_test::SqliteShell(JoinPath(projects, kWaveformImageCacheName), tables)
                .find(WaveformCache::Schema().front().name),
            std::string::npos);

  SampleBlockCache& cache = *application->GetSampleBlockCache();
  const std::wstring before = cache.CacheFolder();
  // Only the stored path changes at this point, so the folder compared below shows what
  // ApplyCacheFolder did with a path that leads nowhere.
  ASSERT_TRUE(application->Folders().SetCachePath(JoinPath(projects, L"no such folder")));
  application->ApplyCacheFolder();
  EXPECT_EQ(cache.CacheFolder(), before);
  // The projects folder exists, so the same two calls now move the cache.
  ASSERT_TRUE(application->Folders().SetCachePath(projects));
  application->ApplyCacheFolder();
  EXPECT_EQ(cache.CacheFolder(), projects);
  application->Exit();
}

// The Preferences dialog's apply: a new projects root folder is where the
// next new project goes, without a restart, and the cache folder moves too.
TEST_F(ApplicationReactionsTest, APreferencesApplyTakesTheChangedFoldersAtOnce) {
  PrepareDocuments({});
  auto application = MakeApplication();
  ASSERT_TRUE(application->Init());
  const std::wstring projects = application->Folders().Path(FolderPath::kProjectRoot);
  ASSERT_EQ(ProjectRootPath(), projects);
  const std::wstring moved = JoinPath(projects, L"Moved");
  // The folder has to exist before the apply, since a cache folder that does not exist is not
  // taken.
  ASSERT_TRUE(CreateDirectoryW(moved.c_str(), nullptr));
  PreferencesPlan plan;
  // The plan starts from the preferences in force, so the two folders set below are all that
  // differs and the apply changes nothing else.
  plan.values = CurrentProgramPreferences(*application);
  plan.values.projectRoot = moved;
  plan.values.cachePath = moved;
  ApplyProgramPreferences(*application, plan);
  EXPECT_EQ(ProjectRootPath(), moved);
  EXPECT_EQ(application->GetSampleBlockCache()->CacheFolder(), moved);
  application->Exit();
}

TEST_F(ApplicationReactionsTest, FavouriteFoldersAreAnnouncedOnChangeAndKeptAcrossARun) {
  PrepareDocuments({});
  {
    auto application = MakeApplication();
    ASSERT_TRUE(application->Init());
    // The probe is declared after the application and so is destroyed before it, while the signal
    // it listens to still exists.
    tarvik_test::SignalProbe changed(application->FavoriteFoldersChanged);
    application->InsertFavoriteFolder(L"C:\\Loops", 0);
    // Inserting at 0 again puts Drums before Loops, the order the second run must read back.
    application->InsertFavoriteFolder(L"C:\\Drums", 0);
    // Index 9 lies past the two entries, so the folder is appended as the third: Drums, Loops,
    // Keys. This counts as a change and is announced.
    application->SetFavoriteFolder(9, L"C:\\Keys");
    EXPECT_EQ(changed.count, 3);
    // With three entries there is no index 7. Nothing is removed, and the count stays at 3 because
    // an ignored call is not announced.
    application->RemoveFavoriteFolder(7);
    EXPECT_EQ(changed.count, 3);
    EXPECT_TRUE(application->QueryClose(0));
    application->Exit();
  }
  // The block above has destroyed the first application, so this list can only come from what that
  // run stored.
  auto application = MakeApplication();
  ASSERT_TRUE(application->Init());
  EXPECT_EQ(application->FavoriteFolders().Paths(), (std::vector<std::wstring>{L"C:\\Drums", L"C:\\Loops", L"C:\\Keys"}));
  application->Exit();
}

TEST_F(ApplicationReactionsTest, ShellDragsAndTransportRequestsReachTheirReactions) {
  PrepareDocuments({});
  auto application = MakeApplication();
  ASSERT_TRUE(application->Init());
  // A cancel with no drag under way must do no harm, and the file calls that follow start from an
  // empty list.
  application->OnDropCancelled(3);
  EXPECT_EQ(application->OnDragFiles(0, L"C:\\x\\a.mid"), kDraggedMidiFile);
  // The upper-case extension shows that the kind is found without regard to case.
  EXPECT_EQ(application->OnDragFiles(1, L"C:\\x\\b.AIFF"), kDraggedSoundFile);
  EXPECT_EQ(application->OnDragFiles(2, L"C:\\x\\readme.txt"), kDraggedOther);
  // The kinds are kept in the order of the calls, one for each file, with -1 for the text file
  // that is neither MIDI nor sound.
  EXPECT_EQ(application->ShellDrag().FileKinds(), (std::vector<std::int32_t>{2, 4, -1}));
  // The files' drag starts at once, without a source window, copying or
  // linking only.
  DragImage* drag = CurrentDragImage();
  ASSERT_NE(drag, nullptr);
  // All three effects are offered, but move is masked out, so a drop target cannot take the files
  // away from their folder.
  application->OnDragState(kDragMove | kDragCopy | kDragLink);
  EXPECT_TRUE(drag->active);
  EXPECT_EQ(drag->allowedEffects, kDragCopy | kDragLink);
  EXPECT_LT(drag->startPoint.x, 0);
  EXPECT_EQ(drag->captureWindow, nullptr);
  drag->Cancel(nullptr);
  // Cancelling the drag image comes first; this call then empties the file list.
  application->OnDropCancelled(0);
  EXPECT_TRUE(application->ShellDrag().Files().empty());

  // The reaction takes the request even with nothing to play.
  TransportRequest play;
  play.bits = transport_request::kPlay | transport_request::kReposition;
  play.position = std::numeric_limits<double>::quiet_NaN();
  // Posting only stores the request and queues the signal. The reaction runs inside DeliverPending
  // and takes the request, so taking it again gives no bits; without the reaction, the play and
  // reposition bits would still be there.
  application->GetInstanceLibrary()->PostTransportRequest(play);
  SignalQueue::DeliverPending();
  EXPECT_EQ(application->GetInstanceLibrary()->TakeTransportRequest().bits, 0u);
  application->Exit();
}

TEST_F(ApplicationReactionsTest, TheSettersOfSharedSettingsStoreAndAnnounce) {
  // The setup starts with the link off, so both the setter's effect and the saved value differ
  // from what was loaded.
  PrepareDocuments({{"LinkEditAndPlayCursor", "0"}});
  auto application = MakeApplication();
  ASSERT_TRUE(application->Init());
  ASSERT_NE(application->Transport(), nullptr);
  EXPECT_FALSE(application->Transport()->link);
  application->SetLinkEditAndPlayCursor(true);
  EXPECT_TRUE(application->Transport()->link);

  tarvik_test::SignalProbe changed(application->NewProjectSettingsChanged);
  NewProjectSettings wanted;
  wanted.stereo = false;
  wanted.surround = true;
  wanted.templateFile = L"C:\\T\\Band.tvk";
  wanted.plugin = kNewProjectNoPlugins;
  wanted.arrangement = kNewProjectArrangementDialog;
  application->SetNewProjectSettings(wanted);
  EXPECT_EQ(application->NewProject(), wanted);
  // The setter is handed the record it is about to overwrite and must leave it intact. Equal
  // settings are announced too, which makes the count 2.
  application->SetNewProjectSettings(application->NewProject());  // its own record
  EXPECT_EQ(application->NewProject(), wanted);
  EXPECT_EQ(changed.count, 2);

  EXPECT_TRUE(application->QueryClose(0));
  application->Exit();
  // The file is read only after the exit, when the "1" must have replaced the "0" prepared above.
  IniFile saved(SetupFile());
  EXPECT_EQ(saved.GetValue("Settings", "LinkEditAndPlayCursor"), "1");
}

}  // namespace
