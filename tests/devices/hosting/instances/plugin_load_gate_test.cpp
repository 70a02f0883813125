#include "devices/hosting/instances/plugin_load_gate.h"

#include <gtest/gtest.h>

namespace {

TEST(PluginLoadGate, OnlyScannedLocalFilesWithTheStoredIdLoadWithoutAsking) {
  ScannedPlugins scanned;
  scanned.Add(L"C:\\Program Files\\VST2\\Fx.dll", 1234);
  struct Case {
    const wchar_t* path;
    std::int32_t id;
    PluginLoadVerdict verdict;
  };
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

}  // namespace
