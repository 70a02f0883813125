#include <windows.h>

#include "tests/devices/hosting/vst/hosting_fixture.h"
#include "tests/devices/hosting/vst/plugins/beside_helper.h"
#include "tests/support/temp_folder.h"

namespace {

// A plug-in folder of the user's, off the program's search path: the
// plug-in and the DLL it imports side by side.
TEST(PluginLibraryLoad, APluginFindsTheDllsItBringsInItsOwnFolder) {
  tarvik_test::TempFolder folder;
  const std::wstring plugin = folder.Path(L"With helper.dll");
  ASSERT_TRUE(::CopyFileW(WidePath(WITH_HELPER_DLL).c_str(), plugin.c_str(), FALSE));
  ASSERT_TRUE(::CopyFileW(WidePath(BESIDE_HELPER_DLL).c_str(), folder.Path(L"test_beside_helper.dll").c_str(), FALSE));

  VstHost host("Vendor", "Product");
  VstModule module;
  ASSERT_TRUE(module.Load(host, plugin, 0)) << "error " << ::GetLastError();
  EXPECT_EQ(module.Effect()->uniqueID, kBesideHelperUniqueId);
  module.Unload();
  EXPECT_EQ(::GetModuleHandleW(folder.Path(L"test_beside_helper.dll").c_str()), nullptr);
}

}  // namespace
