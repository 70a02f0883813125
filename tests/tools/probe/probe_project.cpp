// probe project dump FILE | tracks FILE | events FILE | colors FILE | notenames FILE
//               | sequences FILE | ranges FILE | snapshots FILE | sounds FILE
//               | resave IN OUT | demo OUT [inner] | editor-demo OUT SOUND [lane | lanes]
//               | sound-demo OUT SOUND [PLUGIN [INDEX=VALUE ...]]
//               | save-loop OUT FOLDERS FIRST [LAST] | many-sounds OUT FOLDER [EVENTS] (probe_many_sounds.cpp)
//               | hardware-demo OUT | mappings FILE (probe_device_mappings.cpp)
//
// Each prints "status N TEXT" first. dump then prints one line per object
// in pre-order, indented two spaces per level: its type number, its name in
// quotes and, for sequences and arrangements, "events N". tracks prints
// each arrangement's name in quotes, then one line per track in list order
// (probe_print.h's DescribeTrack); events prints the same and then each
// event of the arrangement (DescribeEvent). colors prints each
// arrangement's name, then per track "track N color BBGGRR" (the colour
// as 0xBBGGRR in hex) or "track N color off", with " focus" after the
// arrangement's focus track. notenames prints the tracks and, below each
// track with a note map, "note N \"NAME\"" for each named note. sequences prints each
// sequence's name in quotes, then its events (DescribeEvent). ranges prints
// each arrangement's name in quotes with its loop and punch ranges and
// their switches: "loop START END on|off punch START END in|- out|-".
// snapshots prints each arrangement's name in quotes with its zoom
// snapshot count, then per stored snapshot (from entry 0, the live view)
// "snapshot K flags F offset O zoom Z top T vzoom V". sounds prints per
// sound "sound \"NAME\" length N path \"PATH\"", the path as the load
// resolved it, with " missing" after a sound whose file was not found.
// resave loads IN
// and saves it as OUT through a temporary file. demo saves the probe's fixed project
// (probe_demo_project.h) with a folder "Devices" holding a plug-in state
// preset "State" of kDemoStateBytes bytes; with "inner" the note sequence
// the arrangement plays is named "Melody" and kept inside the arrangement.
// save-loop saves a project of
// FOLDERS named folders to OUT as generations FIRST, FIRST + 1 ... LAST (or
// until it is killed), its first folder named "Generation N", and prints
// "saved N" after each; a kill at any moment must leave OUT one complete
// generation.

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "core/files/file_status.h"
#include "core/project_lock.h"
#include "core/text/utf8.h"
#include <fmt/format.h>

#include "model/arrangement/arrangement.h"
#include "model/tracks/note_map.h"
#include "model/sounds/sound.h"
#include "model/tracks/track.h"
#include "model/devices/preset.h"
#include "model/objects/folder.h"
#include "model/sequences/sequence.h"
#include "storage/projectfile/project_save.h"
#include "samples/sample_block_cache.h"
#include "storage/soundfiles/standard_sound_formats.h"
#include "tests/tools/probe/probe_command.h"
#include "tests/tools/probe/probe_demo_project.h"
#include "tests/tools/probe/probe_loaded_project.h"
#include "tests/tools/probe/probe_print.h"

