/*
 * Drives the import from the file header to the finished arrangement: the header is read, the
 * arrangement and its helpers are set up, the track chunks are converted one by one, and closing
 * steps add master tracks, strip silence and attach the result. The steps share state_, the import
 * state that the MidiFile carries. Events enter the arrangement through one edit scope, opened in
 * SetUp and released in StripSilence, so insertions must happen between the two. The arrangement
 * has no parent until Finish. A failure after the header still runs the closing steps, and its
 * status is handed to Close.
 */
#include "actions/midiimport/midi_file_import.h"

#include <memory>
#include <vector>

#include "actions/slicing/strip_silence_action.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "core/files/path_utils.h"
#include "core/text/text_compare.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/parameter.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/objects/folder.h"
#include "model/timeline/grid.h"

namespace {

constexpr std::uint64_t kChunkHeaderBytes = 8;

// The file's name without folder and, when something is left before it,
// without a final ".mid".
std::wstring ArrangementNameOf(const std::wstring& path) {
  std::wstring name = GetFileNamePart(path);
  // The length test keeps a file called just ".mid" from ending up with an empty name; "Song.MID"
  // becomes "Song".
  if (name.size() > 4 && EndsWithIgnoringCase(name, L".mid")) name.resize(name.size() - 4);
  return name;
}

}  // namespace

FileStatus MidiFileImport::Import(LockToken& token, DatabaseObject& deviceRoot, DatabaseObject& parentFolder,
                                  bool nameUnnamedTracks) {
  MidiFileHeader header;
  FileStatus status = ReadMidiFileHeader(file_, header);
  // Nothing has been created yet, so a bad header leaves no arrangement behind. A failure in
  // ReadChunks is only remembered until the end.
  if (!Succeeded(status)) return file_.Close(status);
  state_.division = header.division;
  SetUp(token, deviceRoot, nameUnnamedTracks);
  status = ReadChunks(token, header.firstChunk, header.trackCount);
  // The frame has to wait for the last chunk, because it indents the tracks that exist when it
  // runs.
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
  // Stays suspended through the whole import; Finish lifts it and rebuilds the track structure
  // once.
  arrangement.SetRebuildsSuspended(true);
  state_.scope = std::make_unique<EventEditScope>(token, arrangement);
  state_.scope->Begin();
  state_.scratchFolder = new Folder();
  AssignChannelDevices(deviceRoot);
}

FileStatus MidiFileImport::ReadChunks(LockToken& token, std::uint64_t offset, int trackCount) {
  for (int index = 0; index < trackCount;) {
    MidiChunkHeader chunk;
    FileStatus status = ReadMidiChunkHeader(file_, offset, chunk);
    if (!Succeeded(status)) return status;
    // The next offset comes from the chunk's stated length, not from where reading stopped: a
    // chunk at 14 with 100 bytes of data puts the next one at 122. Sums are 64-bit, so a large
    // 32-bit length does not wrap.
    offset += kChunkHeaderBytes + chunk.length;
    // Chunks of other types are skipped without raising index, so they do not use up the track
    // count.
    if (!chunk.IsTrack()) continue;
    status = ConvertTrack(token, index, chunk.length);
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
  // The selection tells the strip action which events to work on, so it is cleared first and holds
  // only non-curve sequences when the action runs.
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
  // From here on InsertIntoArrangement has no scope to work with.
  state_.scope.reset();
}

// The parameters the import made for controllers that no device knows are
// kept, under the arrangement, as far as a curve track plays them; the rest
// go with the scratch folder.
void MidiFileImport::KeepOwnParameters(LockToken& token) {
  Arrangement& arrangement = *state_.arrangement;
  Folder& scratch = *state_.scratchFolder;
  std::vector<DatabaseObject*> unused;
  // The children are gathered before any is deleted, since deleting during the walk would break
  // the sibling chain. With three made parameters and one of them on a curve track, two are
  // deleted and the folder is kept for the third.
  for (DatabaseObject* p = scratch.GetFirstChild(); p != nullptr; p = p->NextSibling()) unused.push_back(p);
  for (const Track* t = arrangement.FirstListedTrack(); t != nullptr; t = arrangement.TrackAfter(t))
    std::erase(unused, t->GetParameter());
  for (DatabaseObject* p : unused) p->Delete(token);
  if (scratch.GetFirstChild() == nullptr) {
    scratch.Delete(token);
    return;
  }
  scratch.SetName(token, GetText(text_id::text_folder_parameters));
  scratch.AttachChild(token, arrangement, nullptr);
}

void MidiFileImport::Finish(LockToken& token, DatabaseObject& parentFolder) {
  Arrangement& arrangement = *state_.arrangement;
  KeepOwnParameters(token);
  arrangement.SetRebuildsSuspended(false);
  arrangement.RebuildTrackStructure(token);
  arrangement.EndChange(token);
  // Modified marks are cleared after the last change to the arrangement and before it joins the
  // project.
  arrangement.MarkModified(token, false);
  for (DatabaseObject* c = arrangement.GetFirstChild(); c != nullptr; c = c->NextSibling())
    if (c->IsModified()) c->MarkModified(token, false);
  arrangement.AttachChild(token, parentFolder, nullptr);
  // The objects now belong to the project or, for an empty scratch folder, are already deleted, so
  // the shared state must not keep pointers to them.
  state_.arrangement = nullptr;
  state_.scratchFolder = nullptr;
  for (MidiChannelState& channel : state_.channels) channel.ResetForImport();
}
