// Arbitrary received MIDI (channel messages, SysEx of any bytes, plug-in
// parameter changes) recorded onto an armed track of a playing arrangement
// and committed pass by pass: every record is committed or given back, no
// take holds a note of negative length or two overlapping notes of one
// pitch, and the pass undoes and redoes.
//
// Input: records of [kind][time step][data 1][data 2]; kind 0xF0 is
// followed by a length byte and that many message bytes, kind 0xF1 is a
// plug-in parameter change, kind 0xFF a commit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "devices/hosting/parameter_change_queue.h"
#include "engine/devices/midi_input_event_ring.h"
#include "engine/playback/recording/recorder.h"
#include "engine/playback/render/render_core.h"
#include "engine/players/timed_player.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/events/event.h"
#include "model/project/project.h"
#include "model/sequences/undo_history.h"
#include "model/tracks/track.h"
#include "samples/sample_block_cache.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

template <class T>
T* Make(LockToken& token, DatabaseObject& parent) {
  auto* o = new T();
  o->AttachChild(token, parent, nullptr);
  return o;
}

void Define(LockToken& token, DeviceDefinition& definition) {
  auto* wide = Make<Parameter>(token, definition);
  wide->SetKind(token, parameter_kind::kController14Bit);
  wide->SetControllerNumber(token, 7);
  wide->SetRange(token, 0, 16383, 0, 0);
  auto* bend = Make<Parameter>(token, definition);
  bend->SetKind(token, parameter_kind::kPitchBend);
  bend->SetRange(token, -8192, 8191, 0, 0);
  auto* sysex = Make<Parameter>(token, definition);
  sysex->SetKind(token, parameter_kind::kSysEx);
  sysex->SetSysExTemplate(token, L"F0 41 10 [VALUE] F7");
  sysex->SetRange(token, 0, 127, 0, 0);
  auto* curve = Make<Parameter>(token, definition);
  curve->SetKind(token, parameter_kind::kPlugin);
  curve->SetPluginParameterIndex(token, 1);
  curve->SetRecordAsCurve(token, true);
}

// The notes of each take on the track are whole and never overlap on one pitch.
void CheckTakes(const Track& track) {
  for (const Event* e = track.FirstEvent(); e != nullptr; e = track.events.Next(e)) {
    if (!e->IsSeq()) continue;
    const auto* take = static_cast<const Sequence*>(static_cast<const SourceEvent*>(e)->Source());
    if (take == nullptr) continue;
    std::map<int, std::int64_t> endOf;
    for (const Event* n = take->FirstEvent(); n != nullptr; n = take->NextEvent(n)) {
      if (!n->IsNote()) continue;
      Check(n->position >= 0 && n->length >= 0);
      const int pitch = static_cast<const NoteEvent*>(n)->note;
      auto found = endOf.find(pitch);
      Check(found == endOf.end() || found->second <= n->position);
      endOf[pitch] = n->End();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static SampleBlockCache cache;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* project = new Project;
  auto* arrangement = new Arrangement(token);
  arrangement->AttachChild(token, *project, nullptr);
  arrangement->SetEndPosition(token, std::int64_t(1) << 40);
  auto* definition = Make<DeviceDefinition>(token, *project);
  Define(token, *definition);
  auto* map = Make<DeviceMap>(token, *project);
  map->SetMidiOutputPort(token, L"Synth");
  map->SetDeviceDefinition(token, definition);
  auto* track = new Track(token);
  arrangement->AddTrack(token, track, nullptr);
  track->SetDeviceMap(token, map);
  track->SetRecordArm(token, true);
  {
    // One offline core for every run (opening one is dear); each run leaves
    // it without players, spans or played object.
    static RenderCore core;
    static const bool opened = core.OpenOffline(token, 44100, 256);
    Check(opened);
    core.SetObject(token, arrangement);
    core.SetRecordTarget(token, arrangement);
    auto* player = static_cast<TimedPlayer*>(core.CreatePlayer(EventPlayer::kArrangementPlayer));
    player->StartTopLevel(token, arrangement, nullptr, 0, 0);
    core.UpdateRecordingFlag(token, 1);
    Recorder& recorder = core.Recording();
    std::int64_t time = 0;
    for (std::size_t at = 0; at + 4 <= size;) {
      const std::uint8_t kind = data[at];
      time += std::int64_t(data[at + 1]) * 10000;
      MidiInputEvent message;
      message.time = time;
      message.status = kind;
      message.data1 = data[at + 2] & 0x7F;
      message.data2 = data[at + 3] & 0x7F;
      at += 4;
      if (kind == 0xFF) {
        core.CommitRecording(token, time);
        CheckTakes(*track);
      } else if (kind == 0xF1) {
        ParameterChange change;
        change.time = std::int32_t(time / 1000);
        change.index = data[at - 2] & 3;
        change.kind = data[at - 1] % 3;
        change.value = float(data[at - 1]) / 100.0f;
        recorder.RecordParameterChange(*track, change);
      } else if (kind == 0xF0) {
        const std::size_t length = std::min<std::size_t>(data[at - 2], size - at);
        message.sysEx = std::make_unique<std::uint8_t[]>(length + 1);
        std::copy(data + at, data + at + length, message.sysEx.get());
        message.sysExLength = std::int64_t(length);
        at += length;
        recorder.RecordSysEx(*track, message);
      } else if ((kind & 0xF0) == 0x90 && message.data2 != 0) {
        recorder.RecordNoteOn(*track, message);
      } else if ((kind & 0xF0) == 0x80 || (kind & 0xF0) == 0x90) {
        recorder.RecordNoteOff(message);
      } else if (kind >= 0xA0 && kind < 0xF0) {
        recorder.RecordController(*track, message, (kind & 0xF0) == 0xE0 ? message.data2 * 128 + message.data1 - 8192
                                                                        : message.data2);
      }
    }
    // A second past the last message every closed note is committed or given back.
    core.CommitRecording(token, time + 1000000);
    CheckTakes(*track);
    Check(recorder.ClosedNotes().IsEmpty());
    core.StopAllPlayers(token);
    Check(recorder.OpenNotes().IsEmpty() && recorder.Controllers().IsEmpty() && recorder.SysExMessages().IsEmpty());
    core.SetRecordTarget(token, nullptr);
    core.RecordSpans().clear();
    core.SetObject(token, nullptr);
  }
  if (arrangement->History().Undo()) {
    Check(track->FirstEvent() == nullptr);
    Check(arrangement->History().Redo());
    CheckTakes(*track);
  }
  project->Delete(token);
  return 0;
}
