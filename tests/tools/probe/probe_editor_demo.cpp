// probe project editor-demo OUT SOUND [lane | lanes]
//
// Saves the project that the program's editor tests open: an arrangement
// "Tracks Demo" of twelve bars with
// - "Keys" playing 4 notes a quarter apart twice, with two volume values
//   (Param events) between them;
// - "Drums" playing 8 notes an eighth apart from bar 3, stretched by 1.5;
// - a group "Audio" with "Voice" inside it, playing the sound file SOUND
//   from bar 2 for two bars, selected (with "lanes": at -6 dB, with a
//   fade-in over its first quarter curved as the equal-power shape, 0 and
//   47 percent, and a fade-out over its last third curved 56 and 0);
// - "Volume", a parameter track of the "Keys" volume with three values
//   (with "lane": a lane of "Voice", one level below it; with "lanes":
//   also playing the curve sequence "Swell" from the middle of bar 3 to
//   the end of bar 4);
// - with "lanes", a hidden bounce track "Bounce" above "Echo", playing
//   back its bounce: the sound SOUND from the start for two bars; and a
//   timeline picture of diagonal grey stripes, written beside OUT as
//   OUT's name with "-picture.bmp", at 60 percent opacity, tinted;
// - twenty more empty tracks "Spare 1" .. "Spare 20", so that the rows do
//   not fit the editor and scroll.

#include <cstdio>
#include <string>

#include "core/files/file_status.h"
#include "core/project_lock.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/project/project.h"
#include "model/sequences/sequence.h"
#include "model/sounds/sound.h"
#include "samples/sample_block_cache.h"
#include "storage/projectfile/project_save.h"
#include "storage/soundfiles/standard_sound_formats.h"
#include "tests/tools/probe/probe_command.h"
#include "tests/support/solid_bmp_file.h"
#include "tests/tools/probe/probe_demo_project.h"

namespace {

constexpr std::int64_t kQuarter = kDemoQuarter;
constexpr std::int64_t kBar = 4 * kQuarter;

void Insert(LockToken& token, Arrangement& arrangement, Event* event) {
  EventEditScope scope(token, arrangement);
  scope.Begin();
  scope.Insert(event, nullptr);
  scope.Commit();
}

Track* AddTrack(LockToken& token, Arrangement& arrangement, const wchar_t* name, int level, float height) {
  auto* track = new Track(token);
  track->SetName(token, name);
  arrangement.AddTrack(token, track, nullptr);
  track->SetLevel(token, level);
  track->SetHeight(token, height);
  return track;
}

void PlaySequence(LockToken& token, Arrangement& arrangement, Track& track, Sequence& sequence,
                  std::int64_t position, std::int64_t length, double stretch) {
  auto* play = CreateEventOf<SourceEvent>();
  play->Set(position, length, 0, stretch, &sequence, &track);
  if (stretch != 1.0) play->flags |= event_flags::kStretched;
  Insert(token, arrangement, play);
}

void AddValue(LockToken& token, Arrangement& arrangement, Track& track, Parameter& parameter, std::int64_t position,
              std::int32_t value) {
  auto* event = CreateEventOf<ParamEvent>();
  event->Set(position, value, &parameter, &track);
  Insert(token, arrangement, event);
}

// A curve rising in a line over two quarters and falling in another over
// one, then holding there and a quarter later a step up.
Sequence* MakeSwellCurve(LockToken& token, DatabaseObject& parent) {
  auto* curve = new Sequence(token);
  curve->SetKind(SequenceKind::Curve);
  curve->AttachChild(token, parent, nullptr);
  curve->SetName(token, L"Swell");
  EventEditScope scope(token, *curve);
  scope.Begin();
  Event* hint = nullptr;
  constexpr std::uint8_t kStep = 0, kLinear = 1;
  const struct {
    std::int64_t at;
    std::uint32_t value;
    std::uint8_t shape;
  } points[] = {{0, 0x10000000, kLinear},
                {2 * kQuarter, 0x70000000, kLinear},
                {3 * kQuarter, 0x28000000, kStep},
                {4 * kQuarter, 0x50000000, kStep}};
  for (const auto& p : points) {
    auto* point = CreateEventOf<PointEvent>();
    point->position = p.at;
    point->value = p.value;
    point->flags = p.shape;
    scope.Insert(point, hint);
    hint = point;
  }
  scope.Commit();
  curve->SetEndPosition(token, 6 * kQuarter);
  return curve;
}

}  // namespace

