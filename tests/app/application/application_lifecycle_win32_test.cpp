// The application object as the entry point drives it, in this test's own
// Wine prefix on a virtual display: start-up into a documents folder of the
// test's own, the first-run question, the switches start-up reads, the debug
// log, the close request and the shutdown of a partly started application.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "app/application/application.h"
#include "app/application/window_types.h"
#include "app/guide/guide_window.h"
#include "core/signals/signal_queue.h"
#include "devices/rewire/rewire_host.h"
#include "app/application/first_run_dialog.h"
#include "app/documents/documents_folder.h"
#include "app/platform/platform.h"
#include "app/setup/default_setup_file.h"
#include "core/files/path_utils.h"
#include "core/setup/ini_file.h"
#include "core/signals/signal_queue.h"
#include "core/system/crash_dump.h"
#include "core/text/utf8.h"
#include "engine/playback/playback_engine.h"
#include "gui/windows/drag_image.h"
#include "gui/windows/window_manager.h"
#include "tests/app/application/application_fixture_win32.h"
#include "tests/app/application/dialog_clicker_win32.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace {

using tarvik_test::ApplicationLifecycleTest;
using tarvik_test::ReadFileBytes;

// Takes an application through construction, Init, QueryClose, Exit and destruction, and checks
// what each stage leaves in the documents folder and in the program-wide pointers. Tests that skip
// the first-run question call PrepareDocuments before Init, because start-up reads its switches
// from the setup file there. Windows and other objects made from the application are released
// before Exit, and files written during the run are read once the stage that writes them is over.
// This helper reduces a setup file to its distinct section names, so two files can be compared
// whatever their keys hold.
std::set<std::string> SetupSectionsOf(IniFile& setup) {
  std::set<std::string> sections;
  for (const IniFile::KeyValue& entry : setup.AllEntries()) sections.insert(entry.section);
  return sections;
}

TEST_F(ApplicationLifecycleTest, TheFirstRunQuestionIsExactAndExitTarvikEndsTheStart) {
  EXPECT_EQ(kFirstRunCaption, L"Morbrix Tarvik Documents Folder");
  EXPECT_EQ(kFirstRunText,
            L"The Tarvik documents folder was not found so this may be the first time you run Tarvik on this PC."
            L"\n\nTarvik will create the 'Morbrix Tarvik' subfolder in your main Documents folder.\nThis folder "
            L"will contain Tarvik setup files and will be set as the default folder for your projects.");
  auto application = MakeApplication();
  bool started = true;
  {
    // The clicker has to exist before Init, which asks the question and goes on only once a button
    // is pressed. The block ends its life before the shutdown is tested.
    tarvik_test::DialogClicker clicker(L"Morbrix Tarvik Documents Folder", L"Exit Tarvik");
    started = application->Init();
    ASSERT_TRUE(clicker.Found());
    EXPECT_EQ(clicker.Buttons(),
              (std::vector<std::wstring>{L"Create 'Morbrix Tarvik' documents folder", L"Exit Tarvik"}));
  }
  EXPECT_FALSE(started);
  // Declining must leave the disk as it was: the folder is made only after the other button.
  EXPECT_FALSE(FileExists(DocumentsFolder()));
  // The shutdown copes with what little was started, and logs nothing.
  application->Exit();
  EXPECT_EQ(application->GetPlaybackEngine(), nullptr);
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
  // The default text is written a second time in a separate folder, so the comparison doesn't
  // depend on the file that the application has since saved over.
  tarvik_test::TempFolder reference;
  ASSERT_TRUE(WriteDefaultSetupText(reference.Path(L"Tarvik.ini")));
  IniFile defaults(reference.Path(L"Tarvik.ini"));

  EXPECT_TRUE(application->QueryClose(0));
  application->Exit();
  IniFile saved(SetupFile());
  std::set<std::string> missing;
  for (const std::string& section : SetupSectionsOf(defaults))
    if (!SetupSectionsOf(saved).contains(section)) missing.insert(section);
  // The message is evaluated only when the check fails, so begin() isn't dereferenced on an empty
  // set.
  EXPECT_TRUE(missing.empty()) << "first missing: " << *missing.begin();
  EXPECT_TRUE(saved.GetValue("Identity", "ApplicationVersion").has_value());
}

