#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/platform/native_file.h"
#include "tests/samples/fake_overview_subject.h"
#include "tests/samples/sample_fixture.h"

namespace fs = std::filesystem;

namespace {

// Every read the file layer sees, by size, and a hook run after each.
std::vector<std::uint32_t> gReads;
std::function<void()> gAfterRead;

FileError LoggingRead(NativeFile file, void* buffer, std::uint32_t size, std::uint32_t* done) {
  const FileError error = DefaultFileSystemCalls().read(file, buffer, size, done);
  gReads.push_back(size);
  if (gAfterRead) std::exchange(gAfterRead, nullptr)();
  return error;
}

struct StoredOverview {
  std::wstring path;
  std::int64_t frames;
  std::size_t channels;
};
std::vector<StoredOverview> gStored;

bool RecordStore(const LockToken&, const std::wstring& path, std::int64_t frames,
                 std::span<const SoundChannel* const> channels) {
  gStored.push_back({path, frames, channels.size()});
  return true;
}

using FakeSound = FakeOverviewSubject;

// Stereo little-endian 16-bit sound files without a header, each bound to a
// fake sound whose first block ends at 30720 frames (in the second channel
// where asked elsewhere) so that blocks span the boundaries of the
// 65536-frame pieces.
class OverviewTest : public SampleTest {
 protected:
  OverviewTest() {
    folder_ = fs::temp_directory_path() / ("tarvik_overview_test_" + std::string(::testing::UnitTest::GetInstance()
                                                                                      ->current_test_info()
                                                                                      ->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    gReads.clear();
    gStored.clear();
    gAfterRead = nullptr;
    SampleBlockCache::SetOverviewStore(&RecordStore);
    NativeFileCalls calls = FileSystemCalls();
    calls.read = &LoggingRead;
    logging_.emplace(calls);
  }
  ~OverviewTest() override {
    logging_.reset();
    SampleBlockCache::SetOverviewStore(nullptr);
    for (SoundChannel* channel : owned_) {
      while (SampleBlock* b = channel->FirstBlock()) cache_.FreeBlock(token_, b);
    }
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  static std::int16_t Value(std::int64_t f, int c) {
    return std::int16_t(((f * 37 + c * 4111) % 50021) - 25010 + (f % 3000 == 0 ? 30 : 0));
  }

  // A file of `frames` frames bound to `sound`, its overview requested.
  CacheFile* BindFile(const std::string& name, std::int64_t frames, FakeSound& sound, bool request = true,
                      std::int64_t secondFirstBlock = 30720) {
    const fs::path path = folder_ / name;
    {
      std::ofstream out(path, std::ios::binary);
      for (std::int64_t f = 0; f < frames; ++f) {
        for (int c = 0; c < 2; ++c) {
          const auto v = std::uint16_t(Value(f, c));
          out.put(char(v & 0xFF)).put(char(v >> 8));
        }
      }
    }
    CacheFile* file = cache_.AddSoundFile(path.wstring(), 0, 2, 2, false, false);
    for (int c = 0; c < 2; ++c) {
      SoundChannel& channel = NewChannel(16);
      channel.ExtendTo(token_, std::min<std::int64_t>(frames, c == 0 ? 30720 : secondFirstBlock));
      channel.ExtendTo(token_, frames);
      for (SampleBlock* b = channel.FirstBlock(); b != nullptr; b = channel.NextBlock(b)) {
        b->AttachToFile(token_, file, c);
      }
      sound.channels.push_back(&channel);
    }
    if (request) cache_.RequestOverview(token_, *file, sound);
    return file;
  }

  // The overview entries of a channel: its minimums, then its maximums.
  static std::vector<std::int16_t> Entries(const SoundChannel& channel) {
    std::vector<std::int16_t> minimums, maximums;
    for (const SampleBlock* b : BlocksOf(channel)) {
      EXPECT_TRUE(b->IsOverviewValid());
      minimums.insert(minimums.end(), b->Minimums(), b->Minimums() + b->OverviewEntryCount());
      maximums.insert(maximums.end(), b->Maximums(), b->Maximums() + b->OverviewEntryCount());
    }
    minimums.insert(minimums.end(), maximums.begin(), maximums.end());
    return minimums;
  }

  // Every channel's overview equals the one computed at once from its
  // samples in blocks laid out alike.
  void ExpectOverviewsOfTheFile(const FakeSound& sound, std::int64_t frames) {
    for (int c = 0; c < 2; ++c) {
      std::vector<std::int16_t> values(static_cast<std::size_t>(frames));
      for (std::int64_t f = 0; f < frames; ++f) values[std::size_t(f)] = Value(f, c);
      SoundChannel& reference = NewChannel(16);
      reference.ExtendTo(token_, sound.channels[std::size_t(c)]->FirstBlock()->Frames());
      Fill(reference, values, kInt16);
      reference.ComputeOverviews(token_, nullptr);
      EXPECT_EQ(Entries(*sound.channels[std::size_t(c)]), Entries(reference)) << frames << " frames, channel " << c;
    }
  }

  static bool AnyOverview(const FakeSound& sound) {
    for (const SoundChannel* channel : sound.channels) {
      for (const SampleBlock* b : BlocksOf(*channel)) {
        if (b->IsOverviewValid()) return true;
      }
    }
    return false;
  }

  fs::path folder_;
  std::optional<ScopedFileSystemCalls> logging_;
};

constexpr std::uint32_t kPieceBytes = 65536 * 4;

TEST_F(OverviewTest, PiecewiseOverviewsEqualOnesComputedAtOnceAndAreStored) {
  constexpr std::int64_t kFileFrames = 100000;
  FakeSound sound;
  BindFile("a.raw", kFileFrames, sound);
  ASSERT_EQ(BlocksOf(*sound.channels[0]).size(), 3u);  // 30720, 65536, 3744 frames

  EXPECT_EQ(cache_.Work(), SampleBlockCache::kBusyWaitMs);
  EXPECT_EQ(gReads, (std::vector<std::uint32_t>{kPieceBytes, 34464 * 4}));
  ASSERT_EQ(gStored.size(), 1u);
  EXPECT_EQ(gStored[0].frames, kFileFrames);
  EXPECT_EQ(gStored[0].channels, 2u);
  // After the first piece only the changed range was announced.
  EXPECT_EQ(sound.ranges, (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, kFileFrames}}));
  EXPECT_EQ(sound.changes, 1);
  // The blocks were released again and nothing was counted.
  EXPECT_EQ(cache_.MemoryInUse(), 0u);
  for (const SoundChannel* channel : sound.channels) {
    for (const SampleBlock* b : BlocksOf(*channel)) EXPECT_EQ(b->Residence(), BlockResidence::Stored);
  }
  EXPECT_EQ(cache_.Work(), SampleBlockCache::kIdleWaitMs);  // nothing left
  ExpectOverviewsOfTheFile(sound, kFileFrames);
}

// Many pieces, with the channels' blocks ending at different frames, so
// that each piece's walk of the file's blocks starts where the last one
// left off.
TEST_F(OverviewTest, LongFilesWithUnevenBlocksGetTheSameOverviewsAsAtOnce) {
  struct Case {
    std::int64_t frames;
    std::int64_t secondFirstBlock;
  };
  for (const Case& c : {Case{300001, 1000}, Case{4 * 65536, 65536}, Case{200000, 65535}}) {
    FakeSound sound;
    BindFile("long" + std::to_string(c.frames) + ".raw", c.frames, sound, true, c.secondFirstBlock);
    gReads.clear();
    gStored.clear();
    const std::uint64_t memory = cache_.MemoryInUse();  // the references of earlier cases
    cache_.Work();
    EXPECT_EQ(gReads.size(), std::size_t((c.frames + 65535) / 65536)) << c.frames;
    EXPECT_EQ(gStored.size(), 1u) << c.frames;
    EXPECT_EQ(cache_.MemoryInUse(), memory) << c.frames;
    ExpectOverviewsOfTheFile(sound, c.frames);
  }
}

// A project of many short sounds: one pass reads file after file, rather
// than one file a pass with a wait after each.
TEST_F(OverviewTest, OnePassReadsTheOverviewsOfManySmallFiles) {
  constexpr int kFiles = 20;
  FakeSound sounds[kFiles];
  for (int i = 0; i < kFiles; ++i) BindFile("small" + std::to_string(i) + ".raw", 2000, sounds[i]);
  EXPECT_EQ(cache_.Work(), SampleBlockCache::kBusyWaitMs);
  EXPECT_EQ(gStored.size(), std::size_t(kFiles));
  for (const FakeSound& sound : sounds) EXPECT_EQ(sound.changes, 1);
  EXPECT_EQ(cache_.MemoryInUse(), 0u);
  EXPECT_EQ(cache_.Work(), SampleBlockCache::kIdleWaitMs);
  ExpectOverviewsOfTheFile(sounds[kFiles - 1], 2000);
}

TEST_F(OverviewTest, PreloadsAreServedBeforeEveryOverviewPiece) {
  FakeSound sound, early, late;
  BindFile("a.raw", 100000, sound);
  BindFile("b.raw", 1000, early, false);
  BindFile("c.raw", 1000, late, false);
  // One preload queued before the pass, one while the first piece is read.
  {
    SampleCacheLock hold(cache_.Mutex());
    cache_.QueuePreload(*early.channels[0]->FirstBlock());
  }
  gAfterRead = [&] {
    gAfterRead = [&] {
      SampleCacheLock hold(cache_.Mutex());
      cache_.QueuePreload(*late.channels[0]->FirstBlock());
    };
  };
  EXPECT_EQ(cache_.Work(), SampleBlockCache::kBusyWaitMs);
  EXPECT_EQ(gReads, (std::vector<std::uint32_t>{1000 * 4, kPieceBytes, 1000 * 4, 34464 * 4}));
  for (const FakeSound* s : {&early, &late}) {
    EXPECT_EQ(s->channels[1]->FirstBlock()->Residence(), BlockResidence::Resident);
  }
  EXPECT_TRUE(cache_.AllLoaded().Wait(0));
  EXPECT_EQ(gStored.size(), 1u);
}

TEST_F(OverviewTest, FilesChangedDuringAPieceReadAreSkipped) {
  struct Case {
    const char* what;
    std::function<void(FakeSound&)> change;
  };
  const std::vector<Case> cases = {
      {"another file added", [this](FakeSound&) {
         cache_.AddSoundFile((folder_ / "other.raw").wstring(), 0, 1, 2, false, false);
       }},
      {"the file closed: every block detached", [this](FakeSound& s) {
         for (SoundChannel* channel : s.channels) {
           for (SampleBlock* b = channel->FirstBlock(); b != nullptr; b = channel->NextBlock(b)) {
             cache_.DetachBlock(token_, *b);
           }
         }
       }},
  };
  for (const Case& c : cases) {
    FakeSound sound;
    BindFile(std::string("f") + std::to_string(&c - cases.data()) + ".raw", 100000, sound);
    gReads.clear();
    gStored.clear();
    gAfterRead = [&] { c.change(sound); };
    EXPECT_EQ(cache_.Work(), SampleBlockCache::kBusyWaitMs) << c.what;
    EXPECT_EQ(gReads.size(), 1u) << c.what;  // the second piece is not read
    EXPECT_FALSE(AnyOverview(sound)) << c.what;
    EXPECT_TRUE(gStored.empty()) << c.what;
    EXPECT_TRUE(sound.ranges.empty()) << c.what;
    EXPECT_EQ(cache_.MemoryInUse(), 0u) << c.what;
  }
}

// Run once by the next open of the file layer, before it opens.
std::function<void()> gBeforeNextOpen;

FileError HookedOpen(const std::wstring& path, const FileOpenRequest& request, NativeFile* file) {
  if (gBeforeNextOpen) std::exchange(gBeforeNextOpen, nullptr)();
  return DefaultFileSystemCalls().open(path, request, file);
}

// The worker opens its own handle with no lock held; a sound deleted just
// then takes the file's record with it, which the worker must not touch.
TEST_F(OverviewTest, AFileDroppedWhileTheWorkerOpensItIsLeftAlone) {
  FakeSound sound;
  BindFile("gone.raw", 100000, sound);
  NativeFileCalls calls = FileSystemCalls();
  calls.open = &HookedOpen;
  ScopedFileSystemCalls hooked(calls);
  gBeforeNextOpen = [&] {
    for (SoundChannel* channel : sound.channels) {
      while (SampleBlock* b = channel->FirstBlock()) cache_.FreeBlock(token_, b);
    }
  };
  EXPECT_EQ(cache_.Work(), SampleBlockCache::kBusyWaitMs);
  EXPECT_FALSE(gBeforeNextOpen);
  EXPECT_LE(gReads.size(), 1u);
  EXPECT_TRUE(gStored.empty());
  EXPECT_TRUE(sound.ranges.empty());
  EXPECT_EQ(cache_.FirstSoundFile(), nullptr);
}

// The path that the file layer refuses to open, as for a file without read
// access.
std::wstring gDeniedPath;

FileError DenyingOpen(const std::wstring& path, const FileOpenRequest& request, NativeFile* file) {
  if (path == gDeniedPath) return FileError::AccessDenied;
  return DefaultFileSystemCalls().open(path, request, file);
}

// A file whose overview cannot be read, first in the list, holds back none
// of the files behind it, and its sound is told. One that cannot be opened
// is tried again in a later pass; one cut short since the load is given up.
TEST_F(OverviewTest, AFileWhoseOverviewCannotBeReadLetsTheFilesBehindItBeRead) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> spoil;
    bool triedAgain;
  };
  const std::vector<Case> cases = {
      {"missing", [](const fs::path& path) { fs::rename(path, fs::path(path) += ".away"); }, true},
      {"unreadable", [](const fs::path& path) { gDeniedPath = path.wstring(); }, true},
      {"cut short", [](const fs::path& path) { fs::resize_file(path, 4000); }, false},
  };
  NativeFileCalls calls = FileSystemCalls();
  calls.open = &DenyingOpen;
  ScopedFileSystemCalls denying(calls);
  for (const Case& c : cases) {
    const std::string prefix = std::to_string(&c - cases.data());
    FakeSound bad, good[2];
    CacheFile* badFile = BindFile(prefix + "bad.raw", 100000, bad);
    for (int i = 0; i < 2; ++i) BindFile(prefix + "good" + std::to_string(i) + ".raw", 2000, good[i]);
    const fs::path path = folder_ / (prefix + "bad.raw");
    cache_.CloseSoundFile(token_, path.wstring());
    c.spoil(path);
    gStored.clear();

    cache_.Work();
    ASSERT_EQ(gStored.size(), 2u) << c.what;
    EXPECT_NE(gStored[0].path, path.wstring()) << c.what;
    EXPECT_GE(bad.unreadable, 1) << c.what;
    EXPECT_TRUE(badFile->missing) << c.what;
    EXPECT_FALSE(AnyOverview(bad)) << c.what;
    for (const FakeSound& sound : good) EXPECT_EQ(sound.unreadable, 0) << c.what;
    // Nothing is left that can be read now: the worker waits its idle time.
    EXPECT_EQ(cache_.Work(), SampleBlockCache::kIdleWaitMs) << c.what;

    gDeniedPath.clear();
    if (fs::exists(fs::path(path) += ".away")) fs::rename(fs::path(path) += ".away", path);
    gStored.clear();
    cache_.Work();
    EXPECT_EQ(gStored.size(), c.triedAgain ? 1u : 0u) << c.what;
    EXPECT_EQ(bad.readableAgain, c.triedAgain ? 1 : 0) << c.what;
    if (c.triedAgain) {
      EXPECT_FALSE(badFile->missing) << c.what;
      ExpectOverviewsOfTheFile(bad, 100000);
    }
  }
}

