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
  explicit FuzzInputFile(const char* extension) {
    path_ = std::filesystem::temp_directory_path() /
            ("tarvik-fuzz-" + std::to_string(::getpid()) + extension);
    const std::string bytes = path_.string();
    widePath_ = FromUtf8(bytes);
  }
  ~FuzzInputFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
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
  std::filesystem::path path_;
  std::wstring widePath_;
};

}  // namespace tarvik_fuzz
