/*
 * Checks the database that keeps waveform overviews, the lowest and highest sample of every 512
 * frames, so that a sound need not be read again to be drawn. Sounds are stored from channels or
 * by the cache worker, then loaded by an open file, and a row counts only while the file's write
 * time, the channel count and the data length agree with it. SqliteShell looks at and alters the
 * same file from a second connection while the cache is open. Opening the cache makes it the
 * current one, and closing it ends that.
 */
#include "storage/databases/waveform_cache.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "core/files/file_handle.h"
#include "core/text/utf8.h"
#include "storage/databases/waveform_overview.h"
#include "tests/storage/databases/sqlite_shell.h"
#include "tests/samples/fake_overview_subject.h"
#include "tests/samples/sample_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

using tarvik_test::SqliteShell;

// The members are destroyed in reverse order, so the cache goes before the folder that holds its
// file, and both before the base class frees the channels.
class WaveformCacheTest : public SampleTest {
 protected:
  WaveformCacheTest() { tarvik_test::WriteFileBytes(soundPath_, "sound"); }

  // A stereo sound of silence, stored for the sound file.
  void StoreSilentStereo(std::int64_t frames) {
    // Extending alone makes empty blocks, so even a million frames take no sample memory and the
    // overview is all zeros.
    SoundChannel& left = NewChannel(16);
    SoundChannel& right = NewChannel(16);
    left.ExtendTo(token_, frames);
    right.ExtendTo(token_, frames);
    const SoundChannel* channels[] = {&left, &right};
    ASSERT_TRUE(waveforms_.Store(token_, soundPath_, frames, channels)) << waveforms_.LastError();
  }

  // The lookup takes an open file because it compares the write time as well as the path. The
  // content of the file does not matter here.
  CachedOverview Load(std::int32_t channels) {
    FileHandle file(soundPath_);
    EXPECT_EQ(file.Open(kFileReadOnly), kFileOk);
    return waveforms_.Load(token_, file, channels);
  }

  tarvik_test::TempFolder folder_;
  std::wstring dbPath_ = folder_.Path(L"WaveformImageCache.db");
  std::wstring soundPath_ = folder_.Path(L"sound.wav");
  WaveformCache waveforms_;
};

TEST_F(WaveformCacheTest, BlocksSharingASlotMergeAndEmptyChannelsGiveZeros) {
  std::vector<std::int16_t> values(2000);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = std::int16_t((i * 7919) % 2001) - 1000;
  // Slot 1 covers frames 512 to 1023 and the split comes at 1000. The second block must widen what
  // the first one found, not replace it.
  values[700] = -30000;  // slot 1's minimum lies before the split, its maximum after it
  values[1010] = 30000;
  SoundChannel& loud = NewChannel(16);
  Fill(loud, values, kInt16);
  loud.SplitAt(token_, 1000);
  ASSERT_EQ(BlocksOf(loud).size(), 2u);
  SoundChannel& silent = NewChannel(16);
  silent.ExtendTo(token_, 2000);

  const SoundChannel* channels[] = {&loud, &silent};
  std::vector<std::int16_t> overview;
  {
    SampleCacheLock hold(cache_.Mutex());
    ASSERT_TRUE(GatherOverview(token_, channels, 2000, overview));
  }
  const std::int64_t n = OverviewSlots(2000);
  ASSERT_EQ(n, 4);
  // Each channel gives its n minima followed by its n maxima, so two channels with 4 slots make 16
  // values, the silent one starting at 2 * n.
  ASSERT_EQ(overview.size(), std::size_t(4 * n));
  for (std::int64_t k = 0; k < n; ++k) {
    const auto from = values.begin() + k * 512;
    // The last slot is short: frames 1536 to 1999.
    const auto to = values.begin() + std::min<std::int64_t>((k + 1) * 512, 2000);
    EXPECT_EQ(overview[k], *std::min_element(from, to)) << k;
    EXPECT_EQ(overview[n + k], *std::max_element(from, to)) << k;
    EXPECT_EQ(overview[2 * n + k], 0);
    EXPECT_EQ(overview[3 * n + k], 0);
  }
}

