#pragma once
// The record a tool object writes, as the bytes of the file it went to.

#include <gtest/gtest.h>

#include <string>

#include "core/files/file_handle.h"
#include "model/tools/tool_object.h"
#include "tests/support/file_bytes.h"

namespace tarvik_test {

inline std::string WrittenRecord(LockToken& token, const ToolObject& tool, const std::wstring& path) {
  FileHandle file(path);
  EXPECT_EQ(file.Create(0), kFileOk);
  EXPECT_EQ(tool.WriteData(token, file), kFileOk);
  EXPECT_EQ(file.Close(), kFileOk);
  return ReadFileBytes(path);
}

}  // namespace tarvik_test