namespace {

int Depth(const DatabaseObject* root, const DatabaseObject* o) {
  int depth = 0;
  for (; o != root; o = o->GetParent()) ++depth;
  return depth;
}

// The status texts leave some failures without words; the probe names them.
std::string StatusWords(FileStatus status) {
  if (status == kFileNewerVersion) return "File is of a newer format.";
  if (status == kFileFailed) return "File could not be read.";
  return ToUtf8(FileStatusText(status));
}

void PrintStatus(FileStatus status) { std::printf("status %d %s\n", status, StatusWords(status).c_str()); }

int Dump(const std::wstring& path) {
  LoadedProject loaded(path);
  PrintStatus(loaded.status);
  if (loaded.root == nullptr) return 1;
  for (const DatabaseObject* o = loaded.root; o != nullptr; o = DatabaseObject::NextInPreOrder(loaded.root, o)) {
    std::printf("%*s%d \"%s\"", 2 * Depth(loaded.root, o), "", static_cast<int>(o->GetType()),
                ToUtf8(o->GetName()).c_str());
    if (o->GetType() == ObjectType::Sequence || o->GetType() == ObjectType::Arrangement)
      std::printf(" events %d", static_cast<const Sequence*>(o)->GetEventCount());
    std::printf("\n");
  }
  for (const std::wstring& refused : loaded.report.refusedSoundPaths)
    std::printf("refused %s\n", ToUtf8(refused).c_str());
  return 0;
}

enum class TrackListing { kTracks, kEvents, kColors, kNoteNames };

std::string DescribeTrackColour(const Track& track, int index, bool focus) {
  const TrackProperties& p = track.Properties();
  std::string line = p.colourEnabled ? fmt::format("track {} color {:06X}", index, p.colour)
                                     : fmt::format("track {} color off", index);
  return focus ? line + " focus" : line;
}

// Each arrangement's name and tracks; with kEvents, then its events (with
// the index of their track among the printed ones).
int Tracks(const std::wstring& path, TrackListing listing) {
  LoadedProject loaded(path);
  PrintStatus(loaded.status);
  if (loaded.root == nullptr) return 1;
  for (const DatabaseObject* o = loaded.root; o != nullptr; o = DatabaseObject::NextInPreOrder(loaded.root, o)) {
    if (o->GetType() != ObjectType::Arrangement) continue;
    const auto* arrangement = static_cast<const Arrangement*>(o);
    std::printf("arrangement \"%s\"\n", ToUtf8(o->GetName()).c_str());
    ProbeTracks tracks;
    for (const Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t)) {
      const int index = static_cast<int>(tracks.size());
      const std::string line = listing == TrackListing::kColors
                                   ? DescribeTrackColour(*t, index, t == arrangement->GetFocusTrack())
                                   : DescribeTrack(*t, index);
      std::printf("  %s\n", line.c_str());
      tracks.push_back(t);
      if (const NoteMap* map = listing == TrackListing::kNoteNames ? t->GetNoteMap() : nullptr; map != nullptr)
        for (int note = 0; note < 128; ++note)
          if (const NoteMapEntry* entry = map->Entry(note); entry != nullptr && !entry->name.empty())
            std::printf("    note %d %s\n", note, Quoted(entry->name).c_str());
    }
    if (listing != TrackListing::kEvents) continue;
    for (const Event* e = arrangement->FirstEvent(); e != nullptr; e = arrangement->NextEvent(e))
      std::printf("  %s\n", DescribeEvent(*e, tracks).c_str());
  }
  return 0;
}

// Calls print on each object of the type in the project at path, in
// pre-order, after the status line.
template <typename Object, typename Print>
int PrintEach(const std::wstring& path, ObjectType type, Print print) {
  LoadedProject loaded(path);
  PrintStatus(loaded.status);
  if (loaded.root == nullptr) return 1;
  for (const DatabaseObject* o = loaded.root; o != nullptr; o = DatabaseObject::NextInPreOrder(loaded.root, o))
    if (o->GetType() == type) print(*static_cast<const Object*>(o));
  return 0;
}

int Sequences(const std::wstring& path) {
  return PrintEach<Sequence>(path, ObjectType::Sequence, [](const Sequence& sequence) {
    std::printf("sequence \"%s\"\n", ToUtf8(sequence.GetName()).c_str());
    for (const Event* e = sequence.FirstEvent(); e != nullptr; e = sequence.NextEvent(e))
      std::printf("  %s\n", DescribeEvent(*e, {}).c_str());
  });
}

int Ranges(const std::wstring& path) {
  return PrintEach<Arrangement>(path, ObjectType::Arrangement, [](const Arrangement& a) {
    std::printf("arrangement \"%s\" loop %lld %lld %s punch %lld %lld %s %s\n", ToUtf8(a.GetName()).c_str(),
                static_cast<long long>(a.GetLoopStart()), static_cast<long long>(a.GetLoopEnd()),
                a.IsLoopEnabled() ? "on" : "off", static_cast<long long>(a.GetPunchStart()),
                static_cast<long long>(a.GetPunchEnd()), a.IsPunchInEnabled() ? "in" : "-",
                a.IsPunchOutEnabled() ? "out" : "-");
  });
}