TEST_F(WaveformCacheTest, StoredRowReadsBackAndLoadsOnlyWhileItMatches) {
  ASSERT_TRUE(waveforms_.Open(ToUtf8(dbPath_))) << waveforms_.LastError();
  EXPECT_EQ(WaveformCache::Current(), &waveforms_);
  // 1000000 / 512 rounds up to 1954 slots. Two channels with two 16-bit values a slot make 1954 *
  // 8 = 15632 bytes.
  StoreSilentStereo(1'000'000);

  std::uint64_t writeTime = 0;
  {
    FileHandle file(soundPath_);
    ASSERT_EQ(file.Open(kFileReadOnly), kFileOk);
    ASSERT_EQ(file.GetWriteTime(&writeTime), kFileOk);
  }
  EXPECT_EQ(SqliteShell(dbPath_,
                        "SELECT FilePath,FileWriteTime,Channels,Frames,length(Data),"
                        "abs(AccessTime-strftime('%s','now'))<60,Data=zeroblob(15632) FROM Images;"),
            ToUtf8(soundPath_) + "|" + std::to_string(writeTime) + "|2|1000000|15632|1|1\n");

  // An old time makes the refresh visible even when the load falls in the same second as the
  // store.
  SqliteShell(dbPath_, "UPDATE Images SET AccessTime=5;");
  const CachedOverview found = Load(2);
  ASSERT_TRUE(found.overview.has_value()) << waveforms_.LastError();
  EXPECT_EQ(found.frames, 1'000'000);
  EXPECT_EQ(found.overview->size(), 2u * 1954 * 2);
  EXPECT_EQ(SqliteShell(dbPath_, "SELECT AccessTime>5 FROM Images;"), "1\n");  // a load refreshes it

  // Each change breaks one match and is undone before the next case. 15628 bytes lack one pair of
  // values, and 512 more frames would need 1955 slots. The negative count comes with empty data,
  // so the length alone might not give it away, and the huge count would overflow if it were
  // rounded up carelessly.
  const struct {
    const char* what;
    const char* change;
    const char* restore;
    std::int32_t channels;
  } misses[] = {
      {"other channel count", "", "", 1},
      {"file rewritten", "UPDATE Images SET FileWriteTime=FileWriteTime+1;",
       "UPDATE Images SET FileWriteTime=FileWriteTime-1;", 2},
      {"short data", "UPDATE Images SET Data=zeroblob(15628);", "UPDATE Images SET Data=zeroblob(15632);", 2},
      {"data for other frames", "UPDATE Images SET Frames=1000000+512;", "UPDATE Images SET Frames=1000000;", 2},
      {"negative frames", "UPDATE Images SET Frames=-1, Data=x'';", "UPDATE Images SET Frames=1000000, Data=zeroblob(15632);", 2},
      {"huge frames", "UPDATE Images SET Frames=9223372036854775807;", "UPDATE Images SET Frames=1000000;", 2},
  };
  for (const auto& miss : misses) {
    SCOPED_TRACE(miss.what);
    if (*miss.change != '\0') SqliteShell(dbPath_, miss.change);
    const CachedOverview none = Load(miss.channels);
    EXPECT_FALSE(none.overview.has_value());
    EXPECT_EQ(none.frames, 0);
    if (*miss.restore != '\0') SqliteShell(dbPath_, miss.restore);
    EXPECT_TRUE(Load(2).overview.has_value());  // the row was ignored, not deleted
  }

  waveforms_.Close();
  EXPECT_EQ(WaveformCache::Current(), nullptr);
  EXPECT_FALSE(Load(2).overview.has_value());
}

TEST_F(WaveformCacheTest, OverviewReadByTheCacheWorkerIsStoredInTheOpenCache) {
  // A stereo 16-bit file of three blocks per channel, the last one short.
  constexpr std::int64_t kFrames = 2 * SampleBlock::kMaxFrames + 1000;
  // Gives the same sample for a frame and channel both in the file and in the reference channels,
  // within -30000 to 30000. The channels differ, so mixing them up would show: frame 0 is -30000
  // in channel 0 and -22999 in channel 1.
  const auto value = [](std::int64_t f, int c) { return std::int16_t((f * 131 + c * 7001) % 60001 - 30000); };
  {
    std::ofstream out(ToUtf8(soundPath_), std::ios::binary | std::ios::trunc);
    for (std::int64_t f = 0; f < kFrames; ++f) {
      for (int c = 0; c < 2; ++c) {
        // Written low byte first, with the samples of the two channels alternating.
        const auto v = std::uint16_t(value(f, c));
        out.put(char(v & 0xFF)).put(char(v >> 8));
      }
    }
  }
  // Cleared so that only the Open below can have put a store in place.
  SampleBlockCache::SetOverviewStore(nullptr);
  ASSERT_TRUE(waveforms_.Open(ToUtf8(dbPath_))) << waveforms_.LastError();  // installs the store

  CacheFile* file = cache_.AddSoundFile(soundPath_, 0, 2, 2, false, false);
  FakeOverviewSubject sound;
  std::vector<const SoundChannel*> references;
  for (int c = 0; c < 2; ++c) {
    SoundChannel& channel = NewChannel(16);
    channel.ExtendTo(token_, kFrames);
    // These blocks hold no samples of their own, so the overview has to come from the file.
    for (SampleBlock* b = channel.FirstBlock(); b != nullptr; b = channel.NextBlock(b)) b->AttachToFile(token_, file, c);
    sound.channels.push_back(&channel);
    std::vector<std::int16_t> values(std::size_t{kFrames});
    for (std::int64_t f = 0; f < kFrames; ++f) values[std::size_t(f)] = value(f, c);
    // The same samples held in memory, from which the expected overview is gathered without the
    // file.
    SoundChannel& reference = NewChannel(16);
    Fill(reference, values, kInt16);
    references.push_back(&reference);
  }
  cache_.RequestOverview(token_, *file, sound);
  // Runs the worker's steps on this thread until one reports that it has nothing to do, so the row
  // is stored by the time the loop ends.
  while (cache_.Work() != SampleBlockCache::kIdleWaitMs) {
  }

  // 132072 frames make 258 slots, the last one short, which is 2 * 258 * 4 = 2064 bytes.
  const std::int64_t slots = OverviewSlots(kFrames);
  EXPECT_EQ(SqliteShell(dbPath_, "SELECT FilePath,Channels,Frames,length(Data) FROM Images;"),
            ToUtf8(soundPath_) + "|2|" + std::to_string(kFrames) + "|" + std::to_string(2 * slots * 4) + "\n");
  std::vector<std::int16_t> expected;
  {
    SampleCacheLock hold(cache_.Mutex());
    ASSERT_TRUE(GatherOverview(token_, references, kFrames, expected));
  }
  const CachedOverview found = Load(2);
  ASSERT_TRUE(found.overview.has_value()) << waveforms_.LastError();
  EXPECT_EQ(found.frames, kFrames);
  EXPECT_EQ(*found.overview, expected);
}

