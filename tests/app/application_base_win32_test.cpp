/*
 * Runs ApplicationBase against real Windows services: the program's path and version resource, the
 * roaming application data folder, the thread's message queue and the wake timer. A test subclass
 * scripts the answer to QueryClose, and a message-only window is the target for wake messages. The
 * timing test reads that window's queue by hand, so a wake message counts as answered when the
 * test calls OnWakeMessage, not when it is taken from the queue.
 */
#include "app/platform/application_base.h"

#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/platform/process_paths.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

class MessageLoopApplication : public ApplicationBase {
 public:
  using ApplicationBase::ApplicationBase;
  bool Init() override { return true; }
  void Exit() override {}
  // Records the flag and gives the scripted answer; closeFlag stays -1 until the first call.
  bool QueryClose(int flag) override {
    closeFlag = flag;
    return allowClose;
  }
  bool allowClose = true;
  int closeFlag = -1;
};

// A hidden message-only window of the test thread, standing in for the
// main window.
class MessageWindow {
 public:
  MessageWindow() {
    // Messages posted to this window queue on the thread that creates it, so the helpers below
    // must peek from that same thread.
    window_ = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  }
  ~MessageWindow() { DestroyWindow(window_); }
  HWND Handle() const { return window_; }

 private:
  HWND window_;
};

int TakeWakeMessages(HWND window) {
  MSG message;
  int taken = 0;
  while (PeekMessageW(&message, window, WM_APP, WM_APP, PM_REMOVE)) ++taken;
  return taken;
}

// Waits up to the limit for the next wake message; how long it took.
milliseconds WaitForWakeMessage(HWND window, milliseconds limit) {
  const auto start = Clock::now();
  MSG message;
  while (Clock::now() - start < limit) {
    if (PeekMessageW(&message, window, WM_APP, WM_APP, PM_REMOVE)) break;
    Sleep(2);
  }
  // After a timeout the result is at least the limit, so a value below the limit means that a
  // message arrived.
  return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

TEST(ApplicationBase, FoldersOfTheProgram) {
  const std::wstring program = ProgramFileName();
  MessageLoopApplication application(L"TarvikTestMaker", L"No Such Product");
  ASSERT_FALSE(application.ProgramFolder().empty());
  EXPECT_EQ(application.ProgramFolder(), program.substr(0, application.ProgramFolder().size()));
  EXPECT_EQ(application.ProgramFolder().back(), L'\\');
  if (application.ProgramFolder()[1] == L':') {
    EXPECT_TRUE(iswupper(application.ProgramFolder()[0]));
  }
  EXPECT_EQ(application.ApplicationDataFolder(), application.ProgramFolder()) << "the folder does not exist yet";
  EXPECT_EQ(CurrentApplication(), &application);

  const std::optional<std::wstring> roaming = RoamingAppDataFolder();
  ASSERT_TRUE(roaming.has_value());
  const std::filesystem::path made = std::filesystem::path(*roaming) / L"TarvikTestMaker" / L"Product";
  std::filesystem::create_directories(made);
  {
    MessageLoopApplication withFolder(L"TarvikTestMaker", L"Product");
    EXPECT_EQ(withFolder.ApplicationDataFolder(), *roaming + L"\\TarvikTestMaker\\Product");
    // With an empty maker the product folder sits directly under the roaming folder; this reuses
    // the maker's folder made above.
    MessageLoopApplication withoutMaker(L"", L"TarvikTestMaker");
    EXPECT_EQ(withoutMaker.ApplicationDataFolder(), *roaming + L"\\TarvikTestMaker");
  }
  std::filesystem::remove_all(made.parent_path());
}

TEST(ApplicationBase, ReadsTheVersionResource) {
  MessageLoopApplication application(L"", L"Tarvik");
  const ProgramVersionInfo& version = application.Version();
  EXPECT_EQ(version.productName, L"Tarvik");
  EXPECT_FALSE(version.companyName.empty());
  EXPECT_FALSE(version.legalCopyright.empty());
  // For the parts 1, 2 and 3 the text must be 1.2.3.
  EXPECT_EQ(version.productVersion, std::to_wstring(version.major) + L"." + std::to_wstring(version.minor) + L"." +
                                        std::to_wstring(version.build));
  EXPECT_GT(version.major + version.minor + version.build, 0u);
}

TEST(ApplicationBase, QuitAsksFirst) {
  MessageLoopApplication application(L"", L"Tarvik");
  MSG message;
  application.allowClose = false;
  application.Quit();
  EXPECT_FALSE(application.IsQuitting());
  EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  application.allowClose = true;
  application.Quit();
  EXPECT_EQ(application.closeFlag, 0);
  EXPECT_TRUE(application.IsQuitting());
  // PM_REMOVE also takes WM_QUIT off the thread's queue, so that later tests on this thread do not
  // meet it.
  ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 0u);
}

TEST(ApplicationBase, OneWakeMessageWhileTheGuiThreadIsBlocked) {
  // Declared before the application and so destroyed after it: the window outlives the object that
  // posts to it.
  MessageWindow window;
  ASSERT_NE(window.Handle(), nullptr);
  MessageLoopApplication application(L"", L"Tarvik");
  application.SetMainWindow(window.Handle());
  application.StartWakeTimer();
  Sleep(1500);  // the GUI thread is busy for well over a second
  EXPECT_EQ(TakeWakeMessages(window.Handle()), 1);
  // Answered: the next tick posts again at once.
  application.OnWakeMessage();
  EXPECT_LT(WaitForWakeMessage(window.Handle(), milliseconds(8000)).count(), 900);
  // Taken at once but never answered: the next is posted after a second of ticks.
  const milliseconds unanswered = WaitForWakeMessage(window.Handle(), milliseconds(8000));
  // The 900 ms bound separates the prompt repost above from this one, held back for about a
  // second, with some slack for timing.
  EXPECT_GE(unanswered.count(), 900);
  EXPECT_LT(unanswered.count(), 8000);
  application.OnWakeMessage();
  application.SetMainWindow(nullptr);
}

}  // namespace
