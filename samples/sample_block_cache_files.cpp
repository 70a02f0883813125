// The files of the sample-block cache: sound-file regions that blocks are
// bound to, and the spill files that unsaved blocks are written to.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/files/path_identity.h"
#include "core/files/path_utils.h"
#include "samples/sample_block_cache.h"

namespace {

// Names tried after the first one was found taken by another file.
constexpr int kSpillNameAttempts = 1000;

}  // namespace

// Each call makes a new CacheFile, even for a path already listed, so closing or holding by path
// has to walk the whole list. DetachBlock destroys the file when its last block leaves.
CacheFile* SampleBlockCache::AddSoundFile(const std::wstring& path, std::int64_t dataOffset, std::int32_t channels,
                                          std::int32_t bytesPerSample, bool unsigned8, bool bigEndian,
                                          FileHandle* opened) {
  SampleCacheLock hold(lock_);
  auto* file = new CacheFile(path);
  file->dataOffset = dataOffset;
  file->channels = channels;
  file->bytesPerSample = bytesPerSample;
  file->unsigned8 = unsigned8;
  file->bigEndian = bigEndian;
  // A failure shows at the first read.
  if (!IsHeldForWriting(*file) && (opened == nullptr || !file->file.Adopt(*opened)))
    file->file.Open(kFileReadOnly | kFileRandomAccess);
  soundFiles_.PushBack(file);
  // An overview pass compares this counter with the value it started with and stops at its next
  // piece when they differ. The counter goes 0, 1, 3, 5, so once advanced it is odd.
  AdvanceSoundFileCounter();
  return file;
}

void SampleBlockCache::AttachBlock(const LockToken& token, SampleBlock& block, CacheFile* file,
                                   std::int32_t fileChannel, const std::int16_t* minimums,
                                   const std::int16_t* maximums) {
  // The block leaves its old file's list before it joins the new one; the old file is destroyed if
  // this was its last block.
  if (block.file_ != nullptr) DetachBlock(token, block);
  block.file_ = file;
  block.fileChannel_ = fileChannel;
  block.fileOffset_ = 0;
  // One table without the other counts as no overview.
  const bool overviewGiven = minimums != nullptr && maximums != nullptr;
  if (block.residence_ == BlockResidence::Empty || overviewGiven) block.EnsureOverviewTable();
  // Only an Empty block changes residence here; a Resident one keeps its samples in memory.
  if (block.residence_ == BlockResidence::Empty) block.residence_ = BlockResidence::Stored;
  // Being bound does not prove that the file holds the same samples. Until a read or a spill sets
  // this, SpillBlock writes the samples out before freeing them.
  block.saved_ = false;
  if (overviewGiven) {
    const std::size_t entries = std::size_t(block.OverviewEntryCount());
    std::memcpy(block.minimums_, minimums, entries * sizeof(std::int16_t));
    std::memcpy(block.maximums_, maximums, entries * sizeof(std::int16_t));
    block.overviewValid_ = true;
  } else {
    block.overviewValid_ = false;
  }

  // Keeps the list sorted by start frame, with equal starts in order of binding; FirstBlockOfRead
  // and the read loops stop early on the strength of that order. The search resumes at the last
  // bound block if it starts no later, otherwise at the front. With starts 0, 0, 100 and the 100
  // bound last, another 100 goes to the end, while another 0 is searched from the front and lands
  // before the 100.
  SampleBlock* at = file->lastBound != nullptr && file->lastBound->start_ <= block.start_
                        ? file->blocks.Next(file->lastBound)
                        : file->blocks.First();
  while (at != nullptr && at->start_ <= block.start_) at = file->blocks.Next(at);
  file->blocks.Insert(&block, at);
  file->lastBound = &block;
}

void SampleBlockCache::LeavePreloadQueue(SampleBlock& block) noexcept {
  // The event is set only when a removal empties the queue, so a block that was not queued leaves
  // it alone.
  if (!PreloadList::IsLinked(&block)) return;
  PreloadList::Unlink(&block);
  if (preloads_.IsEmpty()) allLoaded_.Set();
}

void SampleBlockCache::DetachBlock(const LockToken&, SampleBlock& block) noexcept {
  LeavePreloadQueue(block);
  if (CacheFile* file = block.file_) {
    if (!file->spill) {
      // The overview walk keeps a pointer into this list between pieces; the new count makes it
      // stop before using a block that has left.
      AdvanceSoundFileCounter();
      if (file->lastBound == &block) file->lastBound = nullptr;
    }
    FileBlocks::Unlink(&block);
    if (file->blocks.IsEmpty()) DestroyFile(file);
  }
  block.file_ = nullptr;
  block.fileOffset_ = 0;
  block.saved_ = false;
}

void SampleBlockCache::DestroyFile(CacheFile* file) noexcept {
  {
    // Waits for a read or write in progress under the I/O lock. The guard ends before the file is
    // deleted.
    std::lock_guard<std::mutex> io(ioLock_);
    const FileStatus closed = file->file.Close();
    if (file->spill && Succeeded(closed)) FileSystemCalls().remove(file->file.Path());  // a failure is ignored
  }
  delete file;  // leaves its list
}

