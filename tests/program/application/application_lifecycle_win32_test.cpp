// The application object as the entry point drives it, in this test's own
// Wine prefix on a virtual display: start-up into a documents folder of the
// test's own, the first-run question, the switches start-up reads, the debug
// log, the close request and the shutdown of a partly started application.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "program/application/application.h"
#include "program/application/main_window.h"
#include "program/application/window_types.h"
#include "app/guide/guide_window.h"
#include "core/signals/signal_queue.h"
#include "devices/rewire/rewire_host.h"
#include "program/application/first_run_dialog.h"
#include "app/openprojects/delete_project.h"
#include "app/openprojects/open_project_file.h"
#include "app/documents/documents_folder.h"
#include "app/platform/platform.h"
#include "app/setup/default_setup_file.h"
#include "app/setup/default_setup_text.h"
#include "core/files/path_utils.h"
#include "core/setup/ini_file.h"
#include "core/setup/setup_value_forms.h"
#include "core/signals/signal_queue.h"
#include "core/system/crash_dump.h"
#include "core/text/utf8.h"
#include "model/project/project.h"
#include "storage/projectfile/project_save.h"
#include "engine/playback/playback_engine.h"
#include "gui/views/list_metrics.h"
#include "gui/views/object_list_view.h"
#include "gui/windows/drag_image.h"
#include "gui/windows/window_base.h"
#include "gui/windows/window_class_record.h"
#include "gui/windows/window_manager.h"
#include "model/objects/model_settings.h"
#include "tests/program/application/application_fixture_win32.h"
#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace {

using tarvik_test::ApplicationLifecycleTest;
using tarvik_test::ReadFileBytes;

// What every setup file the program writes holds at least: less is a file
// cut short, which start-up replaces.
constexpr char kLeastSetupText[] = "[Identity]\r\nApplicationName=Tarvik\r\n[Settings]\r\nWindowCount=0\r\n";

// Reads the section names off the entries; the set folds a section's many keys into one name, so
// two files can be compared by their sections whatever the values in them.
std::set<std::string> SetupSectionsOf(IniFile& setup) {
  std::set<std::string> sections;
  for (const IniFile::KeyValue& entry : setup.AllEntries()) sections.insert(entry.section);
  return sections;
}

// PrepareDocuments is left out here: the absent documents folder is what makes Init ask. The
// clicker is started first because Init returns only after the question has been answered.
TEST_F(ApplicationLifecycleTest, TheFirstRunQuestionIsExactAndExitTarvikEndsTheStart) {
  EXPECT_EQ(kFirstRunCaption, L"Morbrix Tarvik Documents Folder");
  EXPECT_EQ(kFirstRunText,
            L"The Tarvik documents folder was not found so this may be the first time you run Tarvik on this PC."
            L"\n\nTarvik will create the 'Morbrix Tarvik' subfolder in your main Documents folder.\nThis folder "
            L"will contain Tarvik setup files and will be set as the default folder for your projects.");
  auto application = MakeApplication();
  // Starts as true, so the false expected below can only be what Init returned.
  bool started = true;
  {
    tarvik_test::DialogClicker clicker(L"Morbrix Tarvik Documents Folder", L"Exit Tarvik");
    started = application->Init();
    ASSERT_TRUE(clicker.Found());
    EXPECT_EQ(clicker.Buttons(),
              (std::vector<std::wstring>{L"Create 'Morbrix Tarvik' documents folder", L"Exit Tarvik"}));
  }
  EXPECT_FALSE(started);
  EXPECT_FALSE(FileExists(DocumentsFolder()));
  // The shutdown copes with what little was started, and logs nothing.
  application->Exit();
  EXPECT_EQ(application->GetPlaybackEngine(), nullptr);
  // The object publishes itself in TheApplication() before any Init, so the pointer is checked
  // after its destruction and not just after Exit.
  application.reset();
  EXPECT_EQ(TheApplication(), nullptr);
}

