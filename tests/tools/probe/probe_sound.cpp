// probe sound info FILE | dump FILE | convert IN OUT [--bits N] [--float] | process ...
//
// info prints one "key value" line each: status, bits, rate, channels,
// layout, frames, end (position), name, then "marker POSITION TEXT" per
// marker and "chunk PARENT ID SIZE" per kept chunk. dump writes the samples to standard
// output as little-endian float64, frame after frame. convert loads IN and
// saves it in the format of OUT's extension. process is in
// probe_sound_process.cpp.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/files/file_status.h"
#include "core/project_lock.h"
#include "core/text/utf8.h"
#include "engine/kernels/sample_format.h"
#include "model/events/event.h"
#include "model/sounds/sound.h"
#include "samples/sample_block_cache.h"
#include "samples/sample_cursor.h"
#include "storage/soundfiles/standard_sound_formats.h"
#include "tests/tools/probe/probe_command.h"
#include "tests/tools/probe/probe_loaded_sound.h"

namespace {

// Upper limit on the frames Dump handles per pass, so its buffer depends on the channel count and
// not on the sound's length: stereo takes 65536 * 2 doubles, 1 MiB.
constexpr std::int32_t kDumpFrames = 65536;

std::string Narrow(std::wstring_view text) { return ToUtf8(text); }

// Takes the lowest byte as the first character, so 0x46464952 gives "RIFF".
std::string FourCcText(std::uint32_t code) {
  std::string text(4, ' ');
  for (int i = 0; i < 4; ++i) text[std::size_t(i)] = char(code >> (8 * i));
  return text;
}

void PrintStatus(FileStatus status) {
  std::printf("status %d %s\n", status, Narrow(FileStatusText(status)).c_str());
}

// The status line comes first even when loading fails; a failed load then prints nothing more and
// returns 1.
int Info(const std::wstring& path) {
  LoadedSound loaded(path);
  PrintStatus(loaded.status);
  if (!loaded.Usable()) return 1;
  const Sound& s = *loaded.sound;
  std::printf("bits %d\nrate %d\nchannels %d\nlayout 0x%X\nframes %lld\nend %lld\nname %s\n", s.GetBits(),
              s.GetSampleRate(), s.GetChannelCount(), s.GetLayout(), static_cast<long long>(s.GetLength()),
              static_cast<long long>(s.GetEndPosition()), Narrow(s.GetName()).c_str());
  for (const Event* e = s.FirstEvent(); e != nullptr; e = s.NextEvent(e)) {
    // Only markers get past this check, which is what makes the downcast below valid.
    if (e->Kind() != EventKind::Marker) continue;
    const auto* marker = static_cast<const MarkerEvent*>(e);
    std::printf("marker %lld %s\n", static_cast<long long>(e->position),
                marker->text != nullptr ? Narrow(marker->text).c_str() : "");
  }
  for (const ForeignChunk& chunk : s.ForeignChunks()) {
    std::printf("chunk %s %s %zu\n", FourCcText(chunk.parentType).c_str(), FourCcText(chunk.id).c_str(),
                chunk.bytes.size());
  }
  return 0;
}

// Standard output carries raw samples here, so a status line is printed only when there are no
// samples to write.
int Dump(const std::wstring& path) {
  LoadedSound loaded(path);
  if (!loaded.Usable()) {
    PrintStatus(loaded.status);
    return 1;
  }
  Sound& s = *loaded.sound;
  const std::int32_t channels = s.GetChannelCount();
  std::vector<SampleReadCursor> cursors(static_cast<std::size_t>(channels));
  // Each channel keeps one cursor for the whole dump. The loop below never repositions it, so
  // every Read has to continue where the previous pass stopped.
  for (std::int32_t c = 0; c < channels; ++c) cursors[std::size_t(c)].Reset(s.GetChannel(c), true);
  std::vector<double> frames(std::size_t(kDumpFrames) * std::size_t(channels));
  for (std::int64_t done = 0; done < s.GetLength();) {
    // The last pass takes the remainder: 100000 frames go out as 65536 and then 34464.
    const auto count = std::int32_t(std::min<std::int64_t>(kDumpFrames, s.GetLength() - done));
    // Clears the previous pass's samples, so anything a Read leaves unfilled goes out as 0.0.
    std::fill(frames.begin(), frames.end(), 0.0);
    {
      // The cache lock covers the reads alone and is released before the write, which may block on
      // a slow pipe.
      SampleCacheLock hold(loaded.cache.Mutex());
      for (std::int32_t c = 0; c < channels; ++c) {
        // Interleaves by starting at slot c and stepping by the channel count: in stereo, channel
        // 1 fills slots 1, 3, 5 and so on.
        SampleTransfer request{count, frames.data() + c, kFloat64, channels};
        cursors[std::size_t(c)].Read(loaded.token, request);
      }
    }
    std::fwrite(frames.data(), sizeof(double), std::size_t(count) * std::size_t(channels), stdout);
    done += count;
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}

int Convert(const ProbeArguments& args) {
  // 0 means that no bit depth was asked for, and the loaded format is then kept.
  std::int32_t bits = 0;
  bool asFloat = false;
  for (std::size_t i = 2; i < args.size(); ++i) {
    if (args[i] == L"--bits" && i + 1 < args.size()) {
      bits = std::int32_t(std::wcstol(args[++i].c_str(), nullptr, 10));
    } else if (args[i] == L"--float") {
      asFloat = true;
    } else {
      return 2;
    }
  }
  LoadedSound loaded(args[0]);
  if (!loaded.Usable()) {
    PrintStatus(loaded.status);
    return 1;
  }
  Sound& s = *loaded.sound;
  // Negative bits stand for float samples. Applied after parsing, so option order doesn't matter:
  // 64 becomes -64, while 16 or no depth becomes -32.
  if (asFloat) bits = bits == 64 ? -64 : -32;
  // Layout and length are passed back as they are, so that only the sample format changes.
  if (bits != 0) s.SetFormat(loaded.token, s.GetLayout(), bits, s.GetLength());
  const FileStatus status = s.SaveFile(loaded.token, args[1], SoundWriteOptions{});
  PrintStatus(status);
  return Succeeded(status) ? 0 : 1;
}

}  // namespace

// Handlers receive the arguments without the subcommand name, so IN is args[0] in Convert. A wrong
// argument count matches no branch and ends at the usage text with 2.
int RunSoundProbe(const ProbeArguments& args) {
  if (args.size() == 2 && args[0] == L"info") return Info(args[1]);
  if (args.size() == 2 && args[0] == L"dump") return Dump(args[1]);
  if (args.size() >= 3 && args[0] == L"convert") return Convert(ProbeArguments(args.begin() + 1, args.end()));
  if (args.size() >= 4 && args[0] == L"process") return RunSoundProcess(ProbeArguments(args.begin() + 1, args.end()));
  if (args.size() >= 5 && args[0] == L"export") return RunSoundExport(ProbeArguments(args.begin() + 1, args.end()));
  std::fputs("usage: probe sound info FILE | dump FILE | convert IN OUT [--bits N] [--float] | process OP IN OUT | export IN OUT BITS NORMALIZE [FROM TO LEFT RIGHT]\n",
             stderr);
  return 2;
}
