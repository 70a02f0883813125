// Records through the real MME input for the recording check under Wine
// with a private PulseAudio server whose default source is the monitor of
// a null sink that plays a 997 Hz tone.
//
//   engine_record_check record SECONDS FOLDER
//       the engine records SECONDS from the MME input onto an armed track
//       of a project in FOLDER; prints "take PATH frames=N" (PATH a copy
//       of the take's file as the recording left it), then saves the take
//       over its own file, as Save does once the pass is over, and prints
//       "resaved status S"
//   engine_record_check control SECONDS CAPTURE.raw
//       a plain WinMM recorder takes SECONDS of mono 16-bit at 48 kHz
//   engine_record_check analyse CAPTURE.raw RATE SECONDS
//       finds the tone segment of a mono 16-bit capture of SECONDS and
//       judges it: from its first sound (within a second) to the end;
//       prints "capture ... gaps=N"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/platform/thread_services.h"
#include "core/project_lock.h"
#include "core/text/utf8.h"
#include "devices/audio/audio_manager.h"
#include "devices/audio/mme_device_factory.h"
#include "devices/audio/mme_device_list.h"
#include "devices/audio/wave_driver.h"
#include "engine/playback/render/engine_device_set.h"
#include "engine/playback/render/render_core.h"
#include "engine/players/timed_player.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/events/event.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"
#include "model/tracks/track.h"
#include "samples/sample_block_cache.h"
#include "storage/soundfiles/standard_sound_formats.h"
#include "tests/devices/audio/real/tone_analysis.h"