TEST_F(ApplicationLifecycleTest, AFirstStartAndASaveKeepEverySectionOfTheDefaultSetup) {
  auto application = MakeApplication();
  {
    tarvik_test::DialogClicker clicker(L"Morbrix Tarvik Documents Folder", L"Create 'Morbrix Tarvik' documents folder");
    ASSERT_TRUE(application->Init());
    EXPECT_TRUE(clicker.Found());
  }
  EXPECT_EQ(application->DocumentsPath(), DocumentsFolder());
  EXPECT_EQ(application->SetupPath(), DocumentsFolder());
  EXPECT_EQ(application->PluginScanLogPath(), JoinPath(DocumentsFolder(), L"PluginScanLog_x64.txt"));
  ASSERT_TRUE(FileExists(SetupFile()));
  // The expected sections come from a second default file written in a folder of its own, so the
  // test holds no list that must follow changes to the default text.
  tarvik_test::TempFolder reference;
  ASSERT_TRUE(WriteDefaultSetupText(reference.Path(L"Tarvik.ini")));
  IniFile defaults(reference.Path(L"Tarvik.ini"));

  EXPECT_TRUE(application->QueryClose(0));
  application->Exit();
  // Opened after both QueryClose, which saves the setup, and Exit, so the comparison sees the file
  // in its final state.
  IniFile saved(SetupFile());
  std::set<std::string> missing;
  for (const std::string& section : SetupSectionsOf(defaults))
    if (!SetupSectionsOf(saved).contains(section)) missing.insert(section);
  // The message reads the set's first element, which is sound because the streamed part is
  // evaluated only on failure, when the set is not empty.
  EXPECT_TRUE(missing.empty()) << "first missing: " << *missing.begin();
  EXPECT_TRUE(saved.GetValue("Identity", "ApplicationVersion").has_value());
}

// A setup file of version 2.15 with one arrangement profile: the start-up
// upgrades the profile and the save writes it with its new regions.
TEST_F(ApplicationLifecycleTest, AnOldSetupFileComesOutWithItsEditorProfileUpgraded) {
  // Used for the folder and the file's place; the setup text it writes is replaced further down.
  PrepareDocuments({});
  std::string text(DefaultSetupText());
  // Moves the default text's own first profile out of the way: [Editor1] becomes [Former1] and
  // [Editor1Region2] becomes [Former1Region2]. The second pattern has no closing bracket, so it
  // takes in every region number. Both prefixes are seven characters long, and a renamed heading
  // no longer matches, so searching on from the same position ends the loop.
  for (const std::string& head : {std::string("[Editor1]"), std::string("[Editor1Region")})
    for (auto at = text.find(head); at != std::string::npos; at = text.find(head, at))
      text.replace(at, 7, "[Former");
  // The old profile has five regions: Toolbar, TimeRuler, Scrollbar, Space and Tracks. Values such
  // as ShowLoop=1 and TrackSpace=3 are there to be followed to their new places after the upgrade.
  text +=
      "[Editor1]\r\nName=Old Tracks\r\nRegionCount=5\r\n[Editor1Region1]\r\nRegionType=Toolbar\r\nHeight=0\r\n"
      "ElementCount=1\r\nElement1=Undo\r\n[Editor1Region2]\r\nRegionType=TimeRuler\r\nHeight=0\r\nShowLoop=1\r\n"
      "[Editor1Region3]\r\nRegionType=Scrollbar\r\nHeight=17\r\nShowZoomFull=0\r\n[Editor1Region4]\r\nRegionType=Space\r\n"
      "Height=1\r\n[Editor1Region5]\r\nRegionType=Tracks\r\nTrackSpace=3\r\n";
  tarvik_test::WriteFileBytes(SetupFile(), text);
  {
    // These two values go in after the raw text, since writing the bytes replaces the whole file.
    // The old version number calls for the upgrade, and a count of 1 matches the one profile added
    // above. The block ends this IniFile before the application opens the same file.
    IniFile setup(SetupFile());
    setup.SetValue("Identity", "ApplicationVersion", "2.15.0");
    setup.SetValue("Settings", "EditorCount", "1");
  }
  auto application = MakeApplication();
  ASSERT_TRUE(application->Init());
  EXPECT_TRUE(application->QueryClose(0));
  application->Exit();
  IniFile saved(SetupFile());
  EXPECT_EQ(saved.GetValue("Editor1", "Name"), "Old Tracks");
  EXPECT_EQ(saved.GetValue("Editor1", "RegionCount"), "8");
  std::vector<std::string> kinds;
  // A region without a type is recorded as "-", so a failed comparison shows which place is empty.
  for (int i = 1; i <= 8; ++i)
    kinds.push_back(saved.GetValue("Editor1Region" + std::to_string(i), "RegionType").value_or("-"));
  // Five regions become eight. The TimeRuler moves from place 2 to 4 and Tracks from 5 to 7, the
  // Scrollbar is gone, and a Navigator, a second Toolbar and an EmbeddedEditor are new.
  EXPECT_EQ(kinds, (std::vector<std::string>{"Toolbar", "Navigator", "Space", "TimeRuler", "Space", "Toolbar",
                                             "Tracks", "EmbeddedEditor"}));
  // The Navigator did not exist in the old file, so its heights come from the upgrade itself.
  EXPECT_EQ(saved.GetValue("Editor1Region2", "MinHeight"), "14");
  EXPECT_EQ(saved.GetValue("Editor1Region2", "LastHeight"), "70");
  EXPECT_EQ(saved.GetValue("Editor1Region3", "Fill"), "Bump");
  // Settings travel with their region: ShowLoop was written under region 2 and TrackSpace, checked
  // below, under region 5.
  EXPECT_EQ(saved.GetValue("Editor1Region4", "ShowLoop"), "1");
  EXPECT_EQ(saved.GetValue("Editor1Region5", "Fill"), "Recess");
  EXPECT_EQ(saved.GetValue("Editor1Region6", "Element11"), "TrackTagBar");
  EXPECT_EQ(saved.GetValue("Editor1Region7", "TrackSpace"), "3");
  EXPECT_EQ(saved.GetValue("Editor1Region8", "LastHeight"), "260");
  // Written over: no key of the scroll bar that stood in the third place.
  EXPECT_FALSE(saved.GetValue("Editor1Region3", "ShowZoomFull").has_value());
  EXPECT_NE(saved.GetValue("Identity", "ApplicationVersion"), "2.15.0");
}

