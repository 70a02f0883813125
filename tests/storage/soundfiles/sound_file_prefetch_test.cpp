// Sound files read ahead for a project read: the loads take their headers
// and the sample-block cache its handles from the prefetch, and a file that
// changed after it was read ahead is read again.

#include "storage/soundfiles/sound_file_prefetch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "core/platform/native_file.h"
#include "core/text/utf8.h"
#include "engine/kernels/sample_format.h"
#include "model/sounds/sound.h"
#include "samples/sample_block_cache.h"
#include "samples/sample_cursor.h"
#include "storage/soundfiles/standard_sound_formats.h"
#include "tests/support/file_bytes.h"
#include "tests/support/model_fixtures.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

namespace {

std::string Le(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
  return out;
}

// A mono 16-bit WAVE file whose frame i holds i * step, with one cue point
// after the sample data.
std::string MonoWave(std::uint32_t rate, std::uint32_t frames, std::int16_t step, std::uint32_t cueAt) {
  std::string data;
  for (std::uint32_t i = 0; i < frames; ++i) data += Le(std::uint16_t(std::int16_t(i) * step), 2);
  const std::string format = Le(1, 2) + Le(1, 2) + Le(rate, 4) + Le(rate * 2, 4) + Le(2, 2) + Le(16, 2);
  const std::string cue = Le(1, 4) + Le(1, 4) + Le(cueAt, 4) + "data" + Le(0, 4) + Le(0, 4) + Le(cueAt, 4);
  const std::string body = "WAVEfmt " + Le(16, 4) + format + "data" + Le(std::uint32_t(data.size()), 4) + data +
                           "cue " + Le(std::uint32_t(cue.size()), 4) + cue;
  return "RIFF" + Le(std::uint32_t(body.size()), 4) + body;
}

// The opens and closes of files, and the threads that made them.
struct FileOpenLog {
  std::mutex lock;
  std::map<NativeFile, std::wstring> open;
  std::vector<std::wstring> openedHere;  // by the test's thread
  std::vector<std::wstring> closed;
  std::map<std::wstring, int> timesAsked;  // write times asked for by other threads
  std::thread::id testThread = std::this_thread::get_id();
};
FileOpenLog* openLog = nullptr;

FileError LoggedOpen(const std::wstring& path, const FileOpenRequest& request, NativeFile* file) {
  const FileError error = DefaultFileSystemCalls().open(path, request, file);
  std::lock_guard<std::mutex> hold(openLog->lock);
  if (error == FileError::None) openLog->open[*file] = path;
  if (std::this_thread::get_id() == openLog->testThread) openLog->openedHere.push_back(path);
  return error;
}

FileError LoggedClose(NativeFile file) {
  {
    std::lock_guard<std::mutex> hold(openLog->lock);
    openLog->closed.push_back(openLog->open[file]);
    openLog->open.erase(file);
  }
  return DefaultFileSystemCalls().close(file);
}

FileError LoggedWriteTime(NativeFile file, std::uint64_t* fileTime) {
  {
    std::lock_guard<std::mutex> hold(openLog->lock);
    if (std::this_thread::get_id() != openLog->testThread) ++openLog->timesAsked[openLog->open[file]];
  }
  return DefaultFileSystemCalls().writeTime(file, fileTime);
}

class SoundFilePrefetchTest : public ModelTest {
 protected:
  SoundFilePrefetchTest() {
    InstallStandardSoundFormats();
    openLog = &log_;
  }
  ~SoundFilePrefetchTest() override { openLog = nullptr; }

  Owned<Sound> Load(const std::wstring& path) {
    Owned<Sound> sound(new Sound(token));
    sound->SetFilePath(token, path);
    EXPECT_EQ(sound->LoadFile(token), kFileOk);
    return sound;
  }
  std::vector<std::int16_t> Samples(Sound& sound) {
    std::vector<std::int16_t> values(std::size_t(sound.GetLength()));
    SampleCacheLock hold(cache_.Mutex());
    SampleReadCursor reader;
    reader.Reset(sound.GetChannel(0), true);
    reader.Read(token, SampleTransfer{std::int32_t(values.size()), values.data(), kInt16, 1});
    return values;
  }
  int TimesAskedAhead(const std::wstring& path) {
    std::lock_guard<std::mutex> hold(log_.lock);
    return log_.timesAsked[path];
  }

