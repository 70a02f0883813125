#pragma once
// Pictures of projects, kept in the SQLite database "ProjectImageCache.db":
// the full-size image stored under a project file's path, and every scaled
// copy that a view asked for, so that each size is made once. The images
// views use now are kept in memory, one entry per path with a record per
// requested size; missing sizes are made on a below-normal worker thread,
// which scales the full-size image down to cover the size and stores the
// result. A path without a stored full-size image is decoded from the file
// itself when it is a picture file.
//
// The GUI thread requests, looks up, releases and stores; the worker
// serves. Listeners learn of new images only through the entry's signal.
// Database failures make an operation find or store nothing; nothing here
// throws.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/waitable_event.h"
#include "core/signals/signal.h"
#include "core/threads/callback_thread.h"
#include "gui/bitmap/bitmap.h"
#include "gui/images/image_decoder_set.h"
#include "storage/databases/sql_database.h"

class ProjectImageCache;

// One requested size of a path. 0 x 0 asks for the full-size image.
struct ImageSizeRecord {
  std::int32_t useCount = 0;
  PixelSize size;
  bool fullSize = false;  // wants, or holds, the full-size image
  bool done = false;      // the worker has handled the record
  SharedBitmap image;
};

// The records of one path in use, and the signal emitted whenever one of
// them receives an image.
struct ImageEntry {
  std::vector<ImageSizeRecord> records;
  Signal signal;
};

// A view's hold on one size of a path; dropping it releases the use.
class ImageRequest {
 public:
  ImageRequest(ProjectImageCache& cache, std::wstring path, PixelSize size)
      : cache_(cache), path_(std::move(path)), size_(size) {}
  ~ImageRequest();
  ImageRequest(const ImageRequest&) = delete;
  ImageRequest& operator=(const ImageRequest&) = delete;

  const std::wstring& Path() const { return path_; }
  PixelSize Size() const { return size_; }
  ProjectImageCache& Cache() const { return cache_; }

 private:
  ProjectImageCache& cache_;
  std::wstring path_;
  PixelSize size_;
};

class ProjectImageCache {
 public:
  static constexpr const char* kFileName = "ProjectImageCache.db";
  static constexpr std::int64_t kUnusedRowSeconds = 30LL * 24 * 3600;
  // Picture files give no image below this size on either side, or with a
  // width-to-height ratio outside these limits.
  static constexpr int kSmallestPicture = 64;
  static constexpr double kWidestRatio = 16.0 / 3.0;
  static constexpr double kNarrowestRatio = 16.0 / 27.0;

  ProjectImageCache();
  ~ProjectImageCache();
  ProjectImageCache(const ProjectImageCache&) = delete;
  ProjectImageCache& operator=(const ProjectImageCache&) = delete;

  // The application's cache, or null.
  static ProjectImageCache* Current() noexcept;
  static const SqlSchema& Schema();

  // Opens (or creates) the database, brings its schema in line, deletes rows
  // unused for 30 days and starts the worker unless it runs (or startWorker
  // is false: the caller serves the queued paths itself); false, and
  // closed, when the schema cannot be had.
  bool Open(const std::string& utf8Path, bool startWorker = true) noexcept;

  // A hold on the size of the path, the listener connected to the path's
  // signal; null for a negative size. A new size is queued for the worker.
  std::unique_ptr<ImageRequest> Request(const std::wstring& path, PixelSize size, Signal* listener);
  // The image of the path's first record of exactly that size, if made.
  SharedBitmap Lookup(const std::wstring& path, PixelSize size);
  // One use of the size less; the record goes at zero, the entry with its
  // last record.
  void Release(const std::wstring& path, PixelSize size);
  // Stores a full-size image (replacing every stored size of the path and
  // making every size in use again) or a scaled copy; false when not stored.
  bool Store(const std::wstring& path, bool fullSize, Bitmap& bitmap);
  // The file's last-write time stored with the path's rows, or 0.
  std::int64_t GetStoredWriteTime(const std::wstring& path);

  // The worker's turn for one path: every record not done yet is served
  // from memory, the database or the full-size image scaled down.
  void ServePath(const std::wstring& path);
  // The stored full-size image, else the picture file decoded (not stored).
  SharedBitmap LoadFullSize(const std::wstring& path);
  // The first stored image that serves the size, with whether it is the
  // full-size one.
  SharedBitmap FindStored(const std::wstring& path, PixelSize size, bool& fullSize);

  // Paths waiting for the worker, for tests and callers without one.
  std::optional<std::wstring> TakeQueuedPath();
  // For tests: the records of a path in use.
  std::vector<ImageSizeRecord> RecordsOf(const std::wstring& path);

  // Whether an image of the size serves a request of that size: one side
  // equal and the other at least as large.
  static bool Serves(PixelSize image, PixelSize request);
  // The size a source is scaled to so that it covers the request.
  static PixelSize CoveringSize(PixelSize source, PixelSize request);

 private:
  static void RunWorker(void* self, Thread& thread);
  void Queue(const std::wstring& path);
  void DeleteUnusedRows();
  void TouchRow(const std::wstring& path, PixelSize size);
  SharedBitmap LoadStoredFullSize(const std::wstring& path);
  SharedBitmap DecodePictureFile(const std::wstring& path);
  // Serves one record; the source is this turn's full-size image.
  void ServeSized(const std::wstring& path, PixelSize size, SharedBitmap& source);
  void ServeFullSize(const std::wstring& path, SharedBitmap& source);
  ImageEntry* EntryOf(const std::wstring& path);

  std::mutex databaseLock_;
  SqlDatabase database_;
  std::recursive_mutex mapLock_;  // an immediate listener may look up from inside an emission
  std::map<std::wstring, std::unique_ptr<ImageEntry>> images_;
  std::mutex queueLock_;
  std::deque<std::wstring> queue_;
  WaitableEvent wake_{WaitableEvent::ResetMode::Auto};
  std::mutex decoderLock_;
  ImageDecoderSet decoders_;
  CallbackThread worker_;
};