TEST_F(ApplicationLifecycleTest, TheDebugLogShowsTheStartAndTheExit) {
  PrepareDocuments({{"DebugLog", "1"}});
  auto application = MakeApplication();
  ASSERT_TRUE(application->Init());
  const std::wstring log = JoinPath(DocumentsFolder(), L"TarvikDebugLog.txt");
  application->Exit();
  application.reset();  // the log is the application's until then
  const std::string text = ReadFileBytes(log);
  // These three bytes are the UTF-8 byte order mark, which has to stand before the first log line.
  EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(text.find(" - Tarvik Start"), std::string::npos);
  // Searches from the end, so the exit line found is the last one even if the text occurs more
  // than once.
  const std::size_t exitLine = text.rfind(" - Tarvik Exit");
  ASSERT_NE(exitLine, std::string::npos);
  EXPECT_LT(text.find(" - Tarvik Start"), exitLine);
  // The searched text " - Tarvik Exit" is 14 characters long, so the check begins right behind it
  // and accepts nothing but line ends.
  EXPECT_EQ(text.find_first_not_of("\r\n", exitLine + 14), std::string::npos);  // the last line
}

TEST_F(ApplicationLifecycleTest, TheHelpTypeMakesTheGuideWindowThatFollowsTheHoveredWidget) {
  const std::wstring guide = root_.Path(L"guide.md");
  {
    std::FILE* file = _wfopen(guide.c_str(), L"wb");
    ASSERT_NE(file, nullptr);
    // Two pages, each with its key in the heading's link. The page for help.lock is the one
    // expected when the mouse is over the lock button; the other is there to be passed over.
    std::fputs("## [](#app.helptab) Help\n\nThe help window.\n\n## [](#help.lock) Lock Content\n\nKeeps the page.\n", file);
    std::fclose(file);
  }
  // The list holds bare pointers. The converted path is a temporary that lives until the end of
  // this statement, which covers the whole call.
  PrepareDocuments({{"GuideFile", ToUtf8(guide).c_str()}});
  auto application = MakeApplication();
  ASSERT_TRUE(application->Init());
  {
    // Create hands over a bare pointer that the test must release; the unique_ptr does so at the
    // end of this block, before Exit shuts the application down.
    std::unique_ptr<WindowBase> made(application->GetWindowType(Application::kHelpType)->Create());
    auto* window = dynamic_cast<GuideWindow*>(made.get());
    ASSERT_NE(window, nullptr);
    wchar_t title[32] = {};
    GetWindowTextW(static_cast<HWND>(window->Hwnd()), title, 32);
    EXPECT_STREQ(title, L"Help");
    window->Show();
    GuideView& view = window->View();
    EXPECT_EQ(view.Header().RectRef().height, application->Metrics().HeaderHeight);
    // Hovering is set directly, without a real mouse. The guide view is read only after the
    // pending signals have been delivered, because that is when the page has changed.
    Widget::SetHovered(&view.LockButton());
    SignalQueue::DeliverPending();
    ASSERT_FALSE(view.Markdown().Elements().empty());
    EXPECT_EQ(view.Markdown().Elements()[0].text, L"Lock Content");
    // Cleared while the button still exists, as the window that holds it is destroyed at the end
    // of this block.
    Widget::SetHovered(nullptr);
  }
  application->Exit();
}

