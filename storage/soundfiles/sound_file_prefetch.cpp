#include "storage/soundfiles/sound_file_prefetch.h"

#include <algorithm>
#include <exception>

#include "core/files/file_handle.h"
#include "core/platform/native_file.h"
#include "core/riff/riff_file.h"

namespace {

thread_local SoundFilePrefetch* installedPrefetch = nullptr;

// The sample data chunks of WAVE and AIFF files, which the readers bind to
// instead of loading; the AIFF reader reads the eight bytes of offset and
// block size at its start.
class SampleDataSkip : public ChunkHandler {
 public:
  SampleDataSkip(RiffFile& file, const char (&id)[5], std::uint32_t leading)
      : ChunkHandler(file, FourCc(id), ReadsItself), leading_(leading) {}
  FileStatus Read() override {
    std::uint8_t head[8];
    if (leading_ != 0 && Size() >= leading_) File()->FileHandle::Read(head, leading_);
    return kFileOk;
  }

 private:
  std::uint32_t leading_;
};

// Walks a sound file's form as its reader does, loading every chunk but
// the sample data; the reads land in the image the file records into.
class SoundHeaderWalk : public RiffFile {
 public:
  explicit SoundHeaderWalk(std::wstring path) : RiffFile(std::move(path)), wave_(*this, "data", 0), aiff_(*this, "SSND", 8) {
    SetToleratesRaggedEnd(true);
  }

  void Walk() {
    const std::uint32_t type = PeekFormType();
    if (type != 0) ReadForm(type);
  }

 private:
  SampleDataSkip wave_;
  SampleDataSkip aiff_;
};

bool SizeAndTime(const FileHandle& file, std::uint64_t* size, std::uint64_t* writeTime) {
  return Succeeded(file.GetSize(size)) && Succeeded(file.GetWriteTime(writeTime));
}

}  // namespace

SoundFilePrefetch::SoundFilePrefetch(const std::vector<std::wstring>& paths) : previous_(installedPrefetch) {
  installedPrefetch = this;
  for (const std::wstring& path : paths) {
    if (index_.contains(path)) continue;
    index_.emplace(path, entries_.size());
    entries_.push_back(std::make_unique<Entry>());
    entries_.back()->path = path;
  }
  const std::size_t workers = std::min({kMaxWorkers, entries_.size(), std::size_t(std::max(1u, std::thread::hardware_concurrency()))});
  try {
    for (std::size_t i = 0; i < workers; ++i) workers_.emplace_back(&SoundFilePrefetch::Work, this);
  } catch (const std::exception&) {
    // Fewer workers, or none: what no worker reads is read as usual.
    std::lock_guard<std::mutex> hold(lock_);
    if (workers_.empty()) next_ = entries_.size();
  }
}

SoundFilePrefetch::~SoundFilePrefetch() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    stopping_ = true;
  }
  for (std::thread& worker : workers_) worker.join();
  installedPrefetch = previous_;
}

SoundFilePrefetch* SoundFilePrefetch::OfThisThread() noexcept { return installedPrefetch; }

void SoundFilePrefetch::Work() {
  for (;;) {
    Entry* entry = nullptr;
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (stopping_ || next_ == entries_.size()) return;
      entry = entries_[next_++].get();
    }
    try {
      ReadAhead(*entry);
    } catch (const std::exception&) {
      entry->handle.reset();
      entry->usable = false;
    }
    {
      std::lock_guard<std::mutex> hold(lock_);
      entry->done = true;
    }
    finished_.notify_all();
  }
}

void SoundFilePrefetch::ReadAhead(Entry& entry) {
  auto handle = std::make_unique<FileHandle>(entry.path);
  if (!Succeeded(handle->Open(kFileReadOnly | kFileRandomAccess))) return;
  if (!SizeAndTime(*handle, &entry.image.size, &entry.image.writeTime)) return;
  {
    // The walk reads through the handle kept for the cache, and gives it back.
    SoundHeaderWalk walk(entry.path);
    if (!walk.Adopt(*handle)) return;
    walk.RecordReadsInto(&entry.image);
    walk.Walk();
    if (!handle->Adopt(walk)) return;
  }
  // A file written while it was walked is read as usual.
  std::uint64_t size = 0, writeTime = 0;
  if (!SizeAndTime(*handle, &size, &writeTime) || size != entry.image.size || writeTime != entry.image.writeTime) return;
  entry.handle = std::move(handle);
  entry.usable = true;
}

SoundFilePrefetch::Entry* SoundFilePrefetch::Find(const std::wstring& path) {
  const auto found = index_.find(path);
  return found == index_.end() ? nullptr : entries_[found->second].get();
}

bool SoundFilePrefetch::OpenAhead(FileHandle& file) {
  Entry* entry = Find(file.Path());
  if (entry == nullptr || file.IsOpen() || workers_.empty()) return false;
  {
    std::unique_lock<std::mutex> hold(lock_);
    finished_.wait(hold, [entry] { return entry->done; });
    if (!entry->usable || entry->opened) return false;
    entry->opened = true;
  }
  // The path must still name the file read ahead.
  FileAttributes now;
  if (FileSystemCalls().attributes(entry->path, &now) != FileError::None || !now.exists ||
      now.size != entry->image.size || now.writeTime != entry->image.writeTime) {
    entry->usable = false;
    entry->handle.reset();
    return false;
  }
  file.ServeReadsFrom(entry->image, kFileReadOnly);
  return true;
}

std::unique_ptr<FileHandle> SoundFilePrefetch::TakeHandle(const std::wstring& path) {
  Entry* entry = Find(path);
  if (entry == nullptr) return nullptr;
  std::lock_guard<std::mutex> hold(lock_);
  if (!entry->opened || !entry->usable) return nullptr;
  entry->usable = false;
  return std::move(entry->handle);
}
