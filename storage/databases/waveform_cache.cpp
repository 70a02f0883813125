#include "storage/databases/waveform_cache.h"

#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>

#include "core/files/file_handle.h"
#include "core/text/date_time.h"
#include "core/text/utf8.h"
#include "storage/databases/file_write_time.h"
#include "storage/databases/unused_rows.h"
#include "storage/databases/waveform_overview.h"
#include "samples/sample_block_cache.h"

// The overview blob holds little-endian int16 values, the machine's own.
static_assert(std::endian::native == std::endian::little);

namespace {

std::atomic<WaveformCache*> current{nullptr};

// The blob size a row of this many channels and frames must have; -1 when
// the figures cannot describe any overview.
std::int64_t ExpectedDataBytes(std::int64_t channels, std::int64_t frames) {
  if (channels <= 0 || frames < 0) return -1;
  const std::int64_t slots = OverviewSlots(frames);
  if (slots > INT64_MAX / 4 / channels) return -1;
  return channels * slots * 4;
}

// The cache worker's way of storing a finished overview.
bool StoreInCurrent(const LockToken& token, const std::wstring& path, std::int64_t frames,
                    std::span<const SoundChannel* const> channels) {
  WaveformCache* cache = WaveformCache::Current();
  return cache != nullptr && cache->Store(token, path, frames, channels);
}

}  // namespace

WaveformCache::~WaveformCache() { Close(); }

WaveformCache* WaveformCache::Current() noexcept { return current.load(std::memory_order_acquire); }

const SqlSchema& WaveformCache::Schema() {
  static const SqlSchema schema{{"Images",
                                 {{"FilePath", kSqlText | kSqlPrimaryKey | kSqlNotNull},
                                  {"FileWriteTime", kSqlInteger},
                                  {"AccessTime", kSqlTime | kSqlIndex1},
                                  {"Channels", kSqlInteger},
                                  {"Frames", kSqlInteger},
                                  {"Data", kSqlBlob}}}};
  return schema;
}

bool WaveformCache::Open(const std::string& utf8Path) noexcept {
  try {
    Close();
    if (!OpenFile(utf8Path)) return false;
    UseWriteAheadLog();
    if (!EnsureSchema(Schema())) {
      Close();
      return false;
    }
    DeleteUnusedRows();
    current.store(this, std::memory_order_release);
    SampleBlockCache::SetOverviewStore(&StoreInCurrent);
    return true;
  } catch (const std::exception& error) {
    ReportError(error.what());
    Close();
    return false;
  }
}

// A project's first open stores a row for each of its sounds, and each
// later open touches them all again: with the default journal every one of
// those writes waited for the drive (tens of milliseconds each, a thousand
// of them for a project of a thousand sounds). With a write-ahead log a
// commit only appends to the log, and synchronising at its checkpoints
// alone still keeps the file whole through a power cut, losing at most the
// last rows, which the next read of their files makes again. Where the log
// cannot be kept (its index needs shared memory) the file keeps its
// journal and every commit still waits.
void WaveformCache::UseWriteAheadLog() {
  try {
    SqlStatement mode;
    mode.PrepareOrThrow(*this, "PRAGMA journal_mode=WAL");
    if (mode.Step() && mode.ColumnText(0) == "wal") {
      mode.Finalize();
      Execute("PRAGMA synchronous=NORMAL");
    }
  } catch (const std::exception& error) {
    ReportError(std::string("journal: ") + error.what());
  }
}

void WaveformCache::DeleteUnusedRows() {
  try {
    DeleteRowsUnusedFor(*this, Schema().front().name, kUnusedRowSeconds);
  } catch (const std::exception& error) {
    // Old rows only cost room: the cache stays usable.
    ReportError(std::string("purge: ") + error.what());
  }
}

void WaveformCache::Close() noexcept {
  WaveformCache* self = this;
  current.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
  // Closing rolls an open batch transaction back: its touches are lost,
  // which only lets their rows age a little sooner.
  batchBegun_ = batchTransaction_ = false;
  batchTouched_.clear();
  batchLookup_.Finalize();
  SqlDatabase::Close();
}

WaveformCache::LoadBatch::LoadBatch(const LockToken&) noexcept : cache_(Current()) {
  if (cache_ != nullptr) ++cache_->batchDepth_;
}

WaveformCache::LoadBatch::~LoadBatch() {
  if (cache_ != nullptr && --cache_->batchDepth_ == 0) cache_->EndBatch();
}

