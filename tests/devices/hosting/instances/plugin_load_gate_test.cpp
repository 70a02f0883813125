/*
 * Tests the two layers that decide whether a plug-in file may be loaded. JudgePluginLoad gives a
 * verdict from the path, the plug-in id and the list of scanned files: load, ask or refuse.
 * PluginLoadPermissions answers yes or no: a file that needs a question is held back and queued,
 * AskQueued later puts the questions to a callback, and the answers decide the MayLoad calls that
 * follow.
 */
#include "devices/hosting/instances/plugin_load_gate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PluginLoadGate, OnlyScannedLocalFilesWithTheStoredIdLoadWithoutAsking) {
  ScannedPlugins scanned;
  scanned.Add(L"C:\\Program Files\\VST2\\Fx.dll", 1234);
  struct Case {
    const wchar_t* path;
    std::int32_t id;
    PluginLoadVerdict verdict;
  };
  // The form of the path comes before the scan list: the `\\?\` spelling leads to the scanned file
  // with the right id and is still refused. Asking is left for full drive paths whose file or id
  // does not match.
  const Case cases[] = {
      {L"C:\\Program Files\\VST2\\Fx.dll", 1234, PluginLoadVerdict::kLoad},
      {L"c:/program files/vst2/./FX.DLL", 1234, PluginLoadVerdict::kLoad},  // the same file
      {L"C:\\Program Files\\VST2\\Fx.dll", 99, PluginLoadVerdict::kAsk},   // another id
      {L"C:\\Program Files\\VST2\\Fx.dll", 0, PluginLoadVerdict::kAsk},    // none stored
      {L"D:\\Elsewhere\\Fx.dll", 1234, PluginLoadVerdict::kAsk},           // not scanned
      {L"\\\\host\\share\\fx.dll", 1234, PluginLoadVerdict::kRefuse},
      {L"//host/share/fx.dll", 1234, PluginLoadVerdict::kRefuse},
      {L"\\\\?\\C:\\Program Files\\VST2\\Fx.dll", 1234, PluginLoadVerdict::kRefuse},
      {L"Fx.dll", 1234, PluginLoadVerdict::kRefuse},
      {L"..\\VST2\\Fx.dll", 1234, PluginLoadVerdict::kRefuse},
      {L"C:Fx.dll", 1234, PluginLoadVerdict::kRefuse},  // relative to the drive's current folder
      {L"\\VST2\\Fx.dll", 1234, PluginLoadVerdict::kRefuse},
      {L"", 0, PluginLoadVerdict::kRefuse},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.path << " " << c.id);
    EXPECT_EQ(JudgePluginLoad(c.path, c.id, scanned), c.verdict);
  }
}

TEST(PluginLoadGate, AnUnscannedFileWaitsForOneAnswerAskedAfterThePass) {
  ScannedPlugins scanned;
  scanned.Add(L"C:\\VST2\\Known.dll", 1);
  PluginLoadPermissions permissions;
  std::vector<std::wstring> asked;
  // Says yes to paths containing "Yes". The MayLoad call from inside the first question must still
  // be held back and, as the later check of `asked` shows, must not queue the file a second time.
  const auto answer = [&](const std::wstring& path) {
    asked.push_back(path);
    // The loader meets the file again while its question is open.
    if (asked.size() == 1) EXPECT_FALSE(permissions.MayLoad(L"D:\\Other\\Yes.dll", 2, scanned));
    return path.find(L"Yes") != std::wstring::npos;
  };
  EXPECT_TRUE(permissions.MayLoad(L"C:\\VST2\\Known.dll", 1, scanned));
  EXPECT_FALSE(permissions.MayLoad(L"\\\\host\\share\\Yes.dll", 1, scanned));
  EXPECT_FALSE(permissions.HasQueuedQuestions()) << "a share is refused without a question";
  // Held back while unanswered, asked once even when met twice.
  EXPECT_FALSE(permissions.MayLoad(L"D:\\Other\\Yes.dll", 2, scanned));
  EXPECT_FALSE(permissions.MayLoad(L"d:\\other\\YES.DLL", 2, scanned));
  EXPECT_FALSE(permissions.MayLoad(L"D:\\Other\\No.dll", 3, scanned));
  ASSERT_TRUE(permissions.HasQueuedQuestions());
  EXPECT_TRUE(permissions.AskQueued(answer));
  // Questions come in the order the files were first met, and in the spelling first met: the
  // lower-case variant adds no entry.
  EXPECT_EQ(asked, (std::vector<std::wstring>{L"D:\\Other\\Yes.dll", L"D:\\Other\\No.dll"}));
  EXPECT_FALSE(permissions.HasQueuedQuestions());
  EXPECT_TRUE(permissions.MayLoad(L"D:\\Other\\Yes.dll", 2, scanned));
  EXPECT_FALSE(permissions.MayLoad(L"D:\\Other\\No.dll", 3, scanned));
  EXPECT_FALSE(permissions.HasQueuedQuestions()) << "the answers hold for the session";
  // The same file with another id is another plug-in.
  EXPECT_FALSE(permissions.MayLoad(L"D:\\Other\\Yes.dll", 4, scanned));
  EXPECT_TRUE(permissions.HasQueuedQuestions());
}

}  // namespace
