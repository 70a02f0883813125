/*
 * Installs the test driver as Windows programs expect it: COM server keys for the DLL, then an
 * ASIO key per name pointing at the class id. It then loads the DLL itself to reach the control
 * table, and the destructor removes the keys. Without the table, control_ stays null and Ready
 * answers false.
 */
#include <windows.h>

#include <cstdio>

#include "core/text/utf8.h"
#include "devices/audio/asio/asio_driver_registry.h"
#include "tests/devices/asio/installed_test_driver.h"

namespace tarvik_test {
namespace {

// The test driver's class id, as the registry spells it.
constexpr wchar_t kClassId[] = L"{5A1C7E32-9B4D-4F7A-8E21-3C6D9F0B7A14}";
constexpr wchar_t kDriversKey[] = L"SOFTWARE\\ASIO\\";
constexpr wchar_t kServerKey[] = L"SOFTWARE\\Classes\\CLSID\\{5A1C7E32-9B4D-4F7A-8E21-3C6D9F0B7A14}";

// A null value name sets the key's default value, which is where COM looks for the DLL's path.
bool SetString(const std::wstring& keyPath, const wchar_t* value, const std::wstring& text) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return false;
  // The size is in bytes and counts the terminating zero, as REG_SZ requires.
  const LONG result = RegSetValueExW(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                     DWORD((text.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

// The DLL's path as Windows programs see it: the build tree's path on the
// drive Wine maps to the root.
std::wstring DriverPath() {
  std::wstring path = FromUtf8(TEST_ASIO_DRIVER_DLL);
  for (auto& c : path)
    if (c == L'/') c = L'\\';
  // A path that already has a drive letter is kept; /build/x.dll becomes Z:\build\x.dll.
  return path.size() > 1 && path[1] == L':' ? path : L"Z:" + path;
}

}  // namespace

InstalledTestDriver::InstalledTestDriver(std::vector<std::string> names) : names_(std::move(names)) {
  registry_ = &SystemAsioDriverRegistry();
  const std::wstring dll = DriverPath();
  // The chain stops at the first failure, and the names below are then skipped too.
  bool written = SetString(kServerKey, nullptr, L"Tarvik test ASIO driver") &&
                 SetString(std::wstring(kServerKey) + L"\\InprocServer32", nullptr, dll) &&
                 SetString(std::wstring(kServerKey) + L"\\InprocServer32", L"ThreadingModel", L"Apartment");
  for (const std::string& name : names_) {
    const std::wstring key = kDriversKey + FromUtf8(name);
    written = written && SetString(key, L"CLSID", kClassId) && SetString(key, L"Description", FromUtf8(name));
  }
  // Loading the path that COM will load gives the same module, so the table configures the very
  // drivers the program creates. It is not freed, which keeps the table's pointers valid.
  HMODULE module = written ? LoadLibraryW(dll.c_str()) : nullptr;
  using Table = const TestAsioDriverControl* (*)();
  const auto table =
      module != nullptr ? reinterpret_cast<Table>(reinterpret_cast<void*>(GetProcAddress(module, "TestAsioDriverControlTable"))) : nullptr;
  if (table == nullptr) {
    std::fprintf(stderr, "the test ASIO driver could not be installed (registry written: %d, DLL %ls: %p)\n",
                 int(written), dll.c_str(), static_cast<void*>(module));
    return;
  }
  control_ = table();
  Configure(TestAsioDriverSettings{});
}

InstalledTestDriver::~InstalledTestDriver() {
  // Runs after a failed installation as well, so keys written before the failure go too; errors
  // for absent keys are ignored.
  for (const std::string& name : names_) RegDeleteTreeW(HKEY_LOCAL_MACHINE, (kDriversKey + FromUtf8(name)).c_str());
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, kServerKey);
}

}  // namespace tarvik_test
