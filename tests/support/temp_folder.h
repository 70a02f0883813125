#pragma once
// A fresh folder for one test, removed with everything in it afterwards.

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
  TempFolder() : TempFolder(std::filesystem::temp_directory_path()) {}
  // A fresh folder inside `parent` instead of the system's temporary folder.
  explicit TempFolder(const std::filesystem::path& parent) {
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test programs that run at the same time, or the
    // same program in two build trees, out of each other's folders.
#ifdef _WIN32
    const int process = _getpid();
#else
    const int process = static_cast<int>(getpid());
#endif
    std::string name = std::string("tarvik-") + (info ? info->name() : "test") + "-" + std::to_string(process) +
                       "-" + std::to_string(counter++);
    root_ = parent / std::filesystem::path(name);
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
