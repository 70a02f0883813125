// probe waveform FILE FIRST COUNT WIDTH
//
// Loads the sound file and prints the waveform columns that the editors
// draw of frames [FIRST, FIRST + COUNT) over WIDTH columns: "channel K",
// then one "MAXIMUM MINIMUM" line per column (32-bit full-scale values).
// More than 512 frames per column read the blocks' overview tables, fewer
// the samples.

#include <cstdio>
#include <cwchar>

#include "gui/waveform/waveform_painter.h"
#include "samples/sound_channel.h"
#include "tests/tools/probe/probe_command.h"
#include "tests/tools/probe/probe_loaded_sound.h"

int RunWaveformProbe(const ProbeArguments& arguments) {
  if (arguments.size() != 4) {
    std::fputs("usage: probe waveform FILE FIRST COUNT WIDTH\n", stderr);
    return 2;
  }
  const long long first = std::wcstoll(arguments[1].c_str(), nullptr, 10);
  const long long count = std::wcstoll(arguments[2].c_str(), nullptr, 10);
  const long width = std::wcstol(arguments[3].c_str(), nullptr, 10);
  LoadedSound loaded(arguments[0]);
  if (!loaded.Usable()) {
    std::printf("status %d\n", loaded.status);
    return 1;
  }
  Sound& sound = *loaded.sound;
  for (std::int32_t k = 0; k < sound.GetChannelCount(); ++k) {
    SoundChannel& channel = *sound.GetChannel(k);
    // Into memory, so that the overview tables are made here rather than by
    // the cache's worker.
    channel.LoadRange(loaded.token, 0, channel.Length());
    channel.ComputeOverviews(loaded.token, nullptr);
  }
  for (std::int32_t k = 0; k < sound.GetChannelCount(); ++k) {
    WaveformPainter painter;
    painter.SetStandalone(first, count, {0, 0, static_cast<int>(width), 100});
    painter.Update(loaded.token, sound, k, nullptr);
    std::printf("channel %d\n", k);
    for (const WaveColumn& column : painter.Columns()) std::printf("%d %d\n", column.maximum, column.minimum);
  }
  return 0;
}