namespace {

constexpr std::int32_t kRecordRate = 48000;
constexpr std::int32_t kBufferFrames = 2048;
// How late into a recording the first sound of the input may arrive.
constexpr double kInputLeadInSeconds = 1.0;

class CheckDeviceSet : public EngineDeviceSet {
 public:
  std::span<AudioDevice* const> AudioDevices() const noexcept override { return devices; }
  std::int32_t OutputBufferSize() const noexcept override { return kBufferFrames; }
  std::vector<AudioDevice*> devices;
};

// The input entry of the sink's monitor, else the first input.
std::int32_t MonitorInput(const MmeDeviceList& list) {
  for (std::int32_t i = 0; i < list.InputCount(); ++i)
    if (list.Entry(i).plainName.find(L"Monitor") != std::wstring::npos) return i;
  return list.InputCount() > 0 ? 0 : -1;
}

int RecordThroughEngine(double seconds, const std::string& folder) {
  MmeDeviceList list(SystemWaveDriver(), AudioManager::StandardRates());
  const std::int32_t inputEntry = MonitorInput(list);
  if (inputEntry < 0 || list.Count() == list.InputCount()) {
    std::printf("no MME input or output device\n");
    return 1;
  }
  auto input = CreateMmeDevice(list, list.Entry(inputEntry).displayName);
  auto output = CreateMmeDevice(list, list.Entry(list.InputCount()).displayName);
  input->SetBufferSize(kBufferFrames);
  output->SetBufferSize(kBufferFrames);
  if (!input->SelectChannels(ChannelMask::FirstChannels(2), ChannelMask{}) ||
      !output->SelectChannels(ChannelMask{}, ChannelMask::FirstChannels(2)))
    return 1;
  CheckDeviceSet devices;
  devices.devices = {input.get(), output.get()};

  SampleBlockCache cache;
  InstallStandardSoundFormats();
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* project = new Project;
  project->SetFilePath(token, FromUtf8(folder) + L"\\Check.tvk");
  auto* arrangement = new Arrangement(token);
  arrangement->AttachChild(token, *project, nullptr);
  arrangement->SetTickBased(token, false);
  arrangement->SetSampleRate(token, kRecordRate);
  auto* inputMap = new DeviceMap();
  inputMap->AttachChild(token, *project, nullptr);
  inputMap->EnableAudio(token);
  inputMap->SetAudioInputChannels(token, kLayoutStereo, 0);
  auto* outputMap = new DeviceMap();
  outputMap->AttachChild(token, *project, nullptr);
  outputMap->EnableAudio(token);
  outputMap->SetAudioOutputChannels(token, kLayoutStereo, 0);
  auto* track = new Track(token);
  arrangement->AddTrack(token, track, nullptr);
  track->SetInputMap(token, inputMap);
  track->SetDeviceMap(token, outputMap);
  track->SetName(token, L"Voice");
  track->SetRecordArm(token, true);
  // Nothing of the input goes out: the output would reach the monitor that
  // is the input.
  track->SetFaderControls(token, true, false, -4800, 0, 0);

  int result = 0;
  {
    RenderCore core;
    core.preferences.newSoundBitDepth = 16;
    if (!core.OpenDevices(token, &devices, kRecordRate)) {
      std::printf("the engine did not open the devices\n");
      project->Delete(token);
      return 1;
    }
    core.SetObject(token, arrangement);
    core.Rebuild(token);
    SleepMilliseconds(300);  // the devices run
    core.SetRecordTarget(token, arrangement);
    auto* player = static_cast<TimedPlayer*>(core.CreatePlayer(EventPlayer::kArrangementPlayer));
    player->StartTopLevel(token, arrangement, nullptr, 0, core.Now() + core.Lead());
    // A transport step every 100 ms: render ahead, then commit.
    const std::int64_t end = core.Now() + std::int64_t(seconds * 1e6);
    while (core.Now() < end) {
      SleepMilliseconds(100);
      core.RenderBlock(token, core.Now() + core.Lead() + 200000, nullptr);
      core.UpdateRecordingFlag(token, core.Now());
      core.CommitRecording(token, core.Now());
    }
    const Event* take = track->FirstEvent();
    Sound* sound = take != nullptr && take->IsSound()
                       ? static_cast<Sound*>(static_cast<const SourceEvent*>(take)->GetSource())
                       : nullptr;
    const std::int64_t frames = sound != nullptr ? sound->GetLength() : 0;
    core.StopAllPlayers(token);
    if (sound == nullptr || sound->GetFilePath().empty()) {
      std::printf("no take with a file\n");
      result = 1;
    } else {
      const std::wstring recorded = sound->GetFilePath() + L".recorded.wav";
      CopyFileW(sound->GetFilePath().c_str(), recorded.c_str(), FALSE);
      std::printf("take %s frames=%lld\n", ToUtf8(recorded).c_str(), static_cast<long long>(frames));
      // Nothing of the engine holds the take's file any more.
      std::printf("resaved status %d\n", sound->SaveFile(token, std::wstring(), SoundWriteOptions{}));
    }
    core.SetRecordTarget(token, nullptr);
    core.SetObject(token, nullptr);
    core.Close(token);
  }
  project->Delete(token);
  return result;
}

// The control: a plain WinMM recorder with eight 4,096-frame buffers.
int RecordThroughControl(double seconds, const char* path) {
  constexpr int kBuffers = 8;
  constexpr int kFrames = 4096;
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = DWORD(kRecordRate);
  format.wBitsPerSample = 16;
  format.nBlockAlign = 2;
  format.nAvgBytesPerSec = DWORD(kRecordRate) * 2;
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HWAVEIN wave = nullptr;
  if (waveInOpen(&wave, WAVE_MAPPER, &format, DWORD_PTR(event), 0, CALLBACK_EVENT) != MMSYSERR_NOERROR) {
    std::printf("the control recorder did not open\n");
    return 1;
  }
  std::vector<std::int16_t> data(std::size_t(kBuffers) * kFrames);
  WAVEHDR headers[kBuffers] = {};
  for (int b = 0; b < kBuffers; ++b) {
    headers[b].lpData = reinterpret_cast<LPSTR>(data.data() + std::size_t(b) * kFrames);
    headers[b].dwBufferLength = kFrames * 2;
    waveInPrepareHeader(wave, &headers[b], sizeof(WAVEHDR));
    waveInAddBuffer(wave, &headers[b], sizeof(WAVEHDR));
  }
  std::vector<std::int16_t> captured;
  const std::size_t wanted = std::size_t(seconds * kRecordRate);
  waveInStart(wave);
  int next = 0;
  for (int waited = 0; captured.size() < wanted && waited < 100; ) {
    if (WaitForSingleObject(event, 1000) != WAIT_OBJECT_0) ++waited;
    while ((headers[next].dwFlags & WHDR_DONE) != 0 && captured.size() < wanted) {
      const auto* p = reinterpret_cast<const std::int16_t*>(headers[next].lpData);
      captured.insert(captured.end(), p, p + headers[next].dwBytesRecorded / 2);
      headers[next].dwFlags &= ~DWORD(WHDR_DONE);
      waveInAddBuffer(wave, &headers[next], sizeof(WAVEHDR));
      next = (next + 1) % kBuffers;
    }
  }
  waveInReset(wave);
  for (auto& h : headers) waveInUnprepareHeader(wave, &h, sizeof(WAVEHDR));
  waveInClose(wave);
  CloseHandle(event);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(captured.data()), std::streamsize(captured.size() * 2));
  std::printf("control frames=%zu\n", captured.size());
  return captured.size() >= wanted ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  setvbuf(stdout, nullptr, _IONBF, 0);
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "record" && argc == 4) return RecordThroughEngine(std::atof(argv[2]), argv[3]);
  if (mode == "control" && argc == 4) return RecordThroughControl(std::atof(argv[2]), argv[3]);
  // The input device may take a moment before its first sound arrives.
  if (mode == "analyse" && argc == 5)
    return tone_check::ReportCapture(argv[2], std::atoi(argv[3]), std::atof(argv[4]), 1, kInputLeadInSeconds);
  std::fprintf(stderr,
               "usage: engine_record_check record SECONDS FOLDER | control SECONDS FILE | analyse FILE RATE SECONDS\n");
  return 2;
}
