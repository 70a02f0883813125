// The worker's overview reading: sound files that still lack overviews are
// read in pieces through a handle of the worker's own, and the blocks read
// are released again at once, so a long file does not disturb the resident
// set. What was read while the files changed is thrown away. A file that
// cannot be opened or read holds back none of the files behind it.

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

#include "samples/cache_file.h"
#include "samples/sample_block_cache.h"
#include "samples/sound_channel.h"

namespace {

constexpr std::int32_t kOverviewPieceFrames = 65536;

std::atomic<OverviewStore> gOverviewStore{nullptr};

bool LacksOverview(const SampleBlock& block) noexcept {
  return block.Residence() == BlockResidence::Stored && !block.IsOverviewValid();
}

// The frames of the file's first run of blocks lacking overviews: from the
// first such block (in file order) over every one that follows it and
// starts at or before the end so far. False when the file has none.
bool FindOverviewRange(const CacheFile& file, std::int64_t& start, std::int64_t& end) noexcept {
  const SampleBlock* first = file.blocks.First();
  while (first != nullptr && !LacksOverview(*first)) first = file.blocks.Next(first);
  if (first == nullptr) return false;
  start = first->Start();
  end = first->End();
  for (const SampleBlock* b = file.blocks.Next(first); b != nullptr && b->Start() <= end; b = file.blocks.Next(b)) {
    if (LacksOverview(*b)) end = std::max(end, b->End());
  }
  return true;
}

}  // namespace

void SampleBlockCache::SetOverviewStore(OverviewStore store) noexcept { gOverviewStore.store(store); }

bool SampleBlockCache::StoreOverview(const LockToken& token, const std::wstring& path, std::int64_t frames,
                                     std::span<const SoundChannel* const> channels) {
  const OverviewStore store = gOverviewStore.load();
  return store != nullptr && store(token, path, frames, channels);
}

void SampleBlockCache::RequestOverview(const LockToken& token, CacheFile& file, OverviewSubject& sound) {
  SampleCacheLock hold(lock_);
  if (file.spill) return;
  file.overviewWanted = true;
  overviewWork_ = true;
  file.subject = &sound;
  file.soundRef.SetTarget(token, &sound.OverviewTarget());
}

void SampleBlockCache::PrioritizeSound(const LockToken&, OverviewSubject& sound) {
  SampleCacheLock hold(lock_);
  for (SoundChannel* channel : sound.OverviewChannels()) {
    const SampleBlock* first = channel->FirstBlock();
    if (first == nullptr) continue;
    CacheFile* file = first->file_;
    if (file != nullptr && !file->spill && file->overviewWanted) {
      FileList::Unlink(file);
      soundFiles_.PushFront(file);
      AdvanceSoundFileCounter();
    }
    return;
  }
}

void SampleBlockCache::MarkOverviewUnreadable(CacheFile& file) {
  file.missing = true;
  if (OverviewSubject* sound = file.Subject()) sound->OverviewFileReadable(false);
}

void SampleBlockCache::FinishOverview(const LockToken& token, CacheFile& file) {
  SampleCacheLock hold(lock_);
  file.overviewWanted = false;
  if (OverviewSubject* sound = file.Subject()) {
    sound->OverviewChanged();
    StoreOverviewIfComplete(token, file, *sound);
  }
}

void SampleBlockCache::StoreOverviewIfComplete(const LockToken& token, CacheFile& file, OverviewSubject& sound) {
  if (gOverviewStore.load() == nullptr) return;
  std::vector<const SoundChannel*> channels;
  std::int64_t frames = 0;
  for (const SoundChannel* channel : sound.OverviewChannels()) {
    for (const SampleBlock* b = channel->FirstBlock(); b != nullptr; b = channel->NextBlock(b)) {
      if (!b->IsOverviewValid() || b->file_ != &file) return;
    }
    channels.push_back(channel);
    frames = std::max(frames, channel->Length());
  }
  StoreOverview(token, file.file.Path(), frames, channels);
}