TEST_F(ApplicationLifecycleTest, OnlyReWireOtherThanOneSkipsTheReWireHost) {
  struct Case {
    const char* value;  // null: no key
    bool wanted;
  };
  // A missing key counts as wanted, and a present one has to be exactly "1": "yes" turns the host
  // off just as "0" does.
  const Case cases[] = {{nullptr, true}, {"1", true}, {"0", false}, {"yes", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value != nullptr ? c.value : "(absent)");
    PrepareDocuments({});
    if (c.value != nullptr) {
      IniFile setup(SetupFile());
      setup.SetValue("Settings", "ReWire", c.value);
    } else {
      IniFile setup(SetupFile());
      // Makes sure the default text does name the key, otherwise taking it out would test nothing.
      ASSERT_TRUE(setup.GetValue("Settings", "ReWire").has_value());
      // The default text names it: take it out again.
      tarvik_test::WriteFileBytes(SetupFile(), kLeastSetupText);
    }
    auto application = MakeApplication();
    ASSERT_TRUE(application->Init());
    EXPECT_EQ(application->ReWireHostWanted(), c.wanted);
    EXPECT_EQ(application->GetReWireHost() != nullptr, c.wanted);
    // Holds in both kinds of round: the same host when it is wanted, null on both sides when it is
    // not.
    EXPECT_EQ(ReWireHost::Current(), application->GetReWireHost());
    application->Exit();
    // Exit has to withdraw the host, since the next round starts another application in the same
    // process.
    EXPECT_EQ(ReWireHost::Current(), nullptr);
  }
}

TEST_F(ApplicationLifecycleTest, CloseSavesTheSetupFirstAndStartUpInstallsTheDumpPath) {
  PrepareDocuments({});
  // Starts from the least setup plus one colour entry, so that what the save adds can be told from
  // what was there before.
  tarvik_test::WriteFileBytes(SetupFile(), std::string(kLeastSetupText) + "[Colors]\r\nColorPlay=0000FF40\r\n");
  auto application = MakeApplication();
  ASSERT_TRUE(application->Init());
  EXPECT_EQ(CrashDumpPath(), MakeCrashDumpPath(DocumentsFolder(), application->Version().productName,
                                               application->Version().productVersion));
  EXPECT_NE(CrashDumpPath().find(L"_crash.dmp"), std::wstring::npos);
  ASSERT_NE(application->GetPlaybackEngine(), nullptr);
  // The engine runs on a thread of its own, which may not have started when Init returns, so the
  // state is polled with a time limit.
  EXPECT_TRUE(tarvik_test::WaitUntil([&] { return application->GetPlaybackEngine()->IsRunning(); }, 5000));

  EXPECT_TRUE(application->QueryClose(0));
  {
    // Read between QueryClose and Exit: this shows that the close request itself saves, without
    // help from the shutdown.
    IniFile saved(SetupFile());
    EXPECT_EQ(saved.GetValue("Identity", "ApplicationName"), "Tarvik");
    // The file written above has neither of these keys, so finding either one proves that the save
    // wrote settings of its own.
    EXPECT_TRUE(saved.GetValue("Settings", "EditorCount").has_value() ||
                saved.GetValue("Settings", "PluginKnobMode").has_value());
    EXPECT_EQ(saved.GetValue("Colors", "ColorPlay"), "0000FF40");  // kept though nothing here owns it
  }
  application->Exit();
  EXPECT_FALSE(application->GetPlaybackEngine() != nullptr);
}

TEST_F(ApplicationLifecycleTest, HidingTheMainWindowStopsTheEngineThread) {
  PrepareDocuments({});
  tarvik_test::WriteFileBytes(SetupFile(), kLeastSetupText);
  auto application = MakeApplication();
  ASSERT_TRUE(application->Init());
  // The pointer is the application's and is used only up to Exit, after which the application no
  // longer has an engine.
  PlaybackEngine* engine = application->GetPlaybackEngine();
  ASSERT_NE(engine, nullptr);
  ASSERT_TRUE(tarvik_test::WaitUntil([&] { return engine->IsRunning(); }, 5000));
  ASSERT_NE(application->GetMainWindow(), nullptr);
  application->GetMainWindow()->Show();
  // Showing the window must leave the engine running, so that the stop seen next can be put down
  // to hiding it.
  EXPECT_TRUE(engine->IsRunning());

  application->GetMainWindow()->Hide();
  // Checked at once and without waiting: Hide has to return only after the engine has stopped.
  EXPECT_FALSE(engine->IsRunning());
  application->Exit();
}

TEST_F(ApplicationLifecycleTest, TheUndoLimitComesFromTheSetupFileAndGoesBackToIt) {
  struct LimitCase {
    const char* setupValue;  // null: the key is missing
    bool defaultText;
    int levels;
  };
  const LimitCase cases[] = {
      {nullptr, true, 30},     // the first run's setup file
      {nullptr, false, 10},    // no value: start-up's own
      {"-3", true, kDefaultSeqUndoLevels},  // a negative one: the default
      {"12 steps", true, 12},  // read as a number is scanned
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.setupValue ? c.setupValue : (c.defaultText ? "default text" : "missing"));
    if (c.setupValue)
      PrepareDocuments({{"SeqUndoLevels", c.setupValue}});
    else
      PrepareDocuments({});
    // Replaces the prepared file by the least setup text, which has no SeqUndoLevels key.
    if (!c.defaultText) tarvik_test::WriteFileBytes(SetupFile(), kLeastSetupText);
    // No case expects 77, so a start-up that leaves the limit untouched fails in every round.
    SetSeqUndoLevels(77);
    auto application = MakeApplication();
    ASSERT_TRUE(application->Init());
    EXPECT_EQ(SeqUndoLevels(), c.levels);
    EXPECT_TRUE(application->QueryClose(0));
    application->Exit();
    application.reset();
    IniFile saved(SetupFile());
    // The save writes the limit in force and not the text that was read: "12 steps" comes back as
    // "12", and "-3" as the default number.
    EXPECT_EQ(saved.GetValue("Settings", "SeqUndoLevels"), std::to_string(c.levels));
  }
  // The limit belongs to the whole process, so it is put back for the tests that run after this
  // one.
  SetSeqUndoLevels(kDefaultSeqUndoLevels);
}

