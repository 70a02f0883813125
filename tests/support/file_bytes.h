#pragma once
// Whole-file helpers for tests: write a file's bytes, read them back.

#include <gtest/gtest.h>

#include <string>

#include "core/files/file_handle.h"

namespace tarvik_test {

inline void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  FileHandle file(path);
  ASSERT_EQ(file.Create(0), kFileOk);
  if (!bytes.empty()) {
    ASSERT_EQ(file.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size())), kFileOk);
  }
  ASSERT_EQ(file.Close(), kFileOk);
}

// The file's bytes, or "<missing>" when it cannot be opened.
inline std::string ReadFileBytes(const std::wstring& path) {
  FileHandle file(path);
  if (!Succeeded(file.Open(kFileReadOnly))) return "<missing>";
  std::uint64_t size = 0;
  EXPECT_EQ(file.GetSize(&size), kFileOk);
  std::string bytes(size, '\0');
  if (size > 0) {
    EXPECT_EQ(file.Read(bytes.data(), static_cast<std::uint32_t>(size)), kFileOk);
  }
  return bytes;
}

}  // namespace tarvik_test