SampleBlockCache::OverviewRead SampleBlockCache::ReadOverview() {
  CacheFile* file = nullptr;
  std::int64_t rangeStart = 0;
  std::int64_t rangeEnd = 0;
  // What the read needs of the file is taken under the locks: once they
  // are left, the file may go with the last of its blocks.
  std::int32_t counter = 0;
  std::int64_t frameBytes = 0;
  std::optional<FileHandle> handle;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    SampleCacheLock hold(lock_);
    bool deferred = false;  // a file being written is read in a later pass
    // Files that could not be opened now: they go behind the others, which
    // are read first, and are tried again in a later pass.
    std::vector<CacheFile*> unopened;
    for (CacheFile* f = soundFiles_.First(); f != nullptr; f = soundFiles_.Next(f)) {
      if (!f->overviewWanted) continue;
      if (IsHeldForWriting(*f)) {
        deferred = true;
        continue;
      }
      if (!FindOverviewRange(*f, rangeStart, rangeEnd)) {
        FinishOverview(token, *f);
        continue;
      }
      frameBytes = f->FrameBytes();
      const auto position = std::uint64_t(f->dataOffset + frameBytes * rangeStart);
      counter = soundFileCounter_;
      handle.emplace(f->file.Path());
      // Opened under the lock, so that no hold for writing comes between the
      // check and the open (a later one stops the pass at its next piece).
      if (Succeeded(handle->Open(kFileReadOnly)) && Succeeded(handle->Seek(position))) {
        file = f;
        break;
      }
      handle.reset();
      // The files changed meanwhile: none of them is touched again.
      if (soundFileCounter_ != counter) return OverviewRead::kStopped;
      MarkOverviewUnreadable(*f);
      unopened.push_back(f);
    }
    for (CacheFile* f : unopened) {
      FileList::Unlink(f);
      soundFiles_.PushBack(f);
    }
    if (file == nullptr) {
      if (deferred || !unopened.empty()) return OverviewRead::kNone;
      overviewWork_ = false;
      backgroundBuffer_.reset();
      backgroundCapacity_ = 0;
      return OverviewRead::kNone;
    }
    Reserve(backgroundBuffer_, backgroundCapacity_, std::size_t(frameBytes) * kOverviewPieceFrames);
  }

  SampleBlock* resume = nullptr;  // valid while the sound-file counter is unchanged
  OverviewRead result = OverviewRead::kStopped;
  for (std::int64_t at = rangeStart; at < rangeEnd && !StopRequested();) {
    ServePreloads();
    const auto count = std::int32_t(std::min<std::int64_t>(kOverviewPieceFrames, rangeEnd - at));
    const bool read = Succeeded(handle->Read(backgroundBuffer_.get(), std::uint32_t(frameBytes * count)));

    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    SampleCacheLock hold(lock_);
    if (soundFileCounter_ != counter) break;
    if (!read) {
      // Cut short or gone since it was opened: given up, and the files
      // behind it are read on.
      MarkOverviewUnreadable(*file);
      FinishOverview(token, *file);
      result = OverviewRead::kGivenUp;
      break;
    }
    if (file->missing) {
      file->missing = false;
      if (OverviewSubject* sound = file->Subject()) sound->OverviewFileReadable(true);
    }
    ApplyOverviewPiece(token, *file, rangeStart, at, count, resume);
    at += count;
    if (at >= rangeEnd) result = OverviewRead::kDone;
    const SampleBlock* last = file->blocks.Last();
    OverviewSubject* sound = file->Subject();
    if (last == nullptr || last->start_ < at) {
      file->overviewWanted = false;
      if (sound != nullptr) {
        sound->OverviewChanged();
        StoreOverviewIfComplete(token, *file, *sound);
      }
    } else if (sound != nullptr) {
      if (ProjectLock::OwnedGuard exclusive = ProjectLock::Global().TryLockExclusive()) {
        sound->OverviewDataChanged(rangeStart, rangeEnd);
      } else {
        sound->OverviewChanged();
      }
    }
  }
  handle->Close();
  return result;
}

void SampleBlockCache::ApplyOverviewPiece(const LockToken& token, CacheFile& file, std::int64_t rangeStart,
                                          std::int64_t first, std::int32_t count, SampleBlock*& resume) {
  const std::int64_t end = first + count;
  const std::uint8_t* piece = backgroundBuffer_.get();
  const ReadTaker takes = [](const SampleBlock& b, std::int64_t start, std::int64_t) {
    return LacksOverview(b) && b.start_ >= start;
  };
  // Every block before `resume` ends before this piece, and so before every
  // later one: the walk starts there rather than at the front of the file.
  SampleBlock* b = resume != nullptr ? resume : file.blocks.First();
  while (b != nullptr && b->End() <= first) b = file.blocks.Next(b);
  SampleBlock* const begin = b;
  resume = begin;
  for (; b != nullptr && b->start_ < end; b = file.blocks.Next(b)) {
    if (b->End() <= first) continue;
    // Held outside the memory in use: the block is released again below.
    if (takes(*b, rangeStart, 0) && b->samples_ == nullptr) b->samples_ = AllocateSamples(b->SampleBytes());
  }
  DeinterleaveInTiles(file, begin, piece, first, count, takes, rangeStart, 0);
  for (b = begin; b != nullptr && b->start_ < end; b = file.blocks.Next(b)) {
    if (!(LacksOverview(*b) && b->start_ >= rangeStart && b->End() <= end && b->samples_ != nullptr)) continue;
    b->EnsureOverviewTable();
    b->residence_ = BlockResidence::Resident;
    b->saved_ = true;
    // Pinned, so that admitting it cannot spill it: it stays in the file's
    // list, and the walk goes on from it. Blocks that admitting it spills
    // out of a sound file advance the counter, which ends the pass before
    // the next piece.
    ++b->pinCount_;
    AdmitBlock(token, *b);
    --b->pinCount_;
    b->ComputeOverview(token);
    b->Restamp();
    if (b->residence_ == BlockResidence::Resident) {
      b->residence_ = BlockResidence::Stored;
      UnlinkResident(*b);
      FreeSamples(b->samples_);
      b->samples_ = nullptr;
    }
  }
}