// Gives the WindowBase constructor a type to refer to. Create returns null because the test builds
// its window directly.
class ListWindowType : public WindowClassRecord {
 public:
  ListWindowType() : WindowClassRecord("TarvikTestLists", 0, false) {}
  WindowBase* Create() override { return nullptr; }
};

TEST_F(ApplicationLifecycleTest, AButtonSizeChangeGivesTheShownListsTheNewRowHeight) {
  auto application = MakeApplication();
  // The order of these three objects matters: the type outlives the window that points to it, and
  // the list is destroyed before the window, which is why the root widget is taken out again
  // below.
  ListWindowType type;
  WindowBase window(&type, 0, 0);
  ObjectListView list;
  list.SetRect({0, 0, 200, 100});
  window.SetRootWidget(&list);
  list.SetShown(true);
  // Works without Init: the metrics are already there in an application that was only constructed.
  // The list is checked after the pending signals are delivered, as it learns of the change
  // through them.
  application->SetButtonSize(40);
  SignalQueue::DeliverPending();
  // 18 x the font scale factor of 40 pixels, less 2; the margin 5 x 40 / 18.
  EXPECT_EQ(ProgramListMetrics(), (ListMetrics{38, 11}));
  EXPECT_EQ(application->Metrics().TextHeight, 38);
  EXPECT_EQ(list.RowHeight(), 38);
  EXPECT_EQ(list.marginMetric, 11);
  window.SetRootWidget(nullptr);
  application.reset();
  // Destroying the application puts the program-wide metrics back to their defaults, so later
  // tests do not inherit the size of 40.
  EXPECT_EQ(ProgramListMetrics(), ListMetrics{});
}

TEST_F(ApplicationLifecycleTest, StartUpPublishesTheControlImageCacheAndExitDeletesIt) {
  PrepareDocuments({});
  auto application = MakeApplication();
  ASSERT_TRUE(application->Init());
  ControlImageCache* cache = application->GetControlImageCache();
  ASSERT_NE(cache, nullptr);
  KnobImageCache* images = &cache->Images();
  // The program-wide accessor and the application must refer to the same cache object, so the
  // addresses are compared.
  EXPECT_EQ(&ProgramKnobCache(), images);
  const ColorSetup& colors = application->Colors();
  // The three keys differ only in their last field, 0 to 2, which is enough to make three separate
  // images.
  for (int value = 0; value < 3; ++value) ProgramKnobCache().Get({7, 0x00203040, 10, 0, value}, colors);
  EXPECT_EQ(images->Count(), 3);
  // A change of appearance makes the stored images out of date. They are dropped when the signal
  // is delivered, not when it is emitted.
  application->AppearanceChanged.Emit();
  SignalQueue::DeliverPending();
  EXPECT_EQ(images->Count(), 0);
  // Puts one image back, so that Exit has a filled cache to delete.
  ProgramKnobCache().Get({7, 0x00203040, 10, 0, 1}, colors);

  application->Exit();
  EXPECT_EQ(application->GetControlImageCache(), nullptr);
  // Only the address is compared; the cache behind the old pointer is gone and must not be read.
  EXPECT_NE(&ProgramKnobCache(), images);
  application->AppearanceChanged.Emit();  // nothing listens to it any more
  SignalQueue::DeliverPending();
}

TEST_F(ApplicationLifecycleTest, ExitWithoutInitReleasesNothingAndLeavesNoPointer) {
  auto application = MakeApplication();
  // The constructor alone sets the program-wide pointer, so the destructor has to clear it even
  // when Init never ran.
  EXPECT_EQ(TheApplication(), application.get());
  application->Exit();
  application.reset();
  EXPECT_EQ(TheApplication(), nullptr);
  EXPECT_EQ(CurrentTextCatalogue(), nullptr);
}


