/*
 * Serves pictures at requested sizes from memory, from a database of pixel rows or from the
 * picture files. Request adds a size record to the path's entry and queues the path; the worker
 * takes it, finds or makes the picture, puts it in the record and emits the entry's signal, after
 * which Lookup returns it. Destroying the ImageRequest releases the record. mapLock_ guards the
 * entries, queueLock_ the queue, databaseLock_ the database and decoderLock_ the decoders; each is
 * let go before another is taken.
 */
#include "storage/imagecache/project_image_cache.h"

#include <atomic>
#include <cmath>
#include <exception>

#include "core/files/file_handle.h"
#include "core/platform/thread_services.h"
#include "core/text/date_time.h"
#include "core/text/utf8.h"
#include "storage/databases/file_write_time.h"
#include "storage/databases/unused_rows.h"
#include "storage/imagecache/stored_pixels.h"

namespace {

std::atomic<ProjectImageCache*> current{nullptr};

constexpr double kScalingBlur = 0.6;

// A width of 0 asks for the picture at its own size; the height is not looked at.
bool IsFullSizeRequest(PixelSize size) { return size.width == 0; }

// An empty bitmap becomes a null handle, so callers need only one test for failure.
SharedBitmap Shared(Bitmap&& bitmap) {
  if (bitmap.IsEmpty()) return {};
  SharedBitmap shared = MakeSharedBitmap();
  *shared = std::move(bitmap);
  return shared;
}

// Applied to pictures decoded from files; those unpacked from the database are not tested again.
bool AcceptablePicture(const Bitmap& bitmap) {
  if (bitmap.width < ProjectImageCache::kSmallestPicture || bitmap.height < ProjectImageCache::kSmallestPicture)
    return false;
  const double ratio = static_cast<double>(bitmap.width) / bitmap.height;
  return ratio <= ProjectImageCache::kWidestRatio && ratio >= ProjectImageCache::kNarrowestRatio;
}

}  // namespace

// Gives back the use that Request counted. The request refers to the cache, so the cache must
// outlive it.
ImageRequest::~ImageRequest() { cache_.Release(path_, size_); }

ProjectImageCache::ProjectImageCache() : worker_(&ProjectImageCache::RunWorker, this) {
  ProjectImageCache* none = nullptr;
  // Only the first cache becomes the current one; a further cache alive beside it leaves it in
  // place.
  current.compare_exchange_strong(none, this, std::memory_order_acq_rel);
}

ProjectImageCache::~ProjectImageCache() {
  ProjectImageCache* self = this;
  current.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
  // The worker uses the queue, the entries and the database, so it must end before they are
  // emptied and closed.
  worker_.Stop();
  {
    std::lock_guard hold(queueLock_);
    queue_.clear();
  }
  {
    std::lock_guard hold(mapLock_);
    images_.clear();
  }
  std::lock_guard hold(databaseLock_);
  database_.Close();
}

ProjectImageCache* ProjectImageCache::Current() noexcept { return current.load(std::memory_order_acquire); }

const SqlSchema& ProjectImageCache::Schema() {
  // The key is path, width and height together, so one file can have its full-size row and several
  // scaled rows.
  static const SqlSchema schema{{"Images",
                                 {{"FilePath", kSqlText | kSqlPrimaryKey | kSqlNotNull},
                                  {"FileWriteTime", kSqlInteger},
                                  {"AccessTime", kSqlTime | kSqlIndex1},
                                  {"IsResized", kSqlInteger},
                                  {"Width", kSqlInteger | kSqlPrimaryKey},
                                  {"Height", kSqlInteger | kSqlPrimaryKey},
                                  {"BitsPerPixel", kSqlInteger},
                                  {"Data", kSqlBlob}}}};
  return schema;
}

// On failure the database is left closed, and the other methods then work without stored rows. The
// worker starts only after a success and keeps running if the cache is opened again.
bool ProjectImageCache::Open(const std::string& utf8Path, bool startWorker) noexcept {
  std::lock_guard hold(databaseLock_);
  try {
    database_.Close();
    if (!database_.OpenFile(utf8Path) || !database_.EnsureSchema(Schema())) {
      database_.Close();
      return false;
    }
    DeleteUnusedRows();
  } catch (const std::exception&) {
    database_.Close();
    return false;
  }
  if (startWorker && !worker_.IsRunning()) worker_.Start();
  return true;
}