int SaveEditorDemo(const std::wstring& path, const std::wstring& soundPath, EditorDemoVariant variant) {
  const bool volumeUnderVoice = variant == EditorDemoVariant::kLane;
  SampleBlockCache cache;
  cache.StartUp(L"", false);
  InstallStandardSoundFormats();
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  const DemoProject demo = NewDemoProject(token, path, L"Tracks Demo");
  Project* project = demo.project;
  Arrangement* arrangement = demo.arrangement;
  Sound* sound = LoadDemoSound(token, *project, *project, soundPath);
  if (sound == nullptr) return 1;
  sound->SetName(token, L"Voice take");

  auto* keysMap = new DeviceMap();
  keysMap->AttachChild(token, *project, nullptr);
  keysMap->EnableMidiOutput(token);
  auto* volume = new Parameter();
  volume->AttachChild(token, *project, nullptr);
  volume->SetName(token, L"Volume");
  volume->SetMidiMessage(token, 0xB0, 7);

  Track* keys = AddTrack(token, *arrangement, L"Keys", 0, 48);
  keys->SetDeviceMap(token, keysMap);
  Track* drums = AddTrack(token, *arrangement, L"Drums", 0, 40);
  Track* audio = AddTrack(token, *arrangement, L"Audio", 0, 30);
  audio->SetGroupTrack(token, true);
  Track* voice = AddTrack(token, *arrangement, L"Voice", 1, 60);
  Track* automation = AddTrack(token, *arrangement, L"Volume", volumeUnderVoice ? 2 : 0, 36);
  automation->SetParameterTrack(token, true);
  automation->SetParameter(token, volume);
  automation->SetColor(token, true, 0x60A0E0);
  Track* bounce = nullptr;
  if (variant == EditorDemoVariant::kLanes) {
    bounce = AddTrack(token, *arrangement, L"Bounce", 0, 40);
    bounce->SetLaneHidden(token, true);
    bounce->SetBounceEnabled(token, true);
    bounce->SetBouncePlayback(token, true);
    AddTrack(token, *arrangement, L"Echo", 1, 60)->SetColor(token, true, 0xA0A060);
  }
  for (int i = 1; i <= 20; ++i) AddTrack(token, *arrangement, (L"Spare " + std::to_wstring(i)).c_str(), 0, 40);
  keys->SetColor(token, true, 0x4080F0);
  drums->SetColor(token, true, 0x40C080);
  voice->SetColor(token, true, 0xC06060);
  arrangement->RebuildTrackStructure(token);

  Sequence* melody = MakeNoteSequence(token, *project, kQuarter, 4);
  melody->SetName(token, L"Melody");
  PlaySequence(token, *arrangement, *keys, *melody, 0, kBar, 1.0);
  PlaySequence(token, *arrangement, *keys, *melody, 2 * kBar, kBar, 1.0);
  AddValue(token, *arrangement, *keys, *volume, kBar + kQuarter, 90);
  AddValue(token, *arrangement, *keys, *volume, kBar + 3 * kQuarter, 70);
  Sequence* beat = MakeNoteSequence(token, *project, kQuarter / 2, 8);
  beat->SetName(token, L"Beat");
  PlaySequence(token, *arrangement, *drums, *beat, 3 * kBar, 3 * kBar / 2, 1.5);

  auto* take = CreateEventOf<SoundEvent>();
  take->Init(kBar, 2 * kBar, 0, sound, voice);
  take->sampleLength = sound->GetLength();
  take->flags |= event_flags::kSelected;
  if (variant == EditorDemoVariant::kLanes) {
    take->gain = -600;
    take->fadeIn = take->sampleLength / 4;
    take->fadeOut = take->sampleLength / 3;
    take->fadeInCurve[1] = 47;
    take->fadeOutCurve[0] = 56;
  }
  Insert(token, *arrangement, take);

  AddValue(token, *arrangement, *automation, *volume, 0, 100);
  AddValue(token, *arrangement, *automation, *volume, 2 * kBar, 64);
  AddValue(token, *arrangement, *automation, *volume, 5 * kBar, 110);
  if (variant == EditorDemoVariant::kLanes) {
    PlaySequence(token, *arrangement, *automation, *MakeSwellCurve(token, *project), 2 * kBar + 2 * kQuarter,
                 6 * kQuarter, 1.0);
    auto* bounced = CreateEventOf<SoundEvent>();
    bounced->Init(0, 2 * kBar, 0, sound, bounce);
    bounced->sampleLength = sound->GetLength();
    Insert(token, *arrangement, bounced);
    const std::wstring picture = path.substr(0, path.rfind(L'.')) + L"-picture.bmp";
    tarvik_test::WriteGreyBmpFile(picture, 64, 64, [](int x, int y) { return (x + y) / 8 % 2 != 0 ? 150 : 90; });
    project->SetTimelineImage(token, picture, 60, true);
  }
  arrangement->SetEndPosition(token, 12 * kBar);

  const FileStatus status = SaveProjectFile(token, *project, path);
  project->Delete(token);
  std::printf("status %d\n", status);
  return Succeeded(status) ? 0 : 1;
}