// The project commands in the running program: a project file written
// where the program looks for projects, with the given extra files.
std::wstring WriteLifecycleProject(const std::wstring& path) {
  // Making, marking, saving and deleting the project all take this exclusive guard, so it is held
  // until the function returns.
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  auto* project = new Project();
  project->MarkModified(hold, true);
  const FileStatus status = SaveProjectFile(hold, *project, path);
  // The project is given up through its own Delete under the guard, not with a delete expression.
  // The file on disk is all the callers need.
  project->Delete(hold);
  // An EXPECT and not an ASSERT, because a fatal assertion can only be used in a function that
  // returns void.
  EXPECT_EQ(status, kFileOk);
  // Handing the path back lets a caller write the file and use its name in one expression.
  return path;
}

// The program names one version wherever it writes it: the version
// resource, [Identity] ApplicationVersion, the crash dump's name and the
// writer bytes of a project file. A setup file it wrote itself is never old
// enough for the setup upgrade (which once ran at every start).
TEST_F(ApplicationLifecycleTest, TheVersionIsOneEverywhereAndNewerThanEverySetupUpgrade) {
  PrepareDocuments({});
  auto application = MakeApplication();
  ASSERT_TRUE(application->Init());
  const ProgramVersionInfo& version = application->Version();
  // Accepts 2.26 and later as well as any higher major version: 3.0 passes on the major number
  // alone, although its minor is below 26.
  EXPECT_TRUE(version.major > 2 || (version.major == 2 && version.minor >= 26))
      << version.major << "." << version.minor;
  const std::wstring dotted = std::to_wstring(version.major) + L"." + std::to_wstring(version.minor) + L"." +
                              std::to_wstring(version.build);
  EXPECT_EQ(version.productVersion, dotted);
  std::wstring underscored = dotted;
  std::replace(underscored.begin(), underscored.end(), L'.', L'_');
  // Version 2.26.0, for example, gives Tarvik_2_26_0_crash.dmp.
  EXPECT_EQ(GetFileNamePart(CrashDumpPath()), L"Tarvik_" + underscored + L"_crash.dmp");
  const std::string project = ReadFileBytes(WriteLifecycleProject(root_.Path(L"Version.tvk")));
  const std::size_t base = project.find("base");
  ASSERT_NE(base, std::string::npos);
  // The version bytes stand 8 and 9 bytes after the start of the "base" tag, so four other bytes
  // lie between the tag and them. The cast is needed because a plain char may be signed.
  EXPECT_EQ(std::uint8_t(project[base + 8]), version.major);
  EXPECT_EQ(std::uint8_t(project[base + 9]), version.minor);
  EXPECT_TRUE(application->QueryClose(0));
  application->Exit();
  IniFile saved(SetupFile());
  EXPECT_EQ(saved.GetValue("Identity", "ApplicationVersion"), ToUtf8(dotted));
}

// A setup file cut short (a few of its sections lost) is kept beside, the
// default text takes its place and the user is told; the profiles come back
// whole and are saved so at the close.
TEST_F(ApplicationLifecycleTest, ADamagedSetupFileIsKeptBesideAndTheDefaultSetupTakesItsPlace) {
  PrepareDocuments({});
  const std::string text(DefaultSetupText());
  // Cutting right before a section heading leaves no broken line, so the damage shows only in the
  // sections that are missing.
  const std::string damaged = text.substr(0, text.find("[Editor3]"));
  tarvik_test::WriteFileBytes(SetupFile(), damaged);
  // Opened before its file is written and used at first just for its path; its values are read
  // further down, once the bytes are there.
  IniFile defaults(SetupFile() + L".reference");
  tarvik_test::WriteFileBytes(defaults.Path(), text);
  auto application = MakeApplication();
  {
    // #32770 is the window class of the standard Windows dialog, which message boxes use too.
    tarvik_test::DialogClicker message(L"Tarvik", L"&OK", L"#32770");
    ASSERT_TRUE(application->Init());
    EXPECT_TRUE(message.Found());
  }
  EXPECT_EQ(ReadFileBytes(JoinPath(DocumentsFolder(), L"Tarvik Damaged 001.ini")), damaged);
  // The expected number of profiles is taken from the default text itself, so adding a profile
  // there does not break this test.
  const std::optional<std::int32_t> count = ReadSetupNumber(defaults, "Settings", "EditorCount");
  ASSERT_TRUE(count.has_value());
  EXPECT_EQ(application->EditorProfiles().Count(), std::size_t(*count));
  EXPECT_TRUE(application->QueryClose(0));
  application->Exit();
  IniFile saved(SetupFile());
  EXPECT_EQ(saved.GetValue("Settings", "EditorCount"), std::to_string(*count));
  // Looks at the last profile by its number: with a count of 3 this is the name in [Editor3].
  EXPECT_EQ(saved.GetValue("Editor" + std::to_string(*count), "Name"),
            defaults.GetValue("Editor" + std::to_string(*count), "Name"));
}

