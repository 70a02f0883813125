/*
 * Builds small projects in memory for the probe subcommands to save or play with. Objects are made
 * with new and attached into the project's tree, so deleting the project takes them along, while
 * events enter their sequence or arrangement through an EventEditScope. Note sequences are built
 * first and then played by source events that point to them and to a track. The lock token passed
 * in is handed on to the model calls that change the tree.
 */
#include "tests/tools/probe/probe_demo_project.h"

#include <cstdio>

#include "core/files/file_status.h"

#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/devices/preset.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sounds/sound.h"
#include "model/tracks/track.h"

namespace {

constexpr std::int64_t kQuarter = kDemoQuarter;

template <class T>
T* Make(LockToken& token, DatabaseObject& parent) {
  auto* object = new T();
  object->AttachChild(token, parent, nullptr);
  return object;
}

// Opens and commits a separate edit scope for the one event, so each call is a complete edit of
// the owner.
void Insert(LockToken& token, Sequence& owner, Event* event) {
  EventEditScope scope(token, owner);
  scope.Begin();
  scope.Insert(event, nullptr);
  scope.Commit();
}

}  // namespace

// With step 16384 and count 4, notes 60 to 63 start at 0, 16384, 32768 and 49152, each 8192 long,
// and the sequence ends at 65536. A count above 48 would push velocities past MIDI's limit of 127.
Sequence* MakeNoteSequence(LockToken& token, DatabaseObject& parent, std::int64_t step, int count) {
  auto* sequence = new Sequence(token);
  sequence->AttachChild(token, parent, nullptr);
  EventEditScope scope(token, *sequence);
  scope.Begin();
  Event* hint = nullptr;
  for (int i = 0; i < count; ++i) {
    auto* note = CreateEventOf<NoteEvent>();
    note->position = i * step;
    note->length = step / 2;
    note->note = static_cast<std::uint8_t>(60 + i);
    note->velocity = static_cast<std::uint8_t>(80 + i);
    note->releaseVelocity = i % 2 == 0 ? 64 : 20;
    scope.Insert(note, hint);
    // Notes are made in rising position, so the one just inserted is the neighbour of the next.
    hint = note;
  }
  scope.Commit();
  sequence->SetEndPosition(token, count * step);
  return sequence;
}

void BuildDemoArrangement(LockToken& token, Project& project, Arrangement& arrangement) {
  arrangement.SetName(token, L"Demo");
  auto* keysMap = Make<DeviceMap>(token, project);
  keysMap->EnableMidiOutput(token);
  keysMap->SetMidiOutputChannel(token, 0);
  auto* drumsMap = Make<DeviceMap>(token, project);
  drumsMap->EnableMidiOutput(token);
  // Channels count from 0 here, so 9 is MIDI channel 10.
  drumsMap->SetMidiOutputChannel(token, 9);
  auto* preset = Make<Preset>(token, project);
  preset->SetKind(token, preset_kind::kProgramBankBoth);
  // Packs three numbers seven bits apart: 12 in the low bits, 3 from bit 7 and 1 from bit 14,
  // giving 16780.
  preset->SetProgramNumber(token, 12 | 3 << 7 | 1 << 14);
  auto* volume = Make<Parameter>(token, project);
  // 0xB0 is the control change status and 7 the channel volume controller.
  volume->SetMidiMessage(token, 0xB0, 7);

  auto* keys = new Track(token);
  keys->SetName(token, L"Keys");
  arrangement.AddTrack(token, keys, nullptr);
  keys->SetDeviceMap(token, keysMap);
  keys->SetPreset(token, preset);
  auto* drums = new Track(token);
  drums->SetName(token, L"Drums");
  arrangement.AddTrack(token, drums, nullptr);
  drums->SetDeviceMap(token, drumsMap);
  arrangement.RebuildTrackStructure(token);

  Sequence* melody = MakeNoteSequence(token, project, kQuarter, 4);
  auto* play = CreateEventOf<SourceEvent>();
  play->Set(0, 4 * kQuarter, 0, 1.0, melody, keys);
  Insert(token, arrangement, play);
  // Two values of a registered parameter (bend range), then two of a
  // non-registered one that sends only the data MSB.
  auto* bendRange = Make<Parameter>(token, project);
  bendRange->SetKind(token, parameter_kind::kRpn);
  bendRange->SetRange(token, 0, 16383, 0, 0);
  auto* cutoff = Make<Parameter>(token, project);
  cutoff->SetKind(token, parameter_kind::kNrpn);
  cutoff->SetRange(token, 0, 127, 0, 0);
  cutoff->SetNumberMsb(token, 1);
  cutoff->SetNumberLsb(token, 5);
  cutoff->StoreRpnFlags(false, true);
  const struct {
    std::int64_t position;
    std::int32_t value;
    // 300 is 2 * 128 + 44 and 301 is 2 * 128 + 45, so the two bend range values differ only in
    // their low seven bits.
    Parameter* parameter;
  } values[] = {{kQuarter, 300, bendRange},
                {kQuarter * 3 / 2, 301, bendRange},
                {2 * kQuarter, 90, volume},
                {kQuarter * 5 / 2, 7, cutoff},
                {3 * kQuarter, 8, cutoff}};
  for (const auto& v : values) {
    auto* event = CreateEventOf<ParamEvent>();
    event->Set(v.position, v.value, v.parameter, keys);
    Insert(token, arrangement, event);
  }
  Sequence* beat = MakeNoteSequence(token, project, kQuarter / 2, 8);
  auto* drumPlay = CreateEventOf<SourceEvent>();
  // Starts where the melody ends; eight steps of half a quarter fill the four quarters exactly.
  drumPlay->Set(4 * kQuarter, 4 * kQuarter, 0, 1.0, beat, drums);
  Insert(token, arrangement, drumPlay);
}


DemoProject NewDemoProject(LockToken& token, const std::wstring& path, const std::wstring& name) {
  DemoProject demo;
  demo.project = new Project();
  demo.project->SetFilePath(token, path);
  demo.arrangement = new Arrangement(token);
  demo.arrangement->AttachChild(token, *demo.project, nullptr);
  demo.arrangement->SetName(token, name);
  return demo;
}

Sound* LoadDemoSound(LockToken& token, Project& project, DatabaseObject& parent, const std::wstring& path) {
  auto* sound = new Sound(token);
  sound->SetFilePath(token, path);
  const FileStatus status = sound->LoadFile(token);
  // Attached before the status is checked, so that on failure deleting the project also frees the
  // sound. The caller's project and arrangement pointers are then dead.
  sound->AttachChild(token, parent, nullptr);
  if (Succeeded(status)) return sound;
  project.Delete(token);
  std::printf("status %d\n", status);
  return nullptr;
}
