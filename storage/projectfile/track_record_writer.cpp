#include "model/tracks/track.h"
#include "storage/projectfile/track_record_writer.h"
#include "storage/projectfile/chunk_writer.h"
#include "storage/projectfile/note_set_bytes.h"
#include "storage/projectfile/object_table.h"
#include "storage/projectfile/track_flag_words.h"
#include "storage/projectfile/track_note_map.h"

namespace {

void WriteNoteSet(ChunkWriter& out, const NoteSet& set) {
  std::uint8_t bytes[kNoteSetBytes];
  PackNoteSet(set, bytes);
  out.Bytes(bytes, sizeof bytes);
}

void WriteNoteMap(ChunkWriter& out, const NoteMap& map, std::uint32_t wordB) {
  if (wordB & track_word_b::kEnabledNotes) WriteNoteSet(out, map.EnabledNotes());
  if (wordB & track_word_b::kSoloNotes) WriteNoteSet(out, map.SoloNotes());
  if (wordB & track_word_b::kMutedNotes) WriteNoteSet(out, map.MutedNotes());
  if ((wordB & track_word_b::kNoteMapEntries) == 0) return;
  out.Byte(static_cast<std::uint8_t>(map.EntryCount()));
  for (int note = 0; note < kNoteCount; ++note) {
    const NoteMapEntry* entry = map.Entry(note);
    if (entry == nullptr || entry->IsEmpty()) continue;
    const std::uint8_t flags = static_cast<std::uint8_t>((entry->mapping != -1 ? note_entry_flags::kValue : 0) |
                                                         (!entry->name.empty() ? note_entry_flags::kName : 0));
    out.Byte(static_cast<std::uint8_t>(note));
    out.Byte(flags);
    if (flags & note_entry_flags::kValue) out.U24LittleEndian(static_cast<std::uint32_t>(entry->mapping));
    if (flags & note_entry_flags::kName) out.Text(entry->name);
  }
}

void WritePluginState(ChunkWriter& out, const PluginStateBlob& state) {
  out.Varint(state.bytes.size());
  if (!state.bytes.empty()) out.Bytes(state.bytes.data(), state.bytes.size());
}

}  // namespace

void WriteTrackRecord(ChunkWriter& out, const ObjectTable& objects, const Track& track) {
  const TrackProperties& p = track.Properties();
  const std::uint32_t wordA = ComposeTrackWordA(track);
  const std::uint32_t wordB = ComposeTrackWordB(track);
  out.U32BigEndian(wordA);
  out.U32BigEndian(wordB);
  out.Byte(static_cast<std::uint8_t>(p.level));
  out.Varint(p.colour);
  out.FloatLittleEndian(p.height);
  out.Varint(p.tags);
  out.Byte(static_cast<std::uint8_t>(p.transpose));
  out.Byte(p.randomTiming);
  out.Byte(p.randomVelocity);
  out.SignedVarint(p.gain);
  out.SignedVarint(p.send);
  out.Byte(static_cast<std::uint8_t>(p.pan));
  out.Varint(objects.IndexOf(track.GetInputMap()));
  out.Varint(objects.IndexOf(track.GetDeviceMap()));
  out.Varint(objects.IndexOf(track.GetPreset()));
  out.Varint(objects.IndexOf(track.GetParameter()));
  out.SignedVarint(p.editorX);
  out.SignedVarint(p.editorY);
  out.SignedVarint(p.editorWidth);
  out.SignedVarint(p.editorHeight);
  if (wordA & track_word_a::kPluginState) WritePluginState(out, *track.GetPluginState());
  if (const NoteMap* map = track.GetNoteMap()) WriteNoteMap(out, *map, wordB);
  // A track named after its device keeps that name as its own.
  out.Text(track.GetDisplayName());
  out.Text(p.note);
}