TEST_F(ApplicationLifecycleTest, CancellingTheExitPromptKeepsEveryProjectOpenAndTheyReopenNextTime) {
  PrepareDocuments({});
  auto application = MakeApplication();
  ASSERT_TRUE(application->Init());
  const std::wstring a = WriteLifecycleProject(root_.Path(L"A.tvk"));
  const std::wstring b = WriteLifecycleProject(root_.Path(L"B.tvk"));
  ObjectRef first, second;
  ASSERT_TRUE(OpenProjectFile(first, a));
  ASSERT_TRUE(OpenProjectFile(second, b));
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    // Only the second project gets an unsaved change; that is what brings up the question at the
    // exit, while the first would close without one.
    static_cast<DatabaseObject*>(second.Get())->MarkModified(hold, true);
  }
  {
    tarvik_test::DialogClicker clicker(L"Exit Tarvik", L"&Cancel");
    // A cancelled prompt has to make QueryClose return false, which tells the caller not to go on
    // to Exit.
    EXPECT_FALSE(application->QueryClose(0));
    EXPECT_TRUE(clicker.Found());
    EXPECT_EQ(clicker.Buttons().size(), 3u);
  }
  EXPECT_EQ(application->OpenProjects().Count(), 2u) << "the program keeps running with both projects";
  {
    IniFile saved(SetupFile());
    // The list of open projects is already saved although the exit was cancelled. <Documents>
    // stands for the user's Documents folder, here the test's own folder, so A.tvk directly inside
    // it becomes <Documents>\A.tvk.
    EXPECT_EQ(saved.GetValue("OpenProjects", "File1"), "<Documents>\\A.tvk");
    EXPECT_EQ(saved.GetValue("OpenProjects", "File2"), "<Documents>\\B.tvk");
  }
  {
    // Answering No drops the change in the second project and lets the close go on, so both
    // projects are closed afterwards.
    tarvik_test::DialogClicker clicker(L"Exit Tarvik", L"&No");
    EXPECT_TRUE(application->QueryClose(0));
    EXPECT_TRUE(clicker.Found());
  }
  EXPECT_EQ(application->OpenProjects().Count(), 0u);
  application->Exit();
  // The first application must be gone before the next is made, as both publish themselves in the
  // same program-wide pointer.
  application.reset();

  auto next = MakeApplication();
  next->SetCommandLineArguments({});  // the test's own arguments name no project
  ASSERT_TRUE(next->Init());
  ASSERT_EQ(next->OpenProjects().Count(), 2u);
  // The stored <Documents> form has been turned back into the full path, and the projects keep
  // their order.
  EXPECT_EQ(next->OpenProjects().Projects()[0]->GetFilePath(), a);
  // The change was not saved, so the reopened project matches its file and counts as unmodified.
  EXPECT_FALSE(next->OpenProjects().Projects()[1]->IsModified());
  EXPECT_TRUE(next->QueryClose(0));
  next->Exit();
}

// Presses the first "Yes" button of any other dialog of this process (the
// shell's own confirmation of a move to the recycle bin), until stopped.
class ShellConfirmationClicker {
 public:
  explicit ShellConfirmationClicker(std::wstring skipCaption)
      : skip_(std::move(skipCaption)), worker_([this] { Run(); }) {}
  // The flag is set before the join, so a worker that found no dialog ends after its current round
  // instead of using up its time. Joining is required, since destroying a running std::thread ends
  // the program.
  ~ShellConfirmationClicker() {
    stop_ = true;
    worker_.join();
  }

 private:
  // Looks through the windows about every 20 ms and gives up after 30000 ms of sleeping, that is
  // 1500 rounds, unless it is stopped or has pressed a button before.
  void Run() {
    for (int waited = 0; waited < 30000 && !stop_ && !pressed_; waited += 20) {
      EnumWindows(&Visit, reinterpret_cast<LPARAM>(this));
      Sleep(20);
    }
  }
  // Called for each top-level window. TRUE goes on to the next one and FALSE ends the search; the
  // object arrives through the LPARAM because a static callback has no this.
  static BOOL CALLBACK Visit(HWND window, LPARAM self) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
    // Texts are read without sending messages: the GUI thread may be busy
    // (or waiting for this thread) while the shell works.
    wchar_t caption[256] = {};
    InternalGetWindowText(window, caption, 256);
    auto* clicker = reinterpret_cast<ShellConfirmationClicker*>(self);
    // The program's own prompt also has a Yes button, but it belongs to the DialogClicker running
    // beside this one.
    if (clicker->skip_ == caption) return TRUE;
    // Has to be set before the children are visited, because PressYes posts its message to this
    // window.
    clicker->current_ = window;
    EnumChildWindows(window, &PressYes, self);
    return !clicker->pressed_;
  }
  static BOOL CALLBACK PressYes(HWND child, LPARAM self) {
    wchar_t text[64] = {};
    InternalGetWindowText(child, text, 64);
    // The shell's button may or may not carry the ampersand that marks its access key, so both
    // spellings are accepted.
    if (lstrcmpW(text, L"&Yes") != 0 && lstrcmpW(text, L"Yes") != 0) return TRUE;
    auto* clicker = reinterpret_cast<ShellConfirmationClicker*>(self);
    // Posts what a real click would send to the dialog. Posting returns at once, so this thread
    // cannot get stuck behind a busy GUI thread.
    PostMessageW(clicker->current_, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(child), BN_CLICKED),
                 reinterpret_cast<LPARAM>(child));
    // Ends everything at once: FALSE stops the child search, Visit then stops the window search,
    // and Run leaves its loop. One object therefore presses one button at most.
    clicker->pressed_ = true;
    return FALSE;
  }

  std::wstring skip_;
  HWND current_ = nullptr;
  // Set by the destroying thread and read by the worker, hence atomic; current_ needs no such care
  // because only the worker touches it.
  std::atomic<bool> stop_{false};
  std::atomic<bool> pressed_{false};
  // Declared last on purpose: members are initialised in this order, and the thread starts using
  // the others as soon as it is constructed.
  std::thread worker_;
};

