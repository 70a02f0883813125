#pragma once
// A file that holds samples of blocks: a region of a sound file that blocks
// are read from on demand, or a spill file that the cache writes blocks to
// when memory runs short.

#include <cstdint>
#include <string>

#include "core/files/file_handle.h"
#include "core/lists/intrusive_list.h"
#include "core/refs/object_ref.h"

class OverviewSubject;
class SampleBlock;
struct FileBlockTag;
struct CacheFileTag;

struct CacheFile : ListNode<CacheFileTag> {
  explicit CacheFile(std::wstring path) : file(std::move(path)) {}

  // Bytes per frame of a sound file.
  std::int64_t FrameBytes() const noexcept { return std::int64_t(channels) * bytesPerSample; }

  FileHandle file;  // may be closed; reopened on the next read
  bool spill = false;
  bool overviewWanted = false;  // sound files: the worker reads overviews from it
  bool unsigned8 = false;  // sound files: 128 is silence
  bool bigEndian = false;
  // Sound files: a read failed (a removed drive, a short file); the sound
  // is to be shown as missing. Cleared by the next read that succeeds.
  bool missing = false;
  std::int64_t size = 0;        // spill files: bytes handed out
  std::int64_t dataOffset = 0;  // sound files: byte position of frame 0
  std::int32_t channels = 1;
  std::int32_t bytesPerSample = 0;
  // Sound files: ordered by start, equal starts in binding order. Spill
  // files: in the order space was handed out.
  IntrusiveList<SampleBlock, FileBlockTag> blocks;
  SampleBlock* lastBound = nullptr;
  // Sound files: the sound whose overview is read from the file; `subject`
  // is used only while `soundRef` (which clears itself) is set.
  ObjectRef soundRef;
  OverviewSubject* subject = nullptr;

  OverviewSubject* Subject() const noexcept { return soundRef.Get() != nullptr ? subject : nullptr; }
};
