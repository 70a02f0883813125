#pragma once
// Chunk data of a project file read into a small tree (project; arrangement
// with three tracks; a sequence with a nested sequence; a sound; parameter,
// preset and two device mappings, numbered 1 to 9 in that order). The first
// input byte is the format version of the data that follows. What was read
// is written again, must read back into a fresh tree and write the same
// bytes from there.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/files/file_handle.h"
#include "core/project_lock.h"
#include "fuzz/support/fuzz_input_file.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/devices/preset.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"
#include "storage/projectfile/chunk_reader.h"
#include "storage/projectfile/chunk_writer.h"
#include "storage/projectfile/object_table.h"

namespace tarvik_fuzz {

constexpr unsigned kNewestChunkVersion = 27;

struct ChunkTree {
  ChunkTree(LockToken& token, int trackCount) : token_(token) {
    arrangement = Attach(new Arrangement(token), *project);
    for (int i = 0; i < trackCount; ++i) arrangement->AddTrack(token, new Track(token), nullptr);
    auto* sequence = Attach(new Sequence(token), *project);
    Attach(new Sequence(token), *sequence);
    Attach(new Sound(token), *project);
    Attach(new Parameter(), *project);
    Attach(new Preset(), *project);
    Attach(new DeviceMap(), *project);
    Attach(new DeviceMap(), *project);
    NumberFileIndexes(*project, objects);
  }
  ~ChunkTree() { project->Delete(token_); }
  template <class T>
  T* Attach(T* object, DatabaseObject& parent) {
    object->AttachChild(token_, parent, nullptr);
    return object;
  }

  LockToken& token_;
  Project* project = new Project;
  Arrangement* arrangement = nullptr;
  ObjectTable objects;
};

// What write() puts into a chunk, through a file as the project file
// writes it.
template <class Write>
std::vector<std::uint8_t> WrittenBytes(Write& write, ChunkTree& tree) {
  static FuzzInputFile copy(".chunk");
  const std::wstring& path = copy.Write(nullptr, 0);
  {
    FileHandle file(path);
    if (file.Create(0) != kFileOk) std::abort();
    ChunkWriter out(file);
    write(out, tree);
    if (out.Flush() != kFileOk || file.Close() != kFileOk) std::abort();
  }
  FileHandle file(path);
  std::uint64_t written = 0;
  if (file.Open(kFileReadOnly) != kFileOk || file.GetSize(&written) != kFileOk) std::abort();
  std::vector<std::uint8_t> bytes(written);
  if (written > 0 && file.Read(bytes.data(), static_cast<std::uint32_t>(written)) != kFileOk) std::abort();
  return bytes;
}

// Reads data (after its version byte) into a tree, writes what write()
// picks of it and reads that back into a second tree, which must succeed
// and write the same bytes again.
template <class Read, class Write>
int FuzzChunk(const std::uint8_t* data, std::size_t size, int trackCount, Read read, Write write) {
  if (size == 0) return 0;
  const unsigned version = data[0] % (kNewestChunkVersion + 1);
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  ChunkTree first(token, trackCount);
  ChunkReader in(data + 1, size - 1);
  if (read(in, token, version, first) < 0) return 0;
  const std::vector<std::uint8_t> bytes = WrittenBytes(write, first);
  ChunkTree second(token, trackCount);
  ChunkReader again(bytes.data(), bytes.size());
  if (read(again, token, kNewestChunkVersion, second) < 0) std::abort();
  if (WrittenBytes(write, second) != bytes) std::abort();
  return 0;
}

}  // namespace tarvik_fuzz