void WaveformCache::EndBatch() noexcept {
  batchLookup_.Finalize();
  batchBegun_ = false;
  if (!batchTransaction_) return;
  batchTransaction_ = false;
  try {
    if (!batchTouched_.empty()) {
      SqlStatement touch;
      touch.PrepareOrThrow(*this, "UPDATE Images SET AccessTime=?1 WHERE FilePath=?2");
      const std::int64_t now = std::int64_t(CurrentFileTime());
      for (const std::string& path : batchTouched_) {
        touch.BindTime(1, now);
        touch.BindText(2, path);
        touch.Step();
        touch.Reset();
      }
    }
    batchTouched_.clear();
    Execute("COMMIT");
  } catch (const std::exception& error) {
    batchTouched_.clear();
    ReportError(std::string("load batch: ") + error.what());
    try {
      Execute("ROLLBACK");
    } catch (const std::exception&) {
      // No transaction is left open, or the connection is gone.
    }
  }
}

SqlStatement& WaveformCache::PrepareLookup(SqlStatement& own) {
  static const std::string kLookup = "SELECT FileWriteTime,AccessTime,Channels,Frames,Data FROM Images WHERE FilePath=?1";
  if (batchDepth_ == 0) {
    own.PrepareOrThrow(*this, kLookup);
    return own;
  }
  if (!batchBegun_) {
    // A database that cannot begin one (another program writing it) is
    // read load by load, as without a batch.
    batchBegun_ = true;
    try {
      Execute("BEGIN");
      batchTransaction_ = true;
    } catch (const std::exception& error) {
      ReportError(std::string("load batch: ") + error.what());
    }
  }
  if (batchLookup_.IsPrepared()) {
    batchLookup_.Reset();
  } else {
    batchLookup_.PrepareOrThrow(*this, kLookup);
  }
  return batchLookup_;
}

void WaveformCache::Touch(const std::string& utf8Path) {
  if (batchTransaction_) {
    batchTouched_.push_back(utf8Path);
    return;
  }
  SqlStatement touch;
  touch.PrepareOrThrow(*this, "UPDATE Images SET AccessTime=?1 WHERE FilePath=?2");
  touch.BindTime(1, std::int64_t(CurrentFileTime()));
  touch.BindText(2, utf8Path);
  touch.Step();
}

bool WaveformCache::Store(const LockToken& token, const std::wstring& filePath, std::int64_t frames,
                          std::span<const SoundChannel* const> channels) noexcept {
  if (!IsOpen() || frames <= 0) return false;
  SampleBlockCache* cache = SampleBlockCache::Current();
  if (cache == nullptr) return false;
  try {
    SampleCacheLock hold(cache->Mutex());
    std::vector<std::int16_t> overview;
    if (!GatherOverview(token, channels, frames, overview)) {
      ReportError("store: an overview of the sound is not ready");
      return false;
    }
    SqlStatement insert;
    insert.PrepareOrThrow(*this, Schema().front().InsertOrReplaceSql());
    insert.BindText(1, ToUtf8(filePath));
    insert.BindInt64(2, std::int64_t(FileWriteTimeOrZero(filePath)));
    insert.BindTime(3, std::int64_t(CurrentFileTime()));
    insert.BindInt(4, std::int32_t(channels.size()));
    insert.BindInt64(5, frames);
    insert.BindBlob(6, overview.data(), overview.size() * sizeof(std::int16_t));
    insert.Step();
    return true;
  } catch (const std::exception& error) {
    ReportError(std::string("store: ") + error.what());
    return false;
  }
}

CachedOverview WaveformCache::Load(const LockToken& token, FileHandle& file, std::int32_t channels) noexcept {
  if (!IsOpen()) return {};
  try {
    const std::string path = ToUtf8(file.Path());
    SqlStatement own;
    SqlStatement& select = PrepareLookup(own);
    select.BindText(1, path);
    if (!select.Step()) return {};

    std::uint64_t writeTime = 0;
    if (!Succeeded(file.GetWriteTime(&writeTime))) return {};
    const std::int64_t frames = select.ColumnInt64(3);
    const std::span<const std::uint8_t> data = select.ColumnBlob(4);
    if (std::uint64_t(select.ColumnInt64(0)) != writeTime || select.ColumnInt64(2) != channels ||
        ExpectedDataBytes(channels, frames) != std::int64_t(data.size())) {
      return {};
    }
    std::vector<std::int16_t> overview(data.size() / sizeof(std::int16_t));
    if (!data.empty()) std::memcpy(overview.data(), data.data(), data.size());
    select.Reset();
    Touch(path);
    return {std::move(overview), frames};
  } catch (const std::exception& error) {
    ReportError(std::string("load: ") + error.what());
    return {};
  }
}