// A commit appends to the log instead of waiting for the drive: a project's
// first open stores a row for every sound, and every later open touches
// them all.
TEST_F(WaveformCacheTest, TheDatabaseKeepsAWriteAheadLog) {
  ASSERT_TRUE(waveforms_.Open(ToUtf8(dbPath_))) << waveforms_.LastError();
  StoreSilentStereo(1000);
  // The log mode is recorded in the file itself, so another connection sees it too.
  EXPECT_EQ(SqliteShell(dbPath_, "PRAGMA journal_mode;"), "wal\n");
  EXPECT_TRUE(Load(2).overview.has_value());
  waveforms_.Close();
  ASSERT_TRUE(waveforms_.Open(ToUtf8(dbPath_))) << waveforms_.LastError();
  EXPECT_TRUE(Load(2).overview.has_value());  // the row outlives the connection
}

// SQLite calls this before each commit of the hooked connection; a result other than 0 would turn
// the commit into a rollback.
int CountWaveformCacheCommit(void* commits) {
  ++*static_cast<int*>(commits);
  return 0;  // the commit goes ahead
}

// A project read looks up every sound's overview inside one batch: under
// Wine every transaction of its own was a round of file locks, and the
// access-time touch of each found row a synced write.
TEST_F(WaveformCacheTest, LoadsOfABatchShareOneTransactionAndTouchTheirRowsWhenItEnds) {
  ASSERT_TRUE(waveforms_.Open(ToUtf8(dbPath_))) << waveforms_.LastError();
  StoreSilentStereo(1000);
  // Kept because StoreSilentStereo stores for soundPath_, which is pointed at a second file next.
  const std::wstring firstPath = soundPath_;
  soundPath_ = folder_.Path(L"second.wav");
  tarvik_test::WriteFileBytes(soundPath_, "second");
  StoreSilentStereo(2000);
  const std::wstring unstoredPath = folder_.Path(L"unstored.wav");
  tarvik_test::WriteFileBytes(unstoredPath, "unstored");
  SqliteShell(dbPath_, "UPDATE Images SET AccessTime=5;");
  const auto loadFrom = [this](const std::wstring& path) {
    FileHandle file(path);
    EXPECT_EQ(file.Open(kFileReadOnly), kFileOk);
    return waveforms_.Load(token_, file, 2);
  };

  int commits = 0;
  // Counts only the commits of the cache's own connection; the shell's changes do not show up
  // here.
  sqlite3_commit_hook(waveforms_.Handle(), &CountWaveformCacheCommit, &commits);
  {
    const WaveformCache::LoadBatch outer(token_);
    {
      // The end of the inner batch must not commit: the count is still 0 after the outer batch has
      // gone on loading.
      const WaveformCache::LoadBatch inner(token_);  // a read inside a read
      EXPECT_EQ(loadFrom(firstPath).frames, 1000);
    }
    EXPECT_EQ(loadFrom(soundPath_).frames, 2000);
    EXPECT_FALSE(loadFrom(unstoredPath).overview.has_value());
    EXPECT_EQ(loadFrom(firstPath).frames, 1000);  // the statement serves again
    EXPECT_EQ(commits, 0);
    // The shell sees only what is committed, so both rows still show the old time.
    EXPECT_EQ(SqliteShell(dbPath_, "SELECT count(*) FROM Images WHERE AccessTime=5;"), "2\n");
  }
  // One commit carries both touches, although the first row was loaded twice.
  EXPECT_EQ(commits, 1) << waveforms_.LastError();
  EXPECT_EQ(SqliteShell(dbPath_, "SELECT count(*) FROM Images WHERE AccessTime>5;"), "2\n");

  // Without a batch each found row is touched at once, as before.
  SqliteShell(dbPath_, "UPDATE Images SET AccessTime=5;");
  EXPECT_TRUE(loadFrom(firstPath).overview.has_value());
  EXPECT_EQ(commits, 2);
  EXPECT_EQ(SqliteShell(dbPath_, "SELECT count(*) FROM Images WHERE AccessTime>5;"), "1\n");

  // A cache closed inside a batch leaves no transaction behind.
  {
    // The cache closes while the batch is still open, so the batch ends on a closed cache and must
    // cope with that.
    const WaveformCache::LoadBatch batch(token_);
    EXPECT_TRUE(loadFrom(firstPath).overview.has_value());
    waveforms_.Close();
  }
  ASSERT_TRUE(waveforms_.Open(ToUtf8(dbPath_))) << waveforms_.LastError();  // drops the untouched second row
  {
    const WaveformCache::LoadBatch batch(token_);
    // A transaction left over from the earlier batch would show here as an error when this one
    // begins. The first row is still there because it was touched by the load outside a batch.
    EXPECT_TRUE(loadFrom(firstPath).overview.has_value()) << waveforms_.LastError();
  }
  EXPECT_TRUE(waveforms_.LastError().empty()) << waveforms_.LastError();
}