TEST_F(ApplicationLifecycleTest, TheDebugLogShowsTheStartAndTheExit) {
  // The switch must be in the setup file before Init reads it.
  PrepareDocuments({{"DebugLog", "1"}});
  auto application = MakeApplication();
  ASSERT_TRUE(application->Init());
  const std::wstring log = JoinPath(DocumentsFolder(), L"TarvikDebugLog.txt");
  application->Exit();
  application.reset();  // the log is the application's until then
  const std::string text = ReadFileBytes(log);
  // The file opens with the three bytes of the UTF-8 byte order mark.
  EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(text.find(" - Tarvik Start"), std::string::npos);
  const std::size_t exitLine = text.rfind(" - Tarvik Exit");
  ASSERT_NE(exitLine, std::string::npos);
  EXPECT_LT(text.find(" - Tarvik Start"), exitLine);
  // The searched text is 14 characters long, so the scan starts right behind it and may meet
  // nothing but line breaks.
  EXPECT_EQ(text.find_first_not_of("\r\n", exitLine + 14), std::string::npos);  // the last line
}

TEST_F(ApplicationLifecycleTest, TheHelpTypeMakesTheGuideWindowThatFollowsTheHoveredWidget) {
  const std::wstring guide = root_.Path(L"guide.md");
  {
    // Written in binary mode to keep the line ends as they are, and closed before the application
    // starts so that the guide is complete on disk.
    std::FILE* file = _wfopen(guide.c_str(), L"wb");
    ASSERT_NE(file, nullptr);
    std::fputs("## [](#app.helptab) Help\n\nThe help window.\n\n## [](#help.lock) Lock Content\n\nKeeps the page.\n", file);
    std::fclose(file);
  }
  // The temporary string behind c_str() lives until this call returns, so the pointer must not be
  // kept longer.
  PrepareDocuments({{"GuideFile", ToUtf8(guide).c_str()}});
  auto application = MakeApplication();
  ASSERT_TRUE(application->Init());
  {
    // The test owns the window, and the enclosing block destroys it before Exit takes the
    // application down.
    std::unique_ptr<WindowBase> made(application->GetWindowType(Application::kHelpType)->Create());
    auto* window = dynamic_cast<GuideWindow*>(made.get());
    ASSERT_NE(window, nullptr);
    wchar_t title[32] = {};
    GetWindowTextW(static_cast<HWND>(window->Hwnd()), title, 32);
    EXPECT_STREQ(title, L"Help");
    window->Show();
    GuideView& view = window->View();
    EXPECT_EQ(view.Header().RectRef().height, application->Metrics().HeaderHeight);
    Widget::SetHovered(&view.LockButton());
    // The hover change travels through the signal queue, so the page still shows the old topic
    // until the queue is delivered.
    SignalQueue::DeliverPending();
    ASSERT_FALSE(view.Markdown().Elements().empty());
    // The lock button leads to the help.lock topic, whose heading comes first, without its link
    // markup.
    EXPECT_EQ(view.Markdown().Elements()[0].text, L"Lock Content");
    // The hovered widget is program-wide state: it is cleared while the button still exists, so no
    // pointer to it outlives the window.
    Widget::SetHovered(nullptr);
  }
  application->Exit();
}

TEST_F(ApplicationLifecycleTest, OnlyReWireOtherThanOneSkipsTheReWireHost) {
  struct Case {
    const char* value;  // null: no key
    bool wanted;
  };
  // An absent key counts as 1, while a value such as "yes" counts as off: the text must be exactly
  // "1".
  const Case cases[] = {{nullptr, true}, {"1", true}, {"0", false}, {"yes", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value != nullptr ? c.value : "(absent)");
    // Each round starts from a newly prepared folder, so the value set in the round before can't
    // carry over.
    PrepareDocuments({});
    if (c.value != nullptr) {
      // The block ends before Init, so the changed value has to be in the file by then.
      IniFile setup(SetupFile());
      setup.SetValue("Settings", "ReWire", c.value);
    } else {
      IniFile setup(SetupFile());
      ASSERT_TRUE(setup.GetValue("Settings", "ReWire").has_value());
      // The default text names it: take it out again.
      tarvik_test::WriteFileBytes(SetupFile(), "[Identity]\r\nApplicationName=Tarvik\r\n");
    }
    auto application = MakeApplication();
    ASSERT_TRUE(application->Init());
    EXPECT_EQ(application->ReWireHostWanted(), c.wanted);
    EXPECT_EQ(application->GetReWireHost() != nullptr, c.wanted);
    // Holds in both outcomes: the two pointers name the same host, or both are null when it was
    // skipped.
    EXPECT_EQ(ReWireHost::Current(), application->GetReWireHost());
    application->Exit();
    // Checked in each round because the next one starts another application, which must not find
    // the old host.
    EXPECT_EQ(ReWireHost::Current(), nullptr);
  }
}