int Snapshots(const std::wstring& path) {
  return PrintEach<Arrangement>(path, ObjectType::Arrangement, [](const Arrangement& a) {
    const ZoomSnapshots& table = a.Snapshots();
    std::printf("arrangement \"%s\" snapshots %d\n", ToUtf8(a.GetName()).c_str(), table.count);
    for (int k = 0; k < table.count; ++k) {
      const ZoomSnapshot& s = table.entries[static_cast<std::size_t>(k)];
      std::printf("snapshot %d flags %u offset %lld zoom %lld top %d vzoom %d\n", k, s.word,
                  static_cast<long long>(s.first), static_cast<long long>(s.second), s.third, s.fourth);
    }
  });
}

// Each sound with its length, its file path as the load resolved it, and
// whether its file was missing.
int Sounds(const std::wstring& path) {
  return PrintEach<Sound>(path, ObjectType::Sound, [](const Sound& sound) {
    std::printf("sound \"%s\" length %lld path \"%s\"%s\n", ToUtf8(sound.GetName()).c_str(),
                static_cast<long long>(sound.GetLength()), ToUtf8(sound.GetFilePath()).c_str(),
                sound.IsMissing() ? " missing" : "");
  });
}

int Resave(const std::wstring& in, const std::wstring& out) {
  LoadedProject loaded(in);
  if (loaded.root == nullptr) {
    PrintStatus(loaded.status);
    return 1;
  }
  const FileStatus status = SaveProjectFile(loaded.token, *loaded.root, out);
  PrintStatus(status);
  return Succeeded(status) ? 0 : 1;
}

constexpr std::size_t kDemoStateBytes = 3000;

int SaveDemo(const std::wstring& path, bool inner) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* project = new Project();
  project->SetFilePath(token, path);  // names the project as a load of the file would
  auto* arrangement = new Arrangement(token);
  arrangement->AttachChild(token, *project, nullptr);
  BuildDemoArrangement(token, *project, *arrangement);
  if (inner)
    if (DatabaseObject* melody = project->FindFirst(ObjectType::Sequence)) {
      melody->SetName(token, L"Melody");
      melody->AttachChild(token, *arrangement, nullptr);
    }
  auto* devices = new Folder();
  devices->AttachChild(token, *project, nullptr);
  devices->SetName(token, L"Devices");
  auto* state = new Preset();
  state->AttachChild(token, *devices, nullptr);
  state->SetName(token, L"State");
  state->SetKind(token, preset_kind::kPluginState);
  std::vector<std::uint8_t> bytes(kDemoStateBytes);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  state->SetData(token, bytes.data(), bytes.size());
  const FileStatus status = SaveProjectFile(token, *project, path);
  project->Delete(token);
  PrintStatus(status);
  return Succeeded(status) ? 0 : 1;
}

int SaveLoop(const std::wstring& path, const std::wstring& folders, const std::wstring& from,
             const std::wstring& to) {
  const long count = std::wcstol(folders.c_str(), nullptr, 10);
  const long first = std::wcstol(from.c_str(), nullptr, 10);
  const long last = to.empty() ? LONG_MAX : std::wcstol(to.c_str(), nullptr, 10);
  if (count < 1 || first < 1) return 2;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* project = new Project();
  project->SetFilePath(token, path);
  auto* generation = new Folder();
  generation->AttachChild(token, *project, nullptr);
  for (long i = 1; i < count; ++i) {
    auto* folder = new Folder();
    folder->AttachChild(token, *project, nullptr);
    folder->SetName(token, L"Folder " + std::to_wstring(i) + std::wstring(40, L'x'));
  }
  for (long n = first; n <= last; ++n) {
    generation->SetName(token, L"Generation " + std::to_wstring(n));
    const FileStatus status = WriteProjectFileSafely(path, token, *project);
    if (!Succeeded(status)) {
      PrintStatus(status);
      return 1;
    }
    std::printf("saved %ld\n", n);
    std::fflush(stdout);
  }
  project->Delete(token);
  return 0;
}

}  // namespace