// Where Wine's shell puts what it moves to the recycle bin: the XDG trash
// of the user running Wine, seen through drive Z: (Wine names the user's
// home in WINEHOMEDIR, as "\\??\\Z:\\home\\user").
std::wstring WineTrashFiles() {
  wchar_t value[1024] = {};
  std::wstring data;
  if (GetEnvironmentVariableW(L"XDG_DATA_HOME", value, 1024) > 0) {
    data = std::wstring(L"Z:") + value;
  } else if (GetEnvironmentVariableW(L"WINEHOMEDIR", value, 1024) > 0) {
    data = value;
    if (data.starts_with(L"\\??\\")) data.erase(0, 4);
    data += L"\\.local\\share";
  }
  std::wstring path = data + L"\\Trash\\files";
  for (wchar_t& c : path)
    if (c == L'/') c = L'\\';
  return path;
}

TEST_F(ApplicationLifecycleTest, DeleteProjectMovesTheProjectFolderToTheRecycleBin) {
  PrepareDocuments({});
  auto application = MakeApplication();
  ASSERT_TRUE(application->Init());
  const std::wstring root = application->Folders().Path(FolderPath::kProjectRoot);
  ASSERT_FALSE(root.empty());
  // The result is not checked, since the call also fails when the folder is already there; the
  // next creation would show a root that is really missing.
  CreateDirectoryW(root.c_str(), nullptr);
  // A name of its own, as the trash is shared with every other run.
  const std::wstring name = L"Trashed " + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount());
  const std::wstring folder = JoinPath(root, name);
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  const std::wstring file = WriteLifecycleProject(JoinPath(folder, name + L".tvk"));
  ObjectRef project;
  ASSERT_TRUE(OpenProjectFile(project, file));
  {
    // The same caption goes to both clickers: one looks for this prompt, the other leaves it alone
    // and waits for the shell's confirmation.
    const std::wstring caption = L"Delete Project '" + name + L"'";
    tarvik_test::DialogClicker prompt(caption, L"&Yes");
    ShellConfirmationClicker shell(caption);
    DeleteProject(project);
    EXPECT_TRUE(prompt.Found());
    EXPECT_EQ(prompt.Buttons(), (std::vector<std::wstring>{L"&Yes", L"&No"}));
  }
  // The caller's reference is emptied by the deletion, so nothing keeps pointing at the closed
  // project.
  EXPECT_EQ(project.Get(), nullptr) << "closed";
  EXPECT_EQ(application->OpenProjects().Count(), 0u);
  EXPECT_FALSE(FileExists(folder));
  const std::wstring trashed = JoinPath(WineTrashFiles(), name);
  EXPECT_TRUE(FileExists(JoinPath(trashed, name + L".tvk"))) << ToUtf8(trashed);
  // The trash is the user's own: take this run's entry out again.
  DeleteFileW(JoinPath(trashed, name + L".tvk").c_str());
  // RemoveDirectoryW removes only an empty folder, so the project file inside it has to be deleted
  // first.
  RemoveDirectoryW(trashed.c_str());
  // The trash keeps a record of each entry in an info folder beside files. The directory part ends
  // in a backslash, so the folder name is added to it directly.
  DeleteFileW((GetDirectoryPart(WineTrashFiles()) + L"info\\" + name + L".trashinfo").c_str());
  // The deleted project must also leave the list of recent projects, which would otherwise offer a
  // file that is gone.
  EXPECT_TRUE(std::find(application->RecentProjects().Entries().begin(), application->RecentProjects().Entries().end(),
                        file) == application->RecentProjects().Entries().end());
  application->Exit();
}

}  // namespace
