// probe midi import FILE [SCRIPT]: reads a Standard MIDI File into a new
// arrangement and prints "status N", then the arrangement: its name and
// note, its tracks in display order, its tempo and signature lists, its
// events, and the sequences below it with their events.
// probe midi export IN OUT [SCRIPT]: the same import, then the arrangement
// exported to OUT; prints "status N" of each step.
//
// The project offers the channels sixteen MIDI device maps "MIDI 01" to
// "MIDI 16" (no interface, output on channels 0 to 15), or, with SCRIPT,
// only the device maps of that imported patch-name script.

#include <fmt/format.h>
#include <fmt/xchar.h>

#include <cstdio>

#include "actions/midiimport/midi_file_import.h"
#include "core/project_lock.h"
#include "core/text/utf8.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/events/event.h"
#include "model/objects/folder.h"
#include "model/project/project.h"
#include "model/tracks/track.h"
#include "storage/midifiles/midi_file_export.h"
#include "storage/patchscripts/patch_script_import.h"
#include "tests/tools/probe/probe_command.h"
#include "tests/tools/probe/probe_print.h"

namespace {

void AddChannelMaps(LockToken& token, Project& project) {
  for (int n = 1; n <= 16; ++n) {
    auto* map = new DeviceMap();
    map->SetName(token, fmt::format(L"MIDI {:02d}", n));
    map->EnableMidiOutput(token);
    map->SetMidiOutputChannel(token, static_cast<std::uint8_t>(n - 1));
    map->SetInstrument(token, true);
    map->AttachChild(token, project, nullptr);
  }
}

struct ImportedFile {
  ImportedFile(const std::wstring& path, const std::wstring* script) {
    if (script != nullptr) {
      auto* devices = new Folder();
      devices->AttachChild(token, *project, nullptr);
      // A script that cannot be read is what fails, not the MIDI file.
      status = PatchScriptImport(*script).Import(token, *devices);
      if (!Succeeded(status)) return;
    } else {
      AddChannelMaps(token, *project);
    }
    MidiFile file(path);
    status = MidiFileImport(file).Import(token, *project, *project, false);
    DatabaseObject* last = project->GetLastChild();
    if (last != nullptr && last->GetType() == ObjectType::Arrangement) arrangement = static_cast<Arrangement*>(last);
  }
  ~ImportedFile() { project->Delete(token); }

  ProjectLockGuard token{ProjectLockGuard::Mode::Exclusive};
  Project* project = new Project();
  Arrangement* arrangement = nullptr;
  FileStatus status = kFileOk;
};

void PrintArrangement(const Arrangement& arrangement) {
  std::string note = ToUtf8(arrangement.GetNote());
  for (std::size_t at = 0; (at = note.find_first_of("\r\n", at)) != std::string::npos;)
    note.replace(at, 1, note[at] == '\r' ? "\\r" : "\\n");
  std::printf("arrangement %s note \"%s\"\n", Quoted(arrangement.GetName()).c_str(), note.c_str());
  ProbeTracks tracks;
  for (const Track* t = arrangement.FirstListedTrack(); t != nullptr; t = arrangement.TrackAfter(t)) {
    PrintLine(0, DescribeTrack(*t, static_cast<int>(tracks.size())));
    tracks.push_back(t);
  }
  for (const TempoEntry& t : arrangement.GetTempoMap().Tempos())
    std::printf("tempo-list %lld %.4f\n", static_cast<long long>(t.start), t.tempo);
  for (const SignatureEntry& s : arrangement.GetTempoMap().Signatures())
    std::printf("signature-list %lld %d/%d\n", static_cast<long long>(s.start), s.numerator, s.denominator);
  for (const Event* e = arrangement.FirstEvent(); e != nullptr; e = arrangement.NextEvent(e))
    PrintLine(0, DescribeEvent(*e, tracks));
  for (const DatabaseObject* c = arrangement.GetFirstChild(); c != nullptr; c = c->NextSibling()) PrintObjectTree(*c);
}

int Import(const std::wstring& path, const std::wstring* script) {
  ImportedFile imported(path, script);
  std::printf("status %d\n", static_cast<int>(imported.status));
  if (imported.arrangement != nullptr) PrintArrangement(*imported.arrangement);
  return Succeeded(imported.status) ? 0 : 1;
}

int Export(const std::wstring& in, const std::wstring& out, const std::wstring* script) {
  ImportedFile imported(in, script);
  std::printf("status %d\n", static_cast<int>(imported.status));
  if (imported.arrangement == nullptr) return 1;
  MidiFile file(out);
  FileStatus status = file.Create(0);
  if (Succeeded(status)) status = MidiFileExport(file).ExportArrangement(imported.token, *imported.arrangement);
  std::printf("status %d\n", static_cast<int>(status));
  return Succeeded(imported.status) && Succeeded(status) ? 0 : 1;
}

}  // namespace

int RunMidiImportProbe(const ProbeArguments& arguments) {
  const std::size_t n = arguments.size();
  if ((n == 2 || n == 3) && arguments[0] == L"import") return Import(arguments[1], n == 3 ? &arguments[2] : nullptr);
  if ((n == 3 || n == 4) && arguments[0] == L"export")
    return Export(arguments[1], arguments[2], n == 4 ? &arguments[3] : nullptr);
  return -1;
}