int RunProjectProbe(const ProbeArguments& arguments) {
  if (arguments.size() == 2 && arguments[0] == L"dump") return Dump(arguments[1]);
  if (arguments.size() == 2 && arguments[0] == L"tracks") return Tracks(arguments[1], TrackListing::kTracks);
  if (arguments.size() == 2 && arguments[0] == L"events") return Tracks(arguments[1], TrackListing::kEvents);
  if (arguments.size() == 2 && arguments[0] == L"colors") return Tracks(arguments[1], TrackListing::kColors);
  if (arguments.size() == 2 && arguments[0] == L"notenames") return Tracks(arguments[1], TrackListing::kNoteNames);
  if (arguments.size() == 2 && arguments[0] == L"sequences") return Sequences(arguments[1]);
  if (arguments.size() == 2 && arguments[0] == L"ranges") return Ranges(arguments[1]);
  if (arguments.size() == 2 && arguments[0] == L"snapshots") return Snapshots(arguments[1]);
  if (arguments.size() == 2 && arguments[0] == L"sounds") return Sounds(arguments[1]);
  if (arguments.size() == 3 && arguments[0] == L"resave") return Resave(arguments[1], arguments[2]);
  if (arguments.size() == 2 && arguments[0] == L"demo") return SaveDemo(arguments[1], false);
  if (arguments.size() == 3 && arguments[0] == L"demo" && arguments[2] == L"inner") return SaveDemo(arguments[1], true);
  if (arguments.size() == 3 && arguments[0] == L"editor-demo")
    return SaveEditorDemo(arguments[1], arguments[2], EditorDemoVariant::kPlain);
  if (arguments.size() == 4 && arguments[0] == L"editor-demo" && arguments[3] == L"lane")
    return SaveEditorDemo(arguments[1], arguments[2], EditorDemoVariant::kLane);
  if (arguments.size() == 4 && arguments[0] == L"editor-demo" && arguments[3] == L"lanes")
    return SaveEditorDemo(arguments[1], arguments[2], EditorDemoVariant::kLanes);
  if (arguments.size() >= 3 && arguments[0] == L"sound-demo")
    return SaveSoundDemo(arguments[1], arguments[2], arguments.size() >= 4 ? arguments[3] : std::wstring(),
                         std::vector<std::wstring>(arguments.begin() + std::min<std::size_t>(arguments.size(), 4),
                                                   arguments.end()));
  if ((arguments.size() == 3 || arguments.size() == 4) && arguments[0] == L"many-sounds")
    return SaveManySounds(arguments[1], arguments[2], arguments.size() == 4 ? std::wcstol(arguments[3].c_str(), nullptr, 10) : 1);
  if (arguments.size() == 2 && arguments[0] == L"hardware-demo") return SaveHardwareDemo(arguments[1]);
  if (arguments.size() == 2 && arguments[0] == L"mappings") return PrintDeviceMappings(arguments[1]);
  if ((arguments.size() == 4 || arguments.size() == 5) && arguments[0] == L"save-loop")
    return SaveLoop(arguments[1], arguments[2], arguments[3], arguments.size() == 5 ? arguments[4] : std::wstring());
  std::fputs(
      "usage: probe project dump FILE | tracks FILE | events FILE | colors FILE | notenames FILE | sequences FILE | ranges FILE | snapshots FILE | sounds FILE | resave IN OUT | demo OUT [inner] | editor-demo OUT SOUND [lane | lanes] | sound-demo OUT SOUND [PLUGIN [INDEX=VALUE ...]]"
      " | save-loop OUT FOLDERS FIRST [LAST] | many-sounds OUT FOLDER [EVENTS] | hardware-demo OUT | mappings FILE\n",
      stderr);
  return 2;
}