TEST_F(OverviewTest, PrioritizeSoundMovesAWaitingFileToTheFront) {
  FakeSound sounds[3];
  for (int i = 0; i < 3; ++i) BindFile("s" + std::to_string(i) + ".raw", 2000, sounds[i]);
  const auto fileOf = [](const FakeSound& s) { return s.channels[0]->FirstBlock()->File(); };
  ASSERT_EQ(cache_.FirstSoundFile(), fileOf(sounds[0]));
  ASSERT_EQ(cache_.NextSoundFile(cache_.NextSoundFile(fileOf(sounds[0]))), fileOf(sounds[2]));
  cache_.PrioritizeSound(token_, sounds[2]);
  EXPECT_EQ(cache_.FirstSoundFile(), fileOf(sounds[2]));
  cache_.Work();
  // The pass read it first (and the others after it: its slice was not used up).
  ASSERT_EQ(gStored.size(), 3u);
  EXPECT_EQ(gStored[0].path, (folder_ / "s2.raw").wstring());
  EXPECT_EQ(gStored[1].path, (folder_ / "s0.raw").wstring());
  // Their files are done now: a call leaves the order as it is.
  cache_.PrioritizeSound(token_, sounds[1]);
  EXPECT_EQ(cache_.FirstSoundFile(), fileOf(sounds[2]));
}

}  // namespace