TEST_F(WaveformCacheTest, OpeningDeletesRowsUnusedForAYear) {
  ASSERT_TRUE(waveforms_.Open(ToUtf8(dbPath_)));
  // The first opening only creates the table, so the shell can insert rows of a chosen age.
  waveforms_.Close();
  // 366 and 364 days, one on each side of the limit; the times are in seconds, 86400 to a day.
  SqliteShell(dbPath_,
              "INSERT INTO Images VALUES('old',0,strftime('%s','now')-366*86400,1,1,x'');"
              "INSERT INTO Images VALUES('recent',0,strftime('%s','now')-364*86400,1,1,x'');");
  ASSERT_TRUE(waveforms_.Open(ToUtf8(dbPath_)));
  EXPECT_EQ(SqliteShell(dbPath_, "SELECT FilePath FROM Images;"), "recent\n");
}

TEST_F(WaveformCacheTest, BrokenDatabaseLeavesTheCacheSilent) {
  {
    std::ofstream out(ToUtf8(dbPath_), std::ios::binary);
    // Begins like a database but does not go on like one, so the failure comes when the content is
    // read.
    out << "SQLite format 3" << std::string(4000, '\x7f');
  }
  EXPECT_FALSE(waveforms_.Open(ToUtf8(dbPath_)));
  EXPECT_FALSE(waveforms_.LastError().empty());
  EXPECT_FALSE(waveforms_.IsOpen());
  // A cache that failed to open must not become the current one, and storing and loading through
  // it simply find nothing.
  EXPECT_EQ(WaveformCache::Current(), nullptr);
  SoundChannel& channel = NewChannel(16);
  channel.ExtendTo(token_, 100);
  const SoundChannel* channels[] = {&channel};
  EXPECT_FALSE(waveforms_.Store(token_, soundPath_, 100, channels));
  EXPECT_FALSE(Load(1).overview.has_value());

  // SQLite creates a missing file but not a missing folder.
  EXPECT_FALSE(waveforms_.Open(ToUtf8(folder_.Path(L"missing")) + "/folder/cache.db"));

  const std::wstring lockedPath = folder_.Path(L"locked.db");
  SqlDatabase holder;
  ASSERT_TRUE(holder.OpenFile(ToUtf8(lockedPath)));
  // This table differs from the declared one, so opening the cache has to write to the file, which
  // the exclusive lock prevents.
  holder.Execute("CREATE TABLE Images (a)");
  holder.Execute("BEGIN EXCLUSIVE");
  EXPECT_FALSE(waveforms_.Open(ToUtf8(lockedPath)));
  EXPECT_FALSE(waveforms_.IsOpen());
  holder.Execute("COMMIT");
  // The same object that failed before must open now, with nothing left over from the failed
  // attempt.
  EXPECT_TRUE(waveforms_.Open(ToUtf8(lockedPath))) << waveforms_.LastError();  // usable once the lock is gone
}

}  // namespace
