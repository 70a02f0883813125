#pragma once
// A fresh folder for one test, removed with everything in it afterwards.
// Its name holds the process id, so that test programs running at the same
// time never share (and remove) one another's folders.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "core/text/utf8.h"

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace tarvik_test {

class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
#ifdef _WIN32
    const long long process = _getpid();
#else
    const long long process = getpid();
#endif
    std::string name = std::string("tarvik-") + (info ? info->name() : "test") + "-" + std::to_string(process) +
                       "-" + std::to_string(counter++);
    root_ = std::filesystem::temp_directory_path() / std::filesystem::path(name);
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The path of a file inside the folder, with the system's separator.
  std::wstring Path(const std::wstring& name) const {
    const std::u8string bytes = root_.u8string();
    std::wstring folder = FromUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
#ifdef _WIN32
    const wchar_t separator = L'\\';
#else
    const wchar_t separator = L'/';
#endif
    return name.empty() ? folder : folder + separator + name;
  }

 private:
  std::filesystem::path root_;
};

}  // namespace tarvik_test
