#pragma once
// Readers that take a path get the fuzz input through one file per fuzzing
// process, rewritten for every input and removed at exit.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/text/utf8.h"

namespace tarvik_fuzz {

class FuzzInputFile {
 public:
  // folder: when given, the file lies in a folder of that name (made here)
  // inside a folder of the process, so two files can have the same name.
  explicit FuzzInputFile(const char* extension, const char* folder = nullptr) {
    const std::string name = "tarvik-fuzz-" + std::to_string(::getpid());
    std::filesystem::path where = std::filesystem::temp_directory_path();
    if (folder != nullptr) {
      folder_ = where / (name + "-" + folder);
      std::filesystem::create_directories(folder_);
      where = folder_;
    }
    path_ = where / (name + extension);
    const std::string bytes = path_.string();
    widePath_ = FromUtf8(bytes);
  }
  ~FuzzInputFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
    if (!folder_.empty()) std::filesystem::remove(folder_, ignored);
  }
  FuzzInputFile(const FuzzInputFile&) = delete;
  FuzzInputFile& operator=(const FuzzInputFile&) = delete;

  // Replaces the file's contents; the absolute path of the file.
  const std::wstring& Write(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    if (file == nullptr) std::abort();  // the fuzzer cannot run without its file
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
    return widePath_;
  }

 private:
  std::filesystem::path folder_;
  std::filesystem::path path_;
  std::wstring widePath_;
};

}  // namespace tarvik_fuzz
