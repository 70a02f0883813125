#include <windows.h>
#include <objbase.h>

#include <mutex>
#include <string>
#include <vector>

#include "core/text/utf8.h"
#include "devices/audio/asio/asio_driver_interface.h"
#include "devices/audio/asio/asio_driver_registry.h"

namespace {

// Installed drivers register a key each below this one, with the driver's
// class id in "CLSID" and its name in "Description" (the key's own name
// when that is missing); the class id names an in-process COM server.
constexpr wchar_t kDriversKey[] = L"SOFTWARE\\ASIO";

struct InstalledDriver {
  std::string name;  // UTF-8
  std::wstring classId;
};

std::wstring StringValue(HKEY key, const wchar_t* value) {
  wchar_t text[256] = {};
  DWORD bytes = sizeof text - sizeof(wchar_t);
  DWORD type = 0;
  if (RegQueryValueExW(key, value, nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes) != ERROR_SUCCESS ||
      type != REG_SZ)
    return std::wstring();
  return std::wstring(text, wcsnlen(text, bytes / sizeof(wchar_t)));
}

std::vector<InstalledDriver> ReadInstalledDrivers() {
  std::vector<InstalledDriver> drivers;
  HKEY root = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kDriversKey, 0, KEY_READ, &root) != ERROR_SUCCESS) return drivers;
  for (DWORD index = 0;; ++index) {
    wchar_t keyName[256] = {};
    DWORD length = 255;
    if (RegEnumKeyExW(root, index, keyName, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, keyName, 0, KEY_READ, &key) != ERROR_SUCCESS) continue;
    InstalledDriver driver;
    driver.classId = StringValue(key, L"CLSID");
    std::wstring description = StringValue(key, L"Description");
    RegCloseKey(key);
    if (driver.classId.empty()) continue;
    driver.name = ToUtf8(description.empty() ? std::wstring(keyName, length) : description);
    drivers.push_back(std::move(driver));
  }
  RegCloseKey(root);
  return drivers;
}

class SystemDrivers final : public AsioDriverRegistry {
 public:
  std::int32_t Count() override {
    std::lock_guard<std::mutex> hold(lock_);
    drivers_ = ReadInstalledDrivers();
    return std::int32_t(drivers_.size());
  }

  bool Name(std::int32_t index, std::size_t room, std::string& name) override {
    std::lock_guard<std::mutex> hold(lock_);
    if (index < 0 || std::size_t(index) >= drivers_.size() || room == 0) return false;
    name = drivers_[std::size_t(index)].name.substr(0, room - 1);
    return true;
  }

  AsioDriver* Create(const std::string& name) override {
    std::wstring classIdText;
    for (const InstalledDriver& driver : ReadInstalledDrivers())
      if (driver.name == name) {
        classIdText = driver.classId;
        break;
      }
    CLSID classId{};
    if (classIdText.empty() || CLSIDFromString(classIdText.c_str(), &classId) != NOERROR) return nullptr;
    // Drivers are apartment objects of the thread that loads them. A thread
    // already in COM keeps its apartment.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    void* object = nullptr;
    // A driver's interface id is its class id.
    if (FAILED(CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, classId, &object))) return nullptr;
    return static_cast<AsioDriver*>(object);
  }

 private:
  std::mutex lock_;
  std::vector<InstalledDriver> drivers_;
};

}  // namespace

AsioDriverRegistry& SystemAsioDriverRegistry() {
  static SystemDrivers registry;
  return registry;
}