// Catches its own errors so that a failed purge does not make Open fail.
void ProjectImageCache::DeleteUnusedRows() {
  try {
    DeleteRowsUnusedFor(database_, Schema().front().name, kUnusedRowSeconds);
  } catch (const std::exception&) {
    // Old rows only cost room.
  }
}

// Call with mapLock_ held and drop the pointer before unlocking, since Release may erase the
// entry.
ImageEntry* ProjectImageCache::EntryOf(const std::wstring& path) {
  const auto found = images_.find(path);
  return found != images_.end() ? found->second.get() : nullptr;
}

void ProjectImageCache::Queue(const std::wstring& path) {
  {
    std::lock_guard hold(queueLock_);
    queue_.push_back(path);
  }
  // Set after the path is in the queue, so the woken worker finds it. A path queued twice does no
  // harm: the second pass finds no record waiting.
  wake_.Set();
}

std::optional<std::wstring> ProjectImageCache::TakeQueuedPath() {
  std::lock_guard hold(queueLock_);
  if (queue_.empty()) return std::nullopt;
  std::wstring path = std::move(queue_.front());
  queue_.pop_front();
  return path;
}

// Requests for the same path and size share one record and count their uses in it. Only a new size
// is queued; for a known one the caller may find the picture with Lookup at once. A negative size
// gives null.
std::unique_ptr<ImageRequest> ProjectImageCache::Request(const std::wstring& path, PixelSize size, Signal* listener) {
  if (size.width < 0 || size.height < 0) return nullptr;
  bool queue = false;
  {
    std::lock_guard hold(mapLock_);
    std::unique_ptr<ImageEntry>& slot = images_[path];
    if (!slot) slot = std::make_unique<ImageEntry>();
    // Connected before the path is queued, so the listener cannot miss the signal for a new
    // record.
    if (listener != nullptr) listener->ConnectTo(slot->signal);
    bool found = false;
    for (ImageSizeRecord& record : slot->records) {
      if (record.size == size) {
        ++record.useCount;
        found = true;
        break;
      }
    }
    if (!found) {
      slot->records.push_back({1, size, IsFullSizeRequest(size), false, {}});
      queue = true;
    }
  }
  if (queue) Queue(path);
  return std::make_unique<ImageRequest>(*this, path, size);
}

// Does not wait: the result is null while the record has no picture and when no such size was
// requested.
SharedBitmap ProjectImageCache::Lookup(const std::wstring& path, PixelSize size) {
  std::lock_guard hold(mapLock_);
  if (ImageEntry* entry = EntryOf(path))
    for (const ImageSizeRecord& record : entry->records)
      if (record.size == size) return record.image;
  return {};
}

void ProjectImageCache::Release(const std::wstring& path, PixelSize size) {
  std::lock_guard hold(mapLock_);
  const auto found = images_.find(path);
  if (found == images_.end()) return;
  std::vector<ImageSizeRecord>& records = found->second->records;
  for (auto record = records.rbegin(); record != records.rend(); ++record) {
    if (record->size != size) continue;
    // A reverse iterator's base lies one element further on: for the record at index 2,
    // std::next(record).base() points to index 2 again, which is what erase needs.
    if (--record->useCount <= 0) records.erase(std::next(record).base());
    break;
  }
  // An entry lives only as long as it has records; its signal goes with it.
  if (records.empty()) images_.erase(found);
}

// Returns a copy, so the caller can read the records without the lock.
std::vector<ImageSizeRecord> ProjectImageCache::RecordsOf(const std::wstring& path) {
  std::lock_guard hold(mapLock_);
  ImageEntry* entry = EntryOf(path);
  return entry != nullptr ? entry->records : std::vector<ImageSizeRecord>{};
}

