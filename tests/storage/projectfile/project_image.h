#pragma once
// Synthesised project files for tests: chunk data built field by field with
// the file's own codings, wrapped into a "tarv" form, and a fixture that
// reads such bytes or writes a tree to bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/files/file_handle.h"
#include "storage/projectfile/project_file.h"
#include "storage/projectfile/varint.h"
#include "tests/support/file_bytes.h"
#include "tests/support/model_fixtures.h"
#include "tests/support/temp_folder.h"

namespace tarvik_test {

// The data of one chunk, field by field.
class ChunkBytes {
 public:
  ChunkBytes& Byte(int value) {
    bytes_.push_back(static_cast<char>(value));
    return *this;
  }
  ChunkBytes& U16Be(std::uint32_t value) { return Byte(int(value >> 8 & 0xFF)).Byte(int(value & 0xFF)); }
  ChunkBytes& U32Be(std::uint32_t value) { return U16Be(value >> 16).U16Be(value & 0xFFFF); }
  ChunkBytes& Varint(std::uint64_t value) {
    std::uint8_t out[kMaxVarintBytes];
    bytes_.append(reinterpret_cast<const char*>(out), EncodeVarint(value, out));
    return *this;
  }
  ChunkBytes& Signed(std::int64_t value) {
    std::uint8_t out[kMaxVarintBytes];
    bytes_.append(reinterpret_cast<const char*>(out), EncodeSignedVarint(value, out));
    return *this;
  }
  // UTF-8 and its zero byte.
  ChunkBytes& Text(const std::string& utf8) {
    bytes_ += utf8;
    bytes_.push_back('\0');
    return *this;
  }
  ChunkBytes& Raw(const std::string& bytes) {
    bytes_ += bytes;
    return *this;
  }
  // One tree record.
  ChunkBytes& Object(int flags, std::uint64_t parent, const std::string& name) {
    return Byte(flags).Varint(parent).Text(name);
  }
  const std::string& Str() const { return bytes_; }
  operator std::string() const { return bytes_; }

 private:
  std::string bytes_;
};

inline std::string LittleEndian32(std::uint32_t value) {
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i) out[std::size_t(i)] = static_cast<char>(value >> (8 * i) & 0xFF);
  return out;
}

// One chunk with its header and pad byte.
inline std::string Chunk(const std::string& id, const std::string& data) {
  std::string out = id + LittleEndian32(std::uint32_t(data.size())) + data;
  if (data.size() % 2 != 0) out.push_back('\0');
  return out;
}

// A "RIFF" form of the given type around the chunks, in order.
inline std::string Form(const std::vector<std::pair<std::string, std::string>>& chunks,
                        const std::string& type = "tarv") {
  std::string body = type;
  for (const auto& [id, data] : chunks) body += Chunk(id, data);
  return "RIFF" + LittleEndian32(std::uint32_t(body.size())) + body;
}

inline std::string BaseData(std::uint16_t version) {
  return ChunkBytes().Byte(0).Byte(1).Byte(version & 0xFF).Byte(version >> 8);
}

class ProjectFileTest : public ModelTest {
 protected:
  ~ProjectFileTest() override {
    if (root_ != nullptr) root_->Delete(token);
  }

  std::wstring FilePath() const { return folder_.Path(L"test.tvk"); }

  // Reads bytes as a project file; the root stays owned by the fixture.
  FileStatus ReadBytes(const std::string& bytes, Project* project = nullptr) {
    WriteFileBytes(FilePath(), bytes);
    return ReadFile(FilePath(), project);
  }
  FileStatus ReadFile(const std::wstring& path, Project* project = nullptr) {
    DropRoot();
    ProjectFile file(path);
    FileStatus status = file.Open(kFileReadOnly);
    if (Succeeded(status)) status = file.Read(token, project, &root_);
    report_ = file.LoadReport();
    file.Close();
    return status;
  }
  // The bytes Write gives for root.
  std::string WriteBytes(DatabaseObject& root, FileStatus* status = nullptr) {
    FileStatus result = WriteFile(FilePath(), root);
    if (status != nullptr) *status = result;
    return ReadFileBytes(FilePath());
  }
  FileStatus WriteFile(const std::wstring& path, DatabaseObject& root) {
    ProjectFile file(path);
    FileStatus status = file.Create(0);
    if (Succeeded(status)) status = file.Write(token, root);
    return file.Close(status);
  }
  void DropRoot() {
    if (root_ != nullptr) root_->Delete(token);
    root_ = nullptr;
  }

  TempFolder folder_;
  DatabaseObject* root_ = nullptr;
  ProjectLoadReport report_;
};

}  // namespace tarvik_test
