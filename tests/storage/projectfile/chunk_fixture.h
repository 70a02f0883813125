#pragma once
// Chunk-level fixtures: a small project tree numbered as the writer numbers
// it (project, arrangement with tracks, a sequence, a sound, device objects),
// chunk data written through the chunk writer and read back as bytes, and a
// few helpers for hand-made chunk data of older format versions.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "model/sequences/sequence.h"
#include "model/sounds/sound.h"
#include "storage/projectfile/chunk_reader.h"
#include "storage/projectfile/chunk_writer.h"
#include "storage/projectfile/object_table.h"
#include "tests/storage/projectfile/project_image.h"
#include "tests/support/arrangement_fixtures.h"
#include "tests/support/model_fixtures.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace tarvik_test {

// The format version the chunk tests read and write by default.
inline constexpr unsigned kCurrent = 27;

// Four bytes of a float, least significant first; bytes given as numbers.
inline std::string FloatLe(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, 4);
  return LittleEndian32(bits);
}
inline std::string Octets(std::initializer_list<std::uint8_t> bytes) {
  std::string out;
  for (auto b : bytes) out.push_back(static_cast<char>(b));
  return out;
}

// A project with an arrangement of tracks (levels 0, 1, 0, ...), a sequence with a nested
// sequence, a sound and device objects, numbered as the writer numbers it.
struct TestTree {
  explicit TestTree(LockToken& token, int trackCount = 3) {
    arrangement = Attach(token, new Arrangement(token), *project);
    for (int i = 0; i < trackCount; ++i) {
      const int level = i % 2;
      auto* t = new Track(token);
      t->SetLevel(token, level);
      arrangement->AddTrack(token, t, nullptr);
      tracks.push_back(t);
    }
    sequence = Attach(token, new Sequence(token), *project);
    nested = Attach(token, new Sequence(token), *sequence);
    sound = Attach(token, new Sound(token), *project);
    parameter = Attach(token, new Parameter(), *project);
    preset = Attach(token, new Preset(), *project);
    deviceMap = Attach(token, new DeviceMap(), *project);
    inputMap = Attach(token, new DeviceMap(), *project);
    NumberFileIndexes(*project, objects);
  }
  template <class T>
  static T* Attach(LockToken& token, T* object, DatabaseObject& parent) {
    object->AttachChild(token, parent, nullptr);
    return object;
  }
  std::uint32_t IndexOf(const DatabaseObject* o) const { return objects.IndexOf(o); }

  Owned<Project> project{new Project};
  Arrangement* arrangement = nullptr;
  std::vector<Track*> tracks;
  Sequence* sequence = nullptr;
  Sequence* nested = nullptr;  // a child of sequence
  Sound* sound = nullptr;
  Parameter* parameter = nullptr;
  Preset* preset = nullptr;
  DeviceMap* deviceMap = nullptr;
  DeviceMap* inputMap = nullptr;
  ObjectTable objects;
};

class ChunkTest : public ModelTest {
 protected:
  // The bytes a writer produces.
  std::string Written(const std::function<void(ChunkWriter&)>& write) {
    const std::wstring path = folder.Path(L"chunk" + std::to_wstring(++files_));
    {
      FileHandle file(path);
      EXPECT_EQ(file.Create(0), kFileOk);
      ChunkWriter out(file);
      write(out);
      EXPECT_EQ(out.Flush(), kFileOk);
      EXPECT_EQ(file.Close(), kFileOk);
    }
    return ReadFileBytes(path);
  }

  static ChunkReader ReaderOf(const std::string& bytes) {
    return ChunkReader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }

  TempFolder folder;
  TestTree tree{token};

 private:
  int files_ = 0;
};

}  // namespace tarvik_test