// Returns whether a row was written. Only 24 and 32 bits per pixel are accepted.
bool ProjectImageCache::Store(const std::wstring& path, bool fullSize, Bitmap& bitmap) {
  if (bitmap.bitsPerPixel != 24 && bitmap.bitsPerPixel != 32) return false;
  bool stored = false;
  {
    std::lock_guard hold(databaseLock_);
    if (database_.IsOpen()) {
      try {
        const std::optional<std::vector<std::uint8_t>> rows = PackPixelRows(bitmap);
        // A new full-size picture makes the scaled rows of the same path outdated, so all its rows
        // are removed, not just the one being replaced.
        if (fullSize) {
          SqlStatement remove;
          remove.PrepareOrThrow(database_, "DELETE FROM Images WHERE FilePath=?1");
          remove.BindText(1, ToUtf8(path));
          remove.Step();
        }
        if (rows) {
          SqlStatement insert;
          insert.PrepareOrThrow(database_, Schema().front().InsertOrReplaceSql());
          insert.BindText(1, ToUtf8(path));
          insert.BindInt64(2, std::int64_t(FileWriteTimeOrZero(path)));
          insert.BindTime(3, std::int64_t(CurrentFileTime()));
          insert.BindInt(4, fullSize ? 0 : 1);
          insert.BindInt(5, bitmap.width);
          insert.BindInt(6, bitmap.height);
          insert.BindInt(7, bitmap.bitsPerPixel);
          insert.BindBlob(8, rows->data(), rows->size());
          insert.Step();
          stored = true;
        }
      } catch (const std::exception&) {
        stored = false;
      }
    }
  }
  // Done even when no row was written: the pictures in memory are dropped, their records wait
  // again, and the worker serves them anew.
  if (fullSize) {
    {
      std::lock_guard hold(mapLock_);
      if (ImageEntry* entry = EntryOf(path)) {
        for (ImageSizeRecord& record : entry->records) {
          record.image.Reset();
          record.done = false;
        }
      }
    }
    Queue(path);
  }
  return stored;
}

