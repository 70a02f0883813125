#pragma once
// Finished waveform overviews of sound files, kept in an SQLite cache
// database so that a sound read again shows its waveform at once. A row is
// keyed by the file's path and used only while the file's last-write time,
// the channel count and the size of the data all match. Rows not used for
// a year are deleted when the cache is opened.
//
// Every failure of the database leaves the cache silent: opening returns
// false, storing returns false, loading finds nothing; the text of the last
// failure is kept in LastError(). Nothing here throws.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/project_lock.h"
#include "storage/databases/sql_database.h"

class FileHandle;
class SoundChannel;

// What a load found: the overview (laid out as GatherOverview makes it) and
// the frame count it was stored for, which the caller compares with the
// file's own.
struct CachedOverview {
  std::optional<std::vector<std::int16_t>> overview;
  std::int64_t frames = 0;
};

class WaveformCache : public SqlDatabase {
 public:
  static constexpr std::int64_t kUnusedRowSeconds = 365LL * 24 * 3600;

  // The loads of one project read, made under the exclusive project lock:
  // while a batch of the current cache is open its loads share one
  // transaction and one prepared lookup, and the access times of the rows
  // they used are written together, in that transaction, when the
  // outermost batch ends. Without it every load is a read and a write
  // transaction of its own, each a round of file locks.
  class LoadBatch {
   public:
    explicit LoadBatch(const LockToken& token) noexcept;
    ~LoadBatch();
    LoadBatch(const LoadBatch&) = delete;
    LoadBatch& operator=(const LoadBatch&) = delete;

   private:
    WaveformCache* cache_;
  };

  WaveformCache() noexcept = default;
  ~WaveformCache() override;

  // The open cache, or null.
  static WaveformCache* Current() noexcept;
  // The table "Images" and its access-time index.
  static const SqlSchema& Schema();

  // Opens (or creates) the database, brings its schema in line and deletes
  // rows unused for a year; on success this becomes the current cache.
  bool Open(const std::string& utf8Path) noexcept;
  // Stops being the current cache, then closes the database.
  void Close() noexcept override;

  // Stores the overview of a sound: its file's path, its frame count and
  // its channels. Takes the sample-block cache lock for the whole store.
  bool Store(const LockToken& token, const std::wstring& filePath, std::int64_t frames,
             std::span<const SoundChannel* const> channels) noexcept;
  // The stored overview of the open file when it is still valid for it.
  CachedOverview Load(const LockToken& token, FileHandle& file, std::int32_t channels) noexcept;

 private:
  void UseWriteAheadLog();
  void DeleteUnusedRows();
  // The lookup of a load: the batch's statement, in the batch's
  // transaction, or a statement of its own.
  SqlStatement& PrepareLookup(SqlStatement& own);
  void Touch(const std::string& utf8Path);
  void EndBatch() noexcept;

  int batchDepth_ = 0;
  bool batchBegun_ = false;        // the batch tried to begin its transaction
  bool batchTransaction_ = false;  // and it is open
  SqlStatement batchLookup_;
  std::vector<std::string> batchTouched_;
};