TEST_F(ApplicationLifecycleTest, CloseSavesTheSetupFirstAndStartUpInstallsTheDumpPath) {
  PrepareDocuments({});
  // Replaces the prepared setup with three keys, so the Settings values found later can only come
  // from the application's own save.
  tarvik_test::WriteFileBytes(SetupFile(), "[Identity]\r\nApplicationName=Tarvik\r\n[Colors]\r\nColorPlay=0000FF40\r\n");
  auto application = MakeApplication();
  ASSERT_TRUE(application->Init());
  EXPECT_EQ(CrashDumpPath(), MakeCrashDumpPath(DocumentsFolder(), application->Version().productName,
                                               application->Version().productVersion));
  EXPECT_NE(CrashDumpPath().find(L"_crash.dmp"), std::wstring::npos);
  ASSERT_NE(application->GetPlaybackEngine(), nullptr);
  // Playback may begin a little after Init returns, so the state is polled instead of read once.
  EXPECT_TRUE(tarvik_test::WaitUntil([&] { return application->GetPlaybackEngine()->IsRunning(); }, 5000));

  // The file is read before Exit, which shows that the close request itself saves and not the
  // shutdown.
  EXPECT_TRUE(application->QueryClose(0));
  {
    IniFile saved(SetupFile());
    EXPECT_EQ(saved.GetValue("Identity", "ApplicationName"), "Tarvik");
    // Either key is enough: the check is that the Settings section was written, not which of its
    // values.
    EXPECT_TRUE(saved.GetValue("Settings", "EditorCount").has_value() ||
                saved.GetValue("Settings", "PluginKnobMode").has_value());
    EXPECT_EQ(saved.GetValue("Colors", "ColorPlay"), "0000FF40");  // kept though nothing here owns it
  }
  application->Exit();
  EXPECT_FALSE(application->GetPlaybackEngine() != nullptr);
}

TEST_F(ApplicationLifecycleTest, StartUpPublishesTheControlImageCacheAndExitDeletesIt) {
  PrepareDocuments({});
  auto application = MakeApplication();
  ASSERT_TRUE(application->Init());
  ControlImageCache* cache = application->GetControlImageCache();
  ASSERT_NE(cache, nullptr);
  KnobImageCache* images = &cache->Images();
  // While the application runs, the program-wide accessor returns its cache, which is why the
  // images fetched through it below are counted here.
  EXPECT_EQ(&ProgramKnobCache(), images);
  const ColorSetup& colors = application->Colors();
  // The keys differ only in their last member, which is enough for three separate images.
  for (int value = 0; value < 3; ++value) ProgramKnobCache().Get({7, 0x00203040, 10, 0, value}, colors);
  EXPECT_EQ(images->Count(), 3);
  application->AppearanceChanged.Emit();
  // The cache empties when the queued signal is delivered, so the count is read after this call.
  SignalQueue::DeliverPending();
  EXPECT_EQ(images->Count(), 0);
  // Puts an image back so that Exit has to delete a cache that isn't empty.
  ProgramKnobCache().Get({7, 0x00203040, 10, 0, 1}, colors);

  application->Exit();
  EXPECT_EQ(application->GetControlImageCache(), nullptr);
  // Exit has deleted what this pointer referred to: it serves only as an address to compare and
  // must not be read through. The accessor has to return another cache by now.
  EXPECT_NE(&ProgramKnobCache(), images);
  application->AppearanceChanged.Emit();  // nothing listens to it any more
  SignalQueue::DeliverPending();
}

TEST_F(ApplicationLifecycleTest, ExitWithoutInitReleasesNothingAndLeavesNoPointer) {
  auto application = MakeApplication();
  // Construction alone sets the program-wide pointer, so it must be cleared again even when Init
  // was not called.
  EXPECT_EQ(TheApplication(), application.get());
  application->Exit();
  application.reset();
  EXPECT_EQ(TheApplication(), nullptr);
  EXPECT_EQ(CurrentTextCatalogue(), nullptr);
}

}  // namespace
