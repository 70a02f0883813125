#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>
#include <utility>

#include "core/platform/native_file.h"
#include "tests/samples/sample_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr std::int32_t kFrames = SampleBlock::kMaxFrames;
constexpr std::uint64_t kBlockBytes = std::uint64_t(kFrames) * 2;  // one int16 block

MemoryStatus Mib(std::uint64_t freeMib) {
  MemoryStatus s;
  s.availablePhysical = freeMib * kMebibyte;
  s.availableVirtual = ~std::uint64_t(0);
  return s;
}

TEST(MemoryBudgetTest, LimitIsHalfOfFreePlusInUseCappedAndFloored) {
  struct Case {
    std::int32_t maxMb;
    std::uint64_t freeMib, inUseMib, limitMib;
  };
  for (const Case& c : {Case{512, 3000, 100, 512}, Case{512, 200, 100, 150}, Case{512, 20, 0, 32}, Case{0, 3000, 0, 32},
                        Case{-5, 3000, 0, 32}}) {
    EXPECT_EQ(SampleMemoryLimit(c.maxMb, Mib(c.freeMib), c.inUseMib * kMebibyte), c.limitMib * kMebibyte)
        << c.maxMb << " " << c.freeMib << " " << c.inUseMib;
  }
  MemoryStatus lowVirtual = Mib(3000);
  lowVirtual.availableVirtual = 100 * kMebibyte;
  EXPECT_EQ(SampleMemoryLimit(512, lowVirtual, 0), 50 * kMebibyte);
}

