// Loading a sound from its file and saving it through a temporary file.

#include <memory>
#include <vector>

#include "core/files/path_utils.h"
#include "core/files/temporary_save.h"
#include "core/platform/native_file.h"
#include "core/platform/thread_services.h"
#include "model/sounds/sound.h"
#include "samples/cache_file.h"
#include "samples/file_write_hold.h"
#include "samples/sample_block_cache.h"

namespace {

bool ReadsFile(const SampleBlock& block, const std::wstring& path) {
  return block.File() != nullptr && !block.File()->spill && block.File()->file.Path() == path;
}

// A reader that the write hold stopped (an overview pass reading with a
// handle of its own) lets go of the file at its next piece; until then the
// replace meets a file in use and is tried again, for half a second at most.
constexpr int kReplaceAttempts = 20;
constexpr std::uint32_t kReplaceRetryMs = 25;

FileStatus ReplaceOnceLetGo(const std::wstring& temporary, const std::wstring& path) {
  FileStatus status = ReplaceWithTemporary(temporary, path);
  for (int attempt = 1; attempt < kReplaceAttempts && (status == kFileInaccessible || status == kFileLocked);
       ++attempt) {
    SleepMilliseconds(kReplaceRetryMs);
    status = ReplaceWithTemporary(temporary, path);
  }
  return status;
}

}  // namespace

std::weak_ptr<const void> Sound::Lifetime() {
  if (lifetime_ == nullptr) lifetime_ = std::make_shared<const char>('\0');
  return lifetime_;
}

FileStatus Sound::LoadFile(LockToken& token) {
  if (filePath_.empty()) return kFileOk;
  const SoundFileFormats* formats = GetSoundFileFormats();
  const FileStatus status = formats != nullptr ? formats->read(token, *this, filePath_) : kFileUnsupported;
  // A file cut short still gave the sound what it holds.
  SetMissingFlag(status < 0 && status != kFileCutShort);
  SetContentDirtyFlag(false);
  return status;
}

bool Sound::LoadForEdit(LockToken& token, std::int64_t first, std::int64_t end) {
  for (SoundChannel* channel : channels_) {
    if (!channel->LoadRange(token, first, end)) {
      SetMissingFlag(true);
      return false;
    }
  }
  return true;
}

FileStatus Sound::SaveFile(LockToken& token, const std::wstring& target, const SoundWriteOptions& options) {
  const bool ownFile = target.empty();
  const std::wstring path = ownFile ? filePath_ : target;
  if (path.empty()) return kFileFailed;
  RemoveLeftoverTemporaries(path);
  const std::wstring temporary = TemporaryNameFor(path);
  if (temporary.empty()) return kFileCannotWrite;
  const SoundFileFormats* formats = GetSoundFileFormats();
  if (formats == nullptr) return kFileUnsupported;

  SoundDataLayout written;
  // Nothing reads the file while it is being written, nor holds it open
  // when it has to go again.
  FileWriteHold writing(token, temporary);
  FileStatus status = formats->write(token, *this, temporary, path, options, &written);
  bool replaced = temporary == path;
  if (Succeeded(status) && temporary != path) {
    if (!written.wholeSound && !LoadBlocksOf(token, path)) {
      status = kFileNotFound;
    } else {
      // One step: either the old file or the new one is there. No block is
      // read from it until every block is bound to the new one.
      FileWriteHold replacing(token, path);
      status = ReplaceOnceLetGo(temporary, path);
      replaced = Succeeded(status);
      if (replaced && written.wholeSound) RebindToFile(token, path, written);
    }
  }
  if (!Succeeded(status)) {
    // A partial file, or one that could not take the target's place: the
    // sound still holds what it would have held, and the old file is as it
    // was.
    DiscardTemporary(temporary);
    // Samples that could not be read from the sound's file stay bound to
    // it, and the sound shows as missing.
    if (HasUnreadableBlocks()) SetMissingFlag(true);
    return status;
  }
  if (replaced && ownFile) {
    SetContentDirtyFlag(false);
    // The file holds every sample of the sound again.
    SetMissingFlag(false);
    if (temporary != path) MarkActive();
  }
  // The file holds exactly what the blocks show: reading it again needs no
  // overview pass.
  if (replaced && written.wholeSound) SampleBlockCache::StoreOverview(token, path, length_, channels_);
  return status;
}

void Sound::RebindToFile(LockToken& token, const std::wstring& path, const SoundDataLayout& written) {
  SampleBlockCache* cache = SampleBlockCache::Current();
  if (cache == nullptr) return;
  CacheFile* file = nullptr;
  SampleCacheLock hold(cache->Mutex());
  std::vector<std::int16_t> overview;
  for (std::size_t c = 0; c < channels_.size(); ++c) {
    for (SampleBlock* b = channels_[c]->FirstBlock(); b != nullptr; b = channels_[c]->NextBlock(b)) {
      if (!ReadsFile(*b, path)) continue;
      if (file == nullptr) {
        file = cache->AddSoundFile(path, written.dataOffset, written.channels, written.bytesPerSample,
                                   written.unsigned8, written.bigEndian);
      }
      const std::size_t entries = std::size_t(b->OverviewEntryCount());
      const bool keep = b->IsOverviewValid() && b->Minimums() != nullptr;
      if (keep) {
        overview.assign(b->Minimums(), b->Minimums() + entries);
        overview.insert(overview.end(), b->Maximums(), b->Maximums() + entries);
      }
      cache->AttachBlock(token, *b, file, std::int32_t(c), keep ? overview.data() : nullptr,
                         keep ? overview.data() + entries : nullptr);
    }
  }
}

bool Sound::HasUnreadableBlocks() const {
  SampleBlockCache* cache = SampleBlockCache::Current();
  if (cache == nullptr) return false;
  SampleCacheLock hold(cache->Mutex());
  for (const SoundChannel* channel : channels_) {
    for (const SampleBlock* b = channel->FirstBlock(); b != nullptr; b = channel->NextBlock(b)) {
      const CacheFile* file = b->File();
      if (b->Residence() == BlockResidence::Stored && file != nullptr && !file->spill && file->missing) return true;
    }
  }
  return false;
}

bool Sound::LoadBlocksOf(LockToken& token, const std::wstring& path) {
  SampleBlockCache* cache = SampleBlockCache::Current();
  if (cache == nullptr) return true;
  SampleCacheLock hold(cache->Mutex());
  for (SoundChannel* channel : channels_) {
    for (SampleBlock* b = channel->FirstBlock(); b != nullptr; b = channel->NextBlock(b)) {
      if (!ReadsFile(*b, path)) continue;
      if (b->Residence() == BlockResidence::Stored && !cache->EnsureLoaded(token, *b)) return false;
      cache->DetachBlock(token, *b);
    }
  }
  return true;
}