void SampleBlockCache::CloseSoundFile(const LockToken&, const std::wstring& path) {
  SampleCacheLock hold(lock_);
  for (CacheFile* file = soundFiles_.First(); file != nullptr; file = soundFiles_.Next(file)) {
    if (file->file.Path() != path) continue;
    std::lock_guard<std::mutex> io(ioLock_);
    file->file.Close();
  }
}

void SampleBlockCache::HoldForWriting(const LockToken&, const std::wstring& path) {
  SampleCacheLock hold(lock_);
  // Blocks stay bound during the hold; EnsureLoaded checks this list before it reopens a handle.
  heldForWriting_.push_back(path);
  for (CacheFile* file = soundFiles_.First(); file != nullptr; file = soundFiles_.Next(file)) {
    if (!IsSamePath(file->file.Path(), path)) continue;
    std::lock_guard<std::mutex> io(ioLock_);
    file->file.Close();
  }
  // An overview pass reading the file with a handle of its own stops at its
  // next piece.
  AdvanceSoundFileCounter();
}

void SampleBlockCache::ReleaseFromWriting(const std::wstring& path) {
  SampleCacheLock hold(lock_);
  // Removes one entry, so two holds need two releases. The comparison is exact: pass the path
  // spelled as it was when held.
  const auto held = std::find(heldForWriting_.begin(), heldForWriting_.end(), path);
  if (held != heldForWriting_.end()) heldForWriting_.erase(held);
}

bool SampleBlockCache::IsHeldForWriting(const CacheFile& file) const {
  for (const std::wstring& path : heldForWriting_) {
    if (IsSamePath(file.file.Path(), path)) return true;
  }
  return false;
}

void SampleBlockCache::CloseAfterFailedRead(CacheFile& file) {
  std::lock_guard<std::mutex> io(ioLock_);
  // EnsureLoaded opens a file only when its handle is closed, so without this it would go on using
  // the failed handle.
  file.file.Close();
}

CacheFile* SampleBlockCache::CreateSpillFile() {
  CacheFile* file = nullptr;
  for (int attempt = 0; attempt < kSpillNameAttempts; ++attempt) {
    wchar_t name[32];
    // The number moves on with every attempt, so a name found taken is not tried again: after
    // 00001 comes 00002.
    std::swprintf(name, sizeof name / sizeof name[0], L"TarvikCache%05d", int(nextSpillNumber_++));
    delete file;
    file = new CacheFile(JoinPath(cacheFolder_, spillPrefix_ + name));
    // Never empties a file that is there already: another instance's, or
    // one planted in the folder.
    if (Succeeded(file->file.Create(kFileRandomAccess | kFileExclusive | kFileCreateNew))) break;
    if (!FileExists(file->file.Path())) break;  // a failure shows at the first write
  }
  file->spill = true;
  spillFiles_.PushBack(file);
  return file;
}

void SampleBlockCache::AssignSpillSlot(const LockToken& token, SampleBlock& block) {
  if (block.file_ != nullptr) DetachBlock(token, block);
  const auto bytes = std::int64_t(block.SampleBytes());
  // Looked up after the detach, which may have destroyed the newest file.
  CacheFile* file = spillFiles_.Last();
  if (file == nullptr || file->size >= kSpillFileBytes) {
    if (file != nullptr && file->file.IsOpen()) {
      std::lock_guard<std::mutex> io(ioLock_);
      file->file.Flush();  // a failure is ignored
    }
    file = CreateSpillFile();
  }
  block.file_ = file;
  block.fileOffset_ = file->size;
  // Space is reserved here, before anything is written, and is not reused. The limit is tested
  // before adding: a file at 9,999,000 bytes still takes a block of 32,768 and ends at 10,031,768,
  // and the next block starts a new file.
  file->size += bytes;
  file->blocks.PushBack(&block);
}

bool SampleBlockCache::SpillBlock(const LockToken& token, SampleBlock& block) {
  if (block.residence_ != BlockResidence::Resident) return true;
  if (block.pinCount_ > 0) return false;
  // The overview needs the samples, so it is computed before they go. If that leaves the block
  // Empty, there is nothing to write.
  if (!block.overviewValid_) {
    block.ComputeOverview(token);
    if (block.residence_ == BlockResidence::Empty) return true;
  }
  if (!block.saved_) {
    // A block bound to a sound file moves to a spill file, since sound files are opened read-only.
    // One that already has a spill slot is written there again.
    if (block.file_ == nullptr || !block.file_->spill) AssignSpillSlot(token, block);
    std::lock_guard<std::mutex> io(ioLock_);
    FileHandle& handle = block.file_->file;
    if (!Succeeded(handle.Seek(std::uint64_t(block.fileOffset_))) ||
        !Succeeded(handle.Write(block.samples_, std::uint32_t(block.SampleBytes())))) {
      // The block stays Resident and keeps its slot, so a later try writes at the same offset.
      return false;
    }
    block.saved_ = true;
  }
  block.residence_ = BlockResidence::Stored;
  UnlinkResident(block);
  FreeSamples(block.samples_);
  block.samples_ = nullptr;
  return true;
}

std::size_t SampleBlockCache::SpillFileCount() noexcept {
  SampleCacheLock hold(lock_);
  std::size_t count = 0;
  for (CacheFile* f = spillFiles_.First(); f != nullptr; f = spillFiles_.Next(f)) ++count;
  return count;
}