class CacheTest : public SampleTest {
 protected:
  CacheTest() {
    folder_ = fs::temp_directory_path() / ("tarvik_cache_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                          "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    cache_.SetCacheFolder(folder_.wstring());
    cache_.SetSpillNamePrefix(L"");
  }
  ~CacheTest() override {
    // Freeing the blocks closes and deletes the spill files before the
    // folder goes.
    for (SoundChannel* channel : owned_) {
      while (SampleBlock* b = channel->FirstBlock()) cache_.FreeBlock(token_, b);
    }
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  static std::vector<std::int16_t> Noise(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::int16_t> v(n);
    for (auto& x : v) x = std::int16_t(random() | 1);
    return v;
  }

  fs::path folder_;
};

TEST_F(CacheTest, BudgetReadsTheInjectedMemoryFiguresAndSettings) {
  static MemoryStatus figures;
  figures = Mib(200);
  cache_.SetMemoryStatusReader([](MemoryStatus* s) { *s = figures; return true; });
  cache_.UpdateBudget(true);
  EXPECT_EQ(cache_.MemoryLimit(), 100 * kMebibyte);
  cache_.SetMaxMemMB(64);
  figures = Mib(3000);
  cache_.UpdateBudget();  // within the interval: unchanged
  EXPECT_EQ(cache_.MemoryLimit(), 100 * kMebibyte);
  cache_.UpdateBudget(true);
  EXPECT_EQ(cache_.MemoryLimit(), 64 * kMebibyte);
  cache_.SetMemoryStatusReader([](MemoryStatus*) { return false; });
  cache_.UpdateBudget(true);
  EXPECT_EQ(cache_.MemoryLimit(), 64 * kMebibyte);
}

TEST_F(CacheTest, OverBudgetSpillsLeastRecentlyUsedAndReloadsBitExact) {
  cache_.SetMemoryLimit(3 * kBlockBytes);
  SoundChannel& channel = NewChannel(16);
  const auto values = Noise(std::size_t(kFrames) * 5, 1);
  Fill(channel, values, kInt16);
  // Writing five blocks under a three-block budget spilled the oldest ones.
  EXPECT_LE(cache_.MemoryInUse(), 3 * kBlockBytes);
  const auto blocks = BlocksOf(channel);
  ASSERT_EQ(blocks.size(), 5u);
  EXPECT_EQ(blocks[0]->Residence(), BlockResidence::Stored);
  EXPECT_TRUE(blocks[0]->IsSaved());
  EXPECT_EQ(blocks[4]->Residence(), BlockResidence::Resident);
  EXPECT_TRUE(fs::exists(folder_ / "TarvikCache00001"));
  EXPECT_EQ(cache_.SpillFileCount(), 1u);

  // The LRU order follows use: reading block 2 makes it the newest.
  {
    SampleCacheLock hold(cache_.Mutex());
    const_cast<SampleBlock*>(blocks[2])->BeginRead(token_);
    const_cast<SampleBlock*>(blocks[2])->EndAccess(token_, false);
    const SampleBlock* last = nullptr;
    for (const SampleBlock* b = cache_.LeastRecentlyUsed(); b != nullptr; b = cache_.NextResident(b)) last = b;
    EXPECT_EQ(last, blocks[2]);
  }
  EXPECT_EQ(ReadAll<std::int16_t>(channel, kInt16), values);

  // A spill pass works the overshoot off after the limit dropped.
  cache_.SetMemoryLimit(kBlockBytes);
  while (cache_.SpillPass()) {
  }
  EXPECT_LE(cache_.MemoryInUse(), kBlockBytes);
  EXPECT_EQ(ReadAll<std::int16_t>(channel, kInt16), values);

  // Freeing the blocks removes the spill file.
  while (SampleBlock* b = channel.FirstBlock()) cache_.FreeBlock(token_, b);
  EXPECT_FALSE(fs::exists(folder_ / "TarvikCache00001"));
  EXPECT_EQ(cache_.MemoryInUse(), 0u);
}

TEST_F(CacheTest, SpillPassStopsAfterFiveWrites) {
  SoundChannel& channel = NewChannel(16);
  Fill(channel, Noise(std::size_t(kFrames) * 8, 2), kInt16);
  cache_.SetMemoryLimit(0);
  EXPECT_TRUE(cache_.SpillPass());
  EXPECT_EQ(cache_.MemoryInUse(), 3 * kBlockBytes);
}

TEST_F(CacheTest, SpillFilesNeverTruncateAnExistingFileAndRollOverAtTenMillionBytes) {
  { std::ofstream(folder_ / "TarvikCache00001") << "keep"; }
  SoundChannel& channel = NewChannel(32);  // 256 KiB blocks: 39 fill a spill file
  std::vector<std::int32_t> values(std::size_t(kFrames) * 40);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = std::int32_t(i * 2654435761u | 1);
  Fill(channel, values, kInt32);
  cache_.SetMemoryLimit(0);
  while (cache_.SpillPass()) {
  }
  EXPECT_EQ(fs::file_size(folder_ / "TarvikCache00001"), 4u);
  EXPECT_TRUE(fs::exists(folder_ / "TarvikCache00002"));
  EXPECT_TRUE(fs::exists(folder_ / "TarvikCache00003"));
  EXPECT_EQ(fs::file_size(folder_ / "TarvikCache00002"), 39u * 4 * kFrames);
  EXPECT_EQ(ReadAll<std::int32_t>(channel, kInt32), values);
}

TEST_F(CacheTest, DestroyingTheCacheDeletesItsSpillFiles) {
  fs::path spill;
  SampleBlock* block = nullptr;
  {
    SampleBlockCache other;
    other.SetCacheFolder(folder_.wstring());
    other.SetMemoryLimit(0);
    block = new SampleBlock(0, kFrames, kInt16);
    {
      SampleCacheLock hold(other.Mutex());
      auto* s = static_cast<std::int16_t*>(block->BeginWrite(token_));
      for (std::int32_t i = 0; i < kFrames; ++i) s[i] = std::int16_t(i | 1);
      block->EndAccess(token_, false);
      ASSERT_TRUE(other.SpillBlock(token_, *block));
    }
    ASSERT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
    spill = fs::directory_iterator(folder_)->path();
    // The name carries this process's prefix.
    EXPECT_NE(spill.filename().string(), "TarvikCache00001");
    EXPECT_NE(spill.filename().string().find("TarvikCache00001"), std::string::npos);
    other.FreeBlock(token_, block);
    EXPECT_FALSE(fs::exists(spill));
    block = new SampleBlock(0, kFrames, kInt16);
    SampleCacheLock hold(other.Mutex());
    static_cast<std::int16_t*>(block->BeginWrite(token_))[0] = 7;
    block->EndAccess(token_, false);
    ASSERT_TRUE(other.SpillBlock(token_, *block));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
    // The block is left for the shutdown.
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 0);
  cache_.FreeBlock(token_, block);
}

// Stereo, big-endian 16-bit, after a 10-byte header; 70000 frames.
class SoundFileTest : public CacheTest {
 protected:
  static constexpr std::int64_t kFileFrames = 70000;
  SoundFileTest() {
    path_ = folder_ / "sound.raw";
    WriteFile();
  }
  void WriteFile() {
    std::ofstream out(path_, std::ios::binary);
    out << "HEADER1234";
    for (std::int64_t f = 0; f < kFileFrames; ++f) {
      for (int c = 0; c < 2; ++c) {
        const auto v = std::uint16_t(Value(f, c));
        out.put(char(v >> 8)).put(char(v & 0xFF));
      }
    }
  }
  static std::int16_t Value(std::int64_t f, int c) { return std::int16_t((f * 7 + c * 1000) % 60000 - 30000); }

  // Two channels bound to the file, nothing read.
  CacheFile* Bind(SoundChannel*& left, SoundChannel*& right) {
    CacheFile* file = cache_.AddSoundFile(path_.wstring(), 10, 2, 2, false, true);
    left = &NewChannel(16);
    right = &NewChannel(16);
    SoundChannel* channels[2] = {left, right};
    for (int c = 0; c < 2; ++c) {
      channels[c]->ExtendTo(token_, kFileFrames);
      for (SampleBlock* b = channels[c]->FirstBlock(); b != nullptr; b = channels[c]->NextBlock(b)) {
        b->AttachToFile(token_, file, c);
      }
    }
    return file;
  }
  fs::path path_;
};

TEST_F(SoundFileTest, OneReadFillsEveryChannelAtThatPosition) {
  SoundChannel *left, *right;
  Bind(left, right);
  EXPECT_EQ(cache_.MemoryInUse(), 0u);
  EXPECT_EQ(left->FirstBlock()->Residence(), BlockResidence::Stored);
  {
    SampleCacheLock hold(cache_.Mutex());
    SampleBlock* b = left->FirstBlock();
    const auto* s = static_cast<const std::int16_t*>(b->BeginRead(token_));
    EXPECT_EQ(s[12345], Value(12345, 0));
    b->EndAccess(token_, false);
  }
  EXPECT_EQ(right->FirstBlock()->Residence(), BlockResidence::Resident);
  EXPECT_TRUE(right->FirstBlock()->IsSaved());
  EXPECT_EQ(left->NextBlock(left->FirstBlock())->Residence(), BlockResidence::Stored);
  const auto all = ReadAll<std::int16_t>(*right, kInt16);
  for (std::int64_t f = 0; f < kFileFrames; f += 997) ASSERT_EQ(all[std::size_t(f)], Value(f, 1)) << f;
  // Dropping a block that was read and not changed writes no spill file.
  cache_.SetMemoryLimit(0);
  while (cache_.SpillPass()) {
  }
  EXPECT_EQ(cache_.SpillFileCount(), 0u);
  EXPECT_EQ(cache_.MemoryInUse(), 0u);
}

// With room for one block, loading a block drops the other channel's block
// at that position. Whatever the order of the reads, every Resident block
// holds its samples and is counted once, and the budget can spill them all.
TEST_F(SoundFileTest, ReadsOfEachChannelUnderAOneBlockBudgetKeepTheResidentListSound) {
  SoundChannel *left, *right;
  Bind(left, right);
  cache_.SetMemoryLimit(kBlockBytes);
  const auto expectResidentListSound = [&] {
    SampleCacheLock hold(cache_.Mutex());
    std::uint64_t bytes = 0;
    for (const SampleBlock* b = cache_.LeastRecentlyUsed(); b != nullptr; b = cache_.NextResident(b)) {
      EXPECT_EQ(b->Residence(), BlockResidence::Resident);
      EXPECT_TRUE(b->HasSamples());
      bytes += b->SampleBytes();
    }
    EXPECT_EQ(bytes, cache_.MemoryInUse());
    for (SoundChannel* channel : {left, right}) {
      const SampleBlock* b = channel->FirstBlock();
      EXPECT_EQ(b->Residence() == BlockResidence::Resident, b->HasSamples()) << (channel == left ? "left" : "right");
    }
  };
  for (const int c : {1, 0, 1}) {
    SCOPED_TRACE(c);
    {
      SampleCacheLock hold(cache_.Mutex());
      SampleBlock* b = (c == 0 ? left : right)->FirstBlock();
      const auto* s = static_cast<const std::int16_t*>(b->BeginRead(token_));
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s[4321], Value(4321, c));
      b->EndAccess(token_, false);
    }
    expectResidentListSound();
  }
  cache_.SetMemoryLimit(0);
  for (int pass = 0; pass < 10 && cache_.SpillPass(); ++pass) {
  }
  EXPECT_EQ(cache_.MemoryInUse(), 0u);
  EXPECT_EQ(cache_.LeastRecentlyUsed(), nullptr);
}

// Little-endian 16-bit files need no conversion: their channels are split
// in one pass, except where there are more channels than that pass takes.
TEST_F(CacheTest, PlainFilesOfEveryChannelCountReadBack) {
  constexpr std::int64_t kFrames = 70000;
  const auto value = [](std::int64_t f, int c) { return std::int16_t((f * 13 + c * 2311) % 60000 - 30000); };
  for (const int channels : {1, 2, 3, 8, 9, 12}) {
    SCOPED_TRACE(channels);
    const fs::path path = folder_ / ("plain" + std::to_string(channels) + ".raw");
    {
      std::ofstream out(path, std::ios::binary);
      for (std::int64_t f = 0; f < kFrames; ++f) {
        for (int c = 0; c < channels; ++c) {
          const auto v = std::uint16_t(value(f, c));
          out.put(char(v & 0xFF)).put(char(v >> 8));
        }
      }
    }
    CacheFile* file = cache_.AddSoundFile(path.wstring(), 0, channels, 2, false, false);
    std::vector<SoundChannel*> bound;
    for (int c = 0; c < channels; ++c) {
      SoundChannel& channel = NewChannel(16);
      channel.ExtendTo(token_, kFrames);
      for (SampleBlock* b = channel.FirstBlock(); b != nullptr; b = channel.NextBlock(b)) b->AttachToFile(token_, file, c);
      bound.push_back(&channel);
    }
    for (int c = channels - 1; c >= 0; --c) {
      const auto all = ReadAll<std::int16_t>(*bound[std::size_t(c)], kInt16);
      ASSERT_EQ(all.size(), std::size_t(kFrames));
      for (std::int64_t f = 0; f < kFrames; f += 331) ASSERT_EQ(all[std::size_t(f)], value(f, c)) << c << " " << f;
    }
  }
}

// A drive that went away, a file cut short, a spill file that fails to read.
TEST_F(SoundFileTest, FailedLoadsReadAsSilenceAndKeepTheBlockStored) {
  SoundChannel *left, *right;
  CacheFile* file = Bind(left, right);
  const auto expectSilentAndStored = [&](SampleBlock* b) {
    SampleCacheLock hold(cache_.Mutex());
    const std::uint64_t before = cache_.MemoryInUse();
    const void* s = b->BeginRead(token_);
    EXPECT_EQ(s, cache_.ZeroBuffer());
    b->EndAccess(token_, false);
    EXPECT_EQ(b->Residence(), BlockResidence::Stored);
    EXPECT_EQ(cache_.MemoryInUse(), before);
  };

  {
    NativeFileCalls calls = FileSystemCalls();
    calls.read = [](NativeFile, void*, std::uint32_t, std::uint32_t* done) {
      *done = 0;
      return FileError::DeviceRemoved;
    };
    ScopedFileSystemCalls removed(calls);
    expectSilentAndStored(left->FirstBlock());
    EXPECT_TRUE(file->missing);
  }
  {
    SampleCacheLock hold(cache_.Mutex());
    cache_.CloseSoundFile(token_, path_.wstring());
    fs::resize_file(path_, 10 + 4 * 1000);  // shorter than one block
    expectSilentAndStored(left->FirstBlock());
  }
  std::vector<std::int16_t> zeros(std::size_t(kFileFrames), 0);
  EXPECT_EQ(ReadAll<std::int16_t>(*right, kInt16), zeros);

  // A spilled block whose spill file can no longer be read.
  SoundChannel& spilled = NewChannel(16);
  Fill(spilled, Noise(std::size_t(kFrames), 3), kInt16);
  {
    SampleCacheLock hold(cache_.Mutex());
    ASSERT_TRUE(cache_.SpillBlock(token_, *spilled.FirstBlock()));
  }
  NativeFileCalls calls = FileSystemCalls();
  calls.read = [](NativeFile, void*, std::uint32_t size, std::uint32_t* done) {
    *done = size / 2;
    return FileError::None;
  };
  ScopedFileSystemCalls shortRead(calls);
  expectSilentAndStored(spilled.FirstBlock());
  EXPECT_TRUE(spilled.FirstBlock()->IsSaved());  // the spill file still holds it
}

// Nothing is read from a file held for writing, though it stands there,
// and the cache holds no handle on it; nor does a read that failed leave
// one, so that the next read takes whatever file is there then.
TEST_F(SoundFileTest, NothingIsReadFromAFileBeingWrittenAndNoHandleOutlivesAFailedRead) {
  SoundChannel *left, *right;
  CacheFile* file = Bind(left, right);
  SampleBlock* block = left->FirstBlock();
  const auto load = [&] {
    SampleCacheLock hold(cache_.Mutex());
    return cache_.EnsureLoaded(token_, *block);
  };
  ASSERT_TRUE(file->file.IsOpen());
  cache_.HoldForWriting(token_, path_.wstring());
  cache_.HoldForWriting(token_, path_.wstring());
  EXPECT_FALSE(file->file.IsOpen());
  EXPECT_FALSE(load());
  EXPECT_TRUE(file->missing);
  EXPECT_FALSE(file->file.IsOpen());
  cache_.ReleaseFromWriting(path_.wstring());
  EXPECT_FALSE(load()) << "holds nest";
  cache_.ReleaseFromWriting(path_.wstring());

  fs::resize_file(path_, 10 + 4 * 1000);  // shorter than one block
  EXPECT_FALSE(load());
  EXPECT_FALSE(file->file.IsOpen());
  WriteFile();
  ASSERT_TRUE(load());
  EXPECT_FALSE(file->missing);
  EXPECT_EQ(ReadAll<std::int16_t>(*left, kInt16)[12345], Value(12345, 0));
}

// Run once by the next read of the file layer, after it read.
std::function<void()> gAfterNextRead;

FileError ReadThenHook(NativeFile file, void* buffer, std::uint32_t size, std::uint32_t* done) {
  const FileError error = DefaultFileSystemCalls().read(file, buffer, size, done);
  if (gAfterNextRead) std::exchange(gAfterNextRead, nullptr)();
  return error;
}

// The worker fills the blocks at the queued block's position, every
// channel, with the file's samples: also when another sound file was added
// while it read (the blocks are then filled under the cache lock).
TEST_F(SoundFileTest, WorkerServesQueuedPreloads) {
  for (bool fileAddedDuringTheRead : {false, true}) {
    SoundChannel *left, *right;
    Bind(left, right);
    {
      SampleCacheLock hold(cache_.Mutex());
      cache_.QueuePreload(*right->FirstBlock());
      EXPECT_FALSE(cache_.AllLoaded().Wait(0));
      cache_.SetHoldPreloads(true);
    }
    cache_.ServePreloads();
    EXPECT_EQ(right->FirstBlock()->Residence(), BlockResidence::Stored);
    cache_.SetHoldPreloads(false);
    NativeFileCalls calls = FileSystemCalls();
    calls.read = &ReadThenHook;
    ScopedFileSystemCalls hooked(calls);
    if (fileAddedDuringTheRead) {
      // From another thread, as it would happen: the reader holds the I/O
      // lock, which is never held while the cache lock is taken.
      gAfterNextRead = [this] {
        std::thread([this] { cache_.AddSoundFile(path_.wstring(), 10, 2, 2, false, true); }).join();
      };
    }
    EXPECT_EQ(cache_.Work(), SampleBlockCache::kIdleWaitMs);
    EXPECT_TRUE(cache_.AllLoaded().Wait(0));
    SampleBlock* blocks[2] = {left->FirstBlock(), right->FirstBlock()};
    for (int c = 0; c < 2; ++c) {
      ASSERT_EQ(blocks[c]->Residence(), BlockResidence::Resident) << fileAddedDuringTheRead;
      SampleCacheLock hold(cache_.Mutex());
      const auto* s = static_cast<const std::int16_t*>(blocks[c]->BeginRead(token_));
      for (std::int64_t f = 0; f < kFrames; f += 331) ASSERT_EQ(s[f], Value(f, c)) << fileAddedDuringTheRead << f;
      blocks[c]->EndAccess(token_, false);
    }
  }
}

// A queued block that a reader loads itself leaves the queue: once the
// reader has dropped it again, the worker does not read it back in.
TEST_F(SoundFileTest, BlocksLoadedOnDemandLeaveThePreloadQueue) {
  SoundChannel *left, *right;
  Bind(left, right);
  {
    SampleCacheLock hold(cache_.Mutex());
    cache_.QueuePreload(*right->FirstBlock());
    SampleBlock* b = left->FirstBlock();
    b->BeginRead(token_);
    b->EndAccess(token_, true);
  }
  EXPECT_TRUE(cache_.AllLoaded().Wait(0));
  cache_.SetMemoryLimit(0);
  while (cache_.SpillPass()) {
  }
  ASSERT_EQ(right->FirstBlock()->Residence(), BlockResidence::Stored);
  cache_.SetMemoryLimit(64ull << 20);
  cache_.ServePreloads();
  EXPECT_EQ(right->FirstBlock()->Residence(), BlockResidence::Stored);
  EXPECT_EQ(cache_.MemoryInUse(), 0u);
}

// Threads writing, reading and spilling under a tight budget at once.
TEST(CacheThreadsTest, ConcurrentReadWriteAndSpill) {
  const fs::path folder = fs::temp_directory_path() / "tarvik_cache_threads_test";
  fs::remove_all(folder);
  fs::create_directories(folder);
  {
    SampleBlockCache cache;
    cache.SetCacheFolder(folder.wstring());
    cache.SetMemoryLimit(4 * kBlockBytes);
    std::atomic<bool> failed{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
      threads.emplace_back([&, t] {
        ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
        SoundChannel channel(0, t, 16);
        std::vector<std::int16_t> values(std::size_t(kFrames) * 3);
        for (int round = 0; round < 4; ++round) {
          for (std::size_t i = 0; i < values.size(); ++i) values[i] = std::int16_t(i * (t + 3) + round | 1);
          channel.ExtendTo(token, std::int64_t(values.size()));
          std::vector<std::int16_t> back(values.size());
          {
            SampleCacheLock hold(cache.Mutex());
            SampleWriteCursor writer;
            writer.Reset(&channel, false);
            SampleTransfer w{std::int32_t(values.size()), values.data(), kInt16, 1};
            writer.Write(token, w);
          }
          {
            SampleCacheLock hold(cache.Mutex());
            SampleReadCursor reader;
            reader.Reset(&channel, false);
            SampleTransfer r{std::int32_t(back.size()), back.data(), kInt16, 1};
            reader.Read(token, r);
          }
          if (back != values) failed = true;
        }
        while (SampleBlock* b = channel.FirstBlock()) cache.FreeBlock(token, b);
      });
    }
    threads.emplace_back([&] {
      for (int i = 0; i < 50; ++i) cache.SpillPass();
    });
    for (auto& th : threads) th.join();
    EXPECT_FALSE(failed);
    EXPECT_EQ(cache.MemoryInUse(), 0u);
  }
  EXPECT_TRUE(fs::is_empty(folder));
  fs::remove_all(folder);
}

}  // namespace
