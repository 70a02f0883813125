// Standard MIDI Files imported into a small project whose instrument has a
// device definition with a program preset and a System Exclusive
// parameter; the new arrangement and everything else is deleted afterwards.
// An import that succeeds leaves the file's import state holding nothing.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "actions/midiimport/midi_file_import.h"
#include "core/project_lock.h"
#include "fuzz/support/fuzz_input_file.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/devices/preset.h"
#include "model/project/project.h"
#include "storage/midifiles/midi_import_state.h"

namespace {

template <class T>
T* Make(LockToken& token, DatabaseObject& parent) {
  auto* o = new T();
  o->AttachChild(token, parent, nullptr);
  return o;
}

void AddInstrument(LockToken& token, Project& project) {
  auto* definition = Make<DeviceDefinition>(token, project);
  auto* preset = Make<Preset>(token, *definition);
  preset->SetKind(token, preset_kind::kProgramBankMsb);
  preset->SetProgramNumber(token, 1 | 2 << 14);
  auto* sysex = Make<Parameter>(token, *definition);
  sysex->SetKind(token, parameter_kind::kSysEx);
  sysex->SetRange(token, 0, 127, 0, 0);
  sysex->SetSysExTemplate(token, L"F0 7D 10|[CHANNEL 0:4] [VALUE] F7");
  auto* map = Make<DeviceMap>(token, project);
  map->SetInstrument(token, true);
  map->EnableMidiOutput(token);
  map->EnableAudio(token);
  map->SetAudioInputChannels(token, 0x2000003, 0);
  map->SetDeviceDefinition(token, definition);
  auto* output = Make<DeviceMap>(token, project);
  output->EnableAudio(token);
  output->SetAudioOutputChannels(token, 0x2000003, 0);
}

// Nothing of a finished import is left for the file's destructor to free.
bool HoldsNothing(const MidiImportState& state) {
  if (state.arrangement != nullptr || state.scope != nullptr || state.scratchFolder != nullptr) return false;
  for (const MidiChannelState& channel : state.channels) {
    if (channel.track != nullptr || channel.notes != nullptr || channel.notesScope != nullptr ||
        channel.parametersTrack != nullptr || !channel.pendingNotes.empty())
      return false;
    bool slotsEmpty = true;
    channel.ForEachSlot([&](const MidiCurveSlot& slot) {
      slotsEmpty = slotsEmpty && slot.curve == nullptr && slot.parameter == nullptr;
    });
    if (!slotsEmpty) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tarvik_fuzz::FuzzInputFile input(".mid");
  const std::wstring& path = input.Write(data, size);
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* project = new Project;
  AddInstrument(token, *project);
  MidiFile file(path);
  const FileStatus status = MidiFileImport(file).Import(token, *project, *project, (size & 1) != 0);
  if (Succeeded(status) && !HoldsNothing(file.import)) std::abort();
  project->Delete(token);
  return 0;
}
