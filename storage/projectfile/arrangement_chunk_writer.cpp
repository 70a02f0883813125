#include "model/arrangement/arrangement.h"
#include "storage/projectfile/arrangement_chunk_writer.h"
#include "storage/projectfile/track_record_writer.h"
#include "storage/projectfile/chunk_writer.h"
#include "storage/projectfile/object_table.h"

namespace {

std::uint8_t SequenceFlags(const Sequence& s) noexcept {
  return static_cast<std::uint8_t>((s.IsTickBased() ? 1 : 0) | (s.IsLoopEnabled() ? 2 : 0) |
                                   (s.IsPunchInEnabled() ? 4 : 0) | (s.IsPunchOutEnabled() ? 8 : 0));
}

// The three flags of a tag definition as bits of its stored word.
std::uint16_t TagWord(const TagDefinition& tag) noexcept {
  return static_cast<std::uint16_t>((tag.exclusiveGroup ? 2 : 0) | (tag.inherited ? 4 : 0) | (tag.filter ? 1 : 0));
}

std::uint32_t FocusPosition(const Arrangement& a) noexcept {
  std::uint32_t at = 0;
  for (const Track* t = a.FirstListedTrack(); t != nullptr; t = a.TrackAfter(t), ++at)
    if (t == a.GetFocusTrack()) return at;
  return 0;
}

void WriteArrangementRecord(ChunkWriter& out, const ObjectTable& objects, const Arrangement& a) {
  out.Varint(objects.IndexOf(&a));
  out.Byte(SequenceFlags(a));
  out.Varint(static_cast<std::uint32_t>(a.GetSampleRate()));
  out.Varint(static_cast<std::uint64_t>(a.GetLoopStart()));
  out.Varint(static_cast<std::uint64_t>(a.GetLoopEnd()));
  out.Varint(static_cast<std::uint64_t>(a.GetPunchStart()));
  out.Varint(static_cast<std::uint64_t>(a.GetPunchEnd()));
  out.SignedVarint(a.GetMonoPanLaw());
  out.Varint(static_cast<std::uint32_t>(a.GetRmsMeterScale()));
  out.Varint(static_cast<std::uint32_t>(a.GetRmsMeterWindow()));
  out.Varint(objects.IndexOf(a.GetAutoMidiInputMap()));
  out.Varint(objects.IndexOf(a.GetAutoAudioInputMap()));
  out.FloatLittleEndian(a.GetDefaultTrackHeight());
  out.FloatLittleEndian(a.GetDefaultLaneHeight());
  const ZoomSnapshots& snapshots = a.Snapshots();
  out.Varint(static_cast<std::uint32_t>(snapshots.count));
  for (int i = 0; i < snapshots.count; ++i) {
    const ZoomSnapshot& s = snapshots.entries[i];
    out.Byte(static_cast<std::uint8_t>(s.word));  // one byte: larger words do not survive
    out.Varint(static_cast<std::uint64_t>(s.first));
    out.Varint(static_cast<std::uint64_t>(s.second));
    out.Varint(static_cast<std::uint32_t>(s.third));
    out.Varint(static_cast<std::uint32_t>(s.fourth));
  }
  out.Varint(static_cast<std::uint32_t>(a.GetTagCount()));
  for (int i = 0; i < a.GetTagCount(); ++i) {
    const TagDefinition& tag = a.GetTagDefinition(i);
    out.U16BigEndian(TagWord(tag));
    out.Text(tag.name);
  }
  out.Varint(FocusPosition(a));
  out.Varint(static_cast<std::uint32_t>(a.GetTrackCount()));
  for (const Track* t = a.FirstListedTrack(); t != nullptr && out.Status() >= 0; t = a.TrackAfter(t))
    WriteTrackRecord(out, objects, *t);
}

}  // namespace

void WriteArrangementChunk(ChunkWriter& out, const ObjectTable& objects, const DatabaseObject& root) {
  for (const DatabaseObject* at = &root; at != nullptr && out.Status() >= 0;
       at = DatabaseObject::NextInPreOrder(&root, at))
    if (at->GetType() == ObjectType::Arrangement)
      WriteArrangementRecord(out, objects, *static_cast<const Arrangement*>(at));
}
