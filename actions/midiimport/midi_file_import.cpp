#include "actions/midiimport/midi_file_import.h"

#include <cwctype>
#include <memory>

#include "actions/slicing/strip_silence_action.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/parameter.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/objects/folder.h"
#include "model/timeline/grid.h"

namespace {

constexpr std::uint32_t kChunkHeaderBytes = 8;

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

bool IsChunk(const std::uint8_t* header, const char (&id)[5]) {
  return header[0] == id[0] && header[1] == id[1] && header[2] == id[2] && header[3] == id[3];
}

// The file's name without folder and, when something is left before it,
// without a final ".mid".
std::wstring ArrangementNameOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
  if (name.size() > 4) {
    std::wstring tail = name.substr(name.size() - 4);
    for (wchar_t& c : tail) c = static_cast<wchar_t>(std::towlower(c));
    if (tail == L".mid") name.resize(name.size() - 4);
  }
  return name;
}

}  // namespace

FileStatus MidiFileImport::Import(LockToken& token, DatabaseObject& deviceRoot, DatabaseObject& parentFolder,
                                  bool nameUnnamedTracks) {
  MidiFileHeader header;
  FileStatus status = ReadMidiFileHeader(file_, header);
  if (!Succeeded(status)) return file_.Close(status);
  state_.division = header.division;
  SetUp(token, deviceRoot, nameUnnamedTracks);
  status = ReadChunks(token, header.firstChunk, header.trackCount);
  if (state_.needsMasterFrame) BuildMasterFrame(token, deviceRoot);
  StripSilence(token);
  Finish(token, parentFolder);
  return file_.Close(status);
}

void MidiFileImport::SetUp(LockToken& token, DatabaseObject& deviceRoot, bool nameUnnamedTracks) {
  state_.nameUnnamedTracks = nameUnnamedTracks;
  state_.arrangement = new Arrangement(token);
  Arrangement& arrangement = *state_.arrangement;
  arrangement.SetName(token, ArrangementNameOf(file_.Path()));
  arrangement.BeginChange();
  arrangement.SetRebuildsSuspended(true);
  state_.scope = std::make_unique<EventEditScope>(token, arrangement);
  state_.scope->Begin();
  state_.scratchFolder = new Folder();
  AssignChannelDevices(deviceRoot);
}

FileStatus MidiFileImport::ReadChunks(LockToken& token, std::uint64_t offset, int trackCount) {
  for (int index = 0; index < trackCount;) {
    std::uint8_t chunk[kChunkHeaderBytes];
    FileStatus status = file_.Seek(offset);
    if (Succeeded(status)) status = file_.Read(chunk, kChunkHeaderBytes);
    if (!Succeeded(status)) return status;
    const std::uint32_t length = BigEndian32(chunk + 4);
    offset += kChunkHeaderBytes + static_cast<std::uint64_t>(length);
    if (!IsChunk(chunk, "MTrk")) continue;
    status = ConvertTrack(token, index, length);
    if (!Succeeded(status)) return status;
    if (index == 0 && !file_.trackName.empty()) state_.arrangement->SetName(token, file_.trackName);
    ++index;
  }
  return kFileOk;
}

void MidiFileImport::InsertIntoArrangement(Event* event) {
  state_.scope->Insert(event, state_.arrangement->LastEvent());
}

// Note sequences are cut at their empty bars; curves keep their length.
void MidiFileImport::StripSilence(LockToken& token) {
  Arrangement& arrangement = *state_.arrangement;
  EventEditScope& scope = *state_.scope;
  scope.DeselectAll();
  for (Event* e = arrangement.FirstEvent(); e != nullptr; e = arrangement.NextEvent(e)) {
    if (!e->IsSeq()) continue;
    const DatabaseObject* source = e->GetSource();
    if (source != nullptr && static_cast<const Sequence*>(source)->GetKind() != SequenceKind::Curve)
      scope.SetSelected(e, true);
  }
  arrangement.PerformAction(token, std::make_unique<StripSilenceInEventsAction>(token, arrangement, grid_code::kBar));
  scope.DeselectAll();
  scope.Commit();
  state_.scope.reset();
}

void MidiFileImport::Finish(LockToken& token, DatabaseObject& parentFolder) {
  Arrangement& arrangement = *state_.arrangement;
  arrangement.SetRebuildsSuspended(false);
  arrangement.RebuildTrackStructure(token);
  arrangement.EndChange(token);
  arrangement.MarkModified(token, false);
  for (DatabaseObject* c = arrangement.GetFirstChild(); c != nullptr; c = c->NextSibling())
    if (c->IsModified()) c->MarkModified(token, false);
  arrangement.AttachChild(token, parentFolder, nullptr);
  state_.arrangement = nullptr;
  state_.scratchFolder->Delete(token);
  state_.scratchFolder = nullptr;
  for (MidiChannelState& channel : state_.channels) {
    channel.ResetForChunk();
    channel.channelPressure.parameter = channel.pitchBend.parameter = channel.programChange.parameter = nullptr;
    for (MidiCurveSlot& slot : channel.polyPressure) slot.parameter = nullptr;
    for (MidiCurveSlot& slot : channel.controlChange) slot.parameter = nullptr;
  }
}