// Gives 0 when the database is closed, the path has no row or the query fails.
std::int64_t ProjectImageCache::GetStoredWriteTime(const std::wstring& path) {
  std::lock_guard hold(databaseLock_);
  if (!database_.IsOpen()) return 0;
  try {
    SqlStatement select;
    select.PrepareOrThrow(database_, "SELECT FileWriteTime FROM Images WHERE FilePath=?1");
    select.BindText(1, ToUtf8(path));
    return select.Step() ? select.ColumnInt64(0) : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

// Call with databaseLock_ held. Path, width and height form the whole key, so at most one row
// changes.
void ProjectImageCache::TouchRow(const std::wstring& path, PixelSize size) {
  try {
    SqlStatement touch;
    touch.PrepareOrThrow(database_, "UPDATE Images SET AccessTime=?1 WHERE FilePath=?2 AND Width=?3 AND Height=?4");
    touch.BindTime(1, std::int64_t(CurrentFileTime()));
    touch.BindText(2, ToUtf8(path));
    touch.BindInt(3, size.width);
    touch.BindInt(4, size.height);
    touch.Step();
  } catch (const std::exception&) {
    // The row stays with its older time.
  }
}

SharedBitmap ProjectImageCache::LoadStoredFullSize(const std::wstring& path) {
  std::lock_guard hold(databaseLock_);
  if (!database_.IsOpen()) return {};
  try {
    SqlStatement select;
    select.PrepareOrThrow(database_, "SELECT Width,Height,BitsPerPixel,Data FROM Images WHERE FilePath=?1 AND IsResized=0");
    select.BindText(1, ToUtf8(path));
    if (!select.Step()) return {};
    // The pixels are unpacked while the statement is alive, because the column's bytes belong to
    // it.
    SharedBitmap image =
        Shared(UnpackPixelRows(select.ColumnInt64(0), select.ColumnInt64(1), select.ColumnInt64(2), select.ColumnBlob(3)));
    select.Finalize();
    if (image) TouchRow(path, image->Size());
    return image;
  } catch (const std::exception&) {
    return {};
  }
}

SharedBitmap ProjectImageCache::DecodePictureFile(const std::wstring& path) {
  FileHandle file(path);
  if (!Succeeded(file.Open(kFileReadOnly))) return {};
  std::uint64_t size = 0;
  std::vector<std::uint8_t> bytes;
  // An empty or oversized file leaves the bytes empty and so gives no picture; the limit is tested
  // before memory is taken.
  if (Succeeded(file.GetSize(&size)) && size > 0 && size < kMaxPictureFileBytes) {
    bytes.resize(static_cast<std::size_t>(size));
    if (!Succeeded(file.Read(bytes.data(), static_cast<std::uint32_t>(size)))) bytes.clear();
  }
  file.Close();
  if (bytes.empty()) return {};
  Bitmap picture;
  {
    // The decoders are shared, so one picture is decoded at a time; the file has been read and
    // closed by then.
    std::lock_guard hold(decoderLock_);
    if (!decoders_.Decode(picture, bytes.data(), bytes.size())) return {};
  }
  if (!AcceptablePicture(picture)) return {};
  return Shared(std::move(picture));
}

// Prefers the stored row to reading and decoding the file. A picture decoded here is not written
// to the database.
SharedBitmap ProjectImageCache::LoadFullSize(const std::wstring& path) {
  if (SharedBitmap stored = LoadStoredFullSize(path)) return stored;
  return DecodePictureFile(path);
}

// Returns the first stored picture that fits the request; fullSize is set only when one is found.
SharedBitmap ProjectImageCache::FindStored(const std::wstring& path, PixelSize size, bool& fullSize) {
  std::lock_guard hold(databaseLock_);
  if (!database_.IsOpen()) return {};
  try {
    SqlStatement select;
    select.PrepareOrThrow(database_,
                          "SELECT IsResized,Width,Height,BitsPerPixel,Data FROM Images WHERE FilePath=?1 AND Width>=?2 "
                          "AND Height>=?3");
    select.BindText(1, ToUtf8(path));
    select.BindInt(2, size.width);
    select.BindInt(3, size.height);
    while (select.Step()) {
      const std::int64_t width = select.ColumnInt64(1), height = select.ColumnInt64(2);
      // The query only asks for both sides to be large enough; Serves also wants one side equal.
      // The limits are tested before the values are narrowed to 32 bits.
      if (width > INT32_MAX || height > INT32_MAX ||
          !Serves({static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)}, size))
        continue;
      const bool full = select.ColumnInt64(0) == 0;
      SharedBitmap image = Shared(UnpackPixelRows(width, height, select.ColumnInt64(3), select.ColumnBlob(4)));
      // A row that cannot be unpacked is passed over, and a later one may still serve.
      if (!image) continue;
      // Ends the read before TouchRow updates the table; the image already holds its own pixels.
      select.Finalize();
      fullSize = full;
      TouchRow(path, image->Size());
      return image;
    }
  } catch (const std::exception&) {
  }
  return {};
}

// For a request of 200 by 100, pictures of 200 by 150 and 260 by 100 serve, but 300 by 150 does
// not, since neither side is equal.
bool ProjectImageCache::Serves(PixelSize image, PixelSize request) {
  return (image.width == request.width && image.height >= request.height) ||
         (image.height == request.height && image.width >= request.width);
}

// Keeps the proportions and covers the request, with one side equal to it, as Serves demands. A
// 400 by 300 source for 200 by 200 first gives 200 by 150, which is too low, so the height becomes
// 200 and the width 267. A smaller source is enlarged.
PixelSize ProjectImageCache::CoveringSize(PixelSize source, PixelSize request) {
  if (source.width <= 0 || source.height <= 0) return {};
  PixelSize scaled{request.width,
                   static_cast<std::int32_t>(std::lround(double(source.height) * request.width / source.width))};
  if (scaled.height < request.height) {
    scaled.height = request.height;
    scaled.width = static_cast<std::int32_t>(std::lround(double(source.width) * request.height / source.height));
  }
  return scaled;
}

// Tries the cheapest way first: a fitting picture in memory, then a stored row, then scaling the
// full-size picture. That picture is left in source, so the path's further sizes need not load it
// again.
void ProjectImageCache::ServeSized(const std::wstring& path, PixelSize size, SharedBitmap& source) {
  SharedBitmap image;
  bool full = false;
  {
    std::lock_guard hold(mapLock_);
    if (ImageEntry* entry = EntryOf(path)) {
      for (const ImageSizeRecord& record : entry->records) {
        if (record.image && Serves(record.image->Size(), size)) {
          image = record.image;
          full = record.fullSize;
          break;
        }
      }
    }
  }
  if (!image) image = FindStored(path, size, full);
  if (!image) {
    if (!source) source = LoadFullSize(path);
    if (!source) return;
    const PixelSize scaled = CoveringSize(source->Size(), size);
    SharedBitmap copy = MakeSharedBitmap();
    copy->ScaleFrom(*source, scaled, kScalingBlur);
    if (copy->IsEmpty()) return;
    // The result is not needed: the scaled copy is served from memory even if it could not be
    // stored.
    Store(path, false, *copy);
    image = copy;
    full = false;
  }
  std::lock_guard hold(mapLock_);
  // The entry is looked up again because the lock was free during the work and the last request
  // may have been released.
  ImageEntry* entry = EntryOf(path);
  if (entry == nullptr) return;
  for (ImageSizeRecord& record : entry->records) {
    if (record.size != size || record.image || !Serves(image->Size(), record.size)) continue;
    record.image = image;
    record.fullSize = full;
    record.done = true;
  }
  // Emitted under mapLock_, which keeps Release from erasing the entry meanwhile.
  entry->signal.Emit();
}

void ProjectImageCache::ServeFullSize(const std::wstring& path, SharedBitmap& source) {
  if (!source) source = LoadFullSize(path);
  if (!source) return;
  std::lock_guard hold(mapLock_);
  ImageEntry* entry = EntryOf(path);
  if (entry == nullptr) return;
  for (ImageSizeRecord& record : entry->records) {
    // Records that already have a picture keep it; the others share the one source bitmap.
    if (!record.fullSize || record.image) continue;
    record.image = source;
    record.done = true;
  }
  entry->signal.Emit();
}

void ProjectImageCache::ServePath(const std::wstring& path) {
  SharedBitmap source;
  {
    std::lock_guard hold(mapLock_);
    if (ImageEntry* entry = EntryOf(path)) {
      for (const ImageSizeRecord& record : entry->records) {
        // A full-size picture already in memory saves loading it again for the sizes still
        // waiting.
        if (record.fullSize && record.image) {
          source = record.image;
          break;
        }
      }
    }
  }
  // Takes one waiting record a round and serves it without the lock. Records may come and go
  // meanwhile, so each round searches from the start.
  for (;;) {
    std::optional<PixelSize> size;
    {
      std::lock_guard hold(mapLock_);
      if (ImageEntry* entry = EntryOf(path)) {
        for (ImageSizeRecord& record : entry->records) {
          if (record.done) continue;
          // Marked before the work, so a picture that cannot be had is tried once and does not
          // keep this loop running.
          record.done = true;
          size = record.size;
          break;
        }
      }
    }
    if (!size) return;
    if (IsFullSizeRequest(*size))
      ServeFullSize(path, source);
    else
      ServeSized(path, *size, source);
  }
}

void ProjectImageCache::RunWorker(void* self, Thread& thread) {
  auto& cache = *static_cast<ProjectImageCache*>(self);
  SetCurrentThreadPriority(ThreadPriority::BelowNormal);
  // Any result other than the wake event ends the worker.
  while (thread.Wait(&cache.wake_, WaitableEvent::kInfinite) == &cache.wake_) {
    // Empties the queue on each wake, since several paths may have been added before the worker
    // woke.
    while (std::optional<std::wstring> path = cache.TakeQueuedPath()) {
      // Tested between paths, so a stop waits for at most the path being served; the one just
      // taken is dropped.
      if (thread.StopRequested()) return;
      cache.ServePath(*path);
    }
  }
}