  SampleBlockCache cache_;
  TempFolder folder_;
  FileOpenLog log_;
  NativeFileCalls calls_ = [] {
    NativeFileCalls c = DefaultFileSystemCalls();
    c.open = &LoggedOpen;
    c.close = &LoggedClose;
    c.writeTime = &LoggedWriteTime;
    return c;
  }();
  ScopedFileSystemCalls scoped_{calls_};
};

TEST_F(SoundFilePrefetchTest, LoadsTakeTheirHeadersAndTheCacheItsHandlesFromThePrefetch) {
  const std::wstring first = folder_.Path(L"first.wav");
  const std::wstring second = folder_.Path(L"second.wav");
  WriteFileBytes(first, MonoWave(44100, 1000, 3, 100));
  WriteFileBytes(second, MonoWave(48000, 2000, -5, 700));
  log_.openedHere.clear();
  std::vector<Owned<Sound>> sounds;
  {
    const SoundFilePrefetch ahead({first, second, first});
    EXPECT_EQ(SoundFilePrefetch::OfThisThread(), &ahead);
    for (const auto& [path, rate, frames, step] :
         {std::tuple{second, 48000, 2000, -5}, std::tuple{first, 44100, 1000, 3}}) {
      SCOPED_TRACE(ToUtf8(path));
      auto sound = Load(path);
      EXPECT_EQ(sound->GetSampleRate(), rate);
      EXPECT_EQ(sound->GetLength(), frames);
      EXPECT_EQ(sound->GetEventCount(), 1);  // the cue point after the samples
      const std::vector<std::int16_t> samples = Samples(*sound);
      ASSERT_EQ(samples.size(), std::size_t(frames));
      for (int i = 0; i < frames; i += 97) ASSERT_EQ(samples[std::size_t(i)], std::int16_t(std::int16_t(i) * step)) << i;
      sounds.push_back(std::move(sound));
    }
  }
  EXPECT_EQ(SoundFilePrefetch::OfThisThread(), nullptr);
  for (const std::wstring& opened : log_.openedHere) ADD_FAILURE() << "opened here: " << ToUtf8(opened);
  // What stays open is the cache's handle on each file.
  EXPECT_EQ(log_.open.size(), 2u);
  for (const CacheFile* f = cache_.FirstSoundFile(); f != nullptr; f = cache_.NextSoundFile(f))
    EXPECT_TRUE(f->file.IsOpen()) << ToUtf8(f->file.Path());
}

// Under Windows nothing else may write a file while it is read ahead; the
// host lets another program do it.
#ifndef _WIN32
TEST_F(SoundFilePrefetchTest, AFileChangedAfterItWasReadAheadIsReadAgain) {
  const struct {
    const char* what;
    std::uint32_t rate, frames;
  } changes[] = {{"other size", 22050, 1500}, {"same size, later write", 22050, 1000}};
  for (const auto& change : changes) {
    SCOPED_TRACE(change.what);
    const std::wstring path = folder_.Path(FromUtf8(change.what) + L".wav");
    WriteFileBytes(path, MonoWave(44100, 1000, 3, 100));
    const SoundFilePrefetch ahead({path, folder_.Path(L"missing.wav")});
    // The worker asks for the write time before and after it reads the
    // header.
    for (int waited = 0; TimesAskedAhead(path) < 2 && waited < 5000; ++waited)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(TimesAskedAhead(path), 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // a write time of its own
    // Another program writes the file anew (nothing holds a file on the host).
    WriteFileBytes(path, MonoWave(change.rate, change.frames, 7, 10));
    log_.openedHere.clear();
    auto sound = Load(path);
    EXPECT_EQ(sound->GetSampleRate(), std::int32_t(change.rate));
    EXPECT_EQ(sound->GetLength(), std::int64_t(change.frames));
    EXPECT_EQ(Samples(*sound)[900], std::int16_t(900 * 7));
    EXPECT_EQ(log_.openedHere.size(), 2u);  // the reader opens it, then the cache
  }
  Owned<Sound> missing(new Sound(token));
  missing->SetFilePath(token, folder_.Path(L"missing.wav"));
  EXPECT_NE(missing->LoadFile(token), kFileOk);
}
#endif

}  // namespace
