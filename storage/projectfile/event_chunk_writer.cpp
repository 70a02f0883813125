/*
 * Stores the event list of one object as a run of records without separators or lengths.
 * WriteEventChunk puts the object's file index first and then hands the events, in list order, to
 * one EventRecordWriter, which writes a common part and a payload chosen by kind. References go
 * out as numbers: objects by their index in the object table, tracks by their place in the
 * arrangement. There are no version checks here; the layout is the one EventRecordReader expects
 * from version 26 on, so a change to field order or conditions has to be made on both sides.
 */
#include <algorithm>
#include <unordered_map>

#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "storage/projectfile/chunk_writer.h"
#include "storage/projectfile/event_chunk_writer.h"
#include "storage/projectfile/event_record_codes.h"
#include "storage/projectfile/object_table.h"

namespace {

using TrackPositions = std::unordered_map<const TrackEventList*, std::uint32_t>;

// The inverse of TracksOf in the reader: the first listed track gets 0, the next 1, and so on.
TrackPositions PositionsOfTracks(const Sequence& object) {
  TrackPositions positions;
  if (object.GetType() != ObjectType::Arrangement) return positions;
  std::uint32_t at = 0;
  const auto& arrangement = static_cast<const Arrangement&>(object);
  for (const Track* t = arrangement.FirstListedTrack(); t != nullptr; t = arrangement.TrackAfter(t))
    positions.emplace(static_cast<const TrackEventList*>(t), at++);
  return positions;
}

// A length or offset that cannot be negative in the file.
std::uint64_t NotBelowZero(std::int64_t value) noexcept { return value > 0 ? static_cast<std::uint64_t>(value) : 0; }

// Serves one chunk only, because previous_ has to start at 0 just as the reader's position_ does.
class EventRecordWriter {
 public:
  EventRecordWriter(ChunkWriter& out, const ObjectTable& objects, const Sequence& object)
      : out_(out), objects_(objects), tracks_(PositionsOfTracks(object)) {}

  void Write(const Event& e) {
    WriteCommon(e);
    switch (e.Kind()) {
      case EventKind::Tempo: WriteTempo(static_cast<const TempoEvent&>(e)); break;
      case EventKind::Point: WritePoint(static_cast<const PointEvent&>(e)); break;
      case EventKind::Param: {
        const auto& p = static_cast<const ParamEvent&>(e);
        out_.U32BigEndian(static_cast<std::uint32_t>(p.value));
        out_.Varint(objects_.IndexOf(p.GetParameter()));
        WriteTrack(p.track);
        break;
      }
      case EventKind::SysEx: {
        const auto& s = static_cast<const SysExEvent&>(e);
        out_.Varint(s.size);
        // An empty message stores its size alone, so data is not touched when there is none.
        if (s.size > 0) out_.Bytes(s.data, s.size);
        WriteTrack(s.track);
        break;
      }
      case EventKind::Marker: WriteText(static_cast<const MarkerEvent&>(e).text); break;
      case EventKind::Note: {
        const auto& n = static_cast<const NoteEvent&>(e);
        out_.Byte(n.note);
        // Velocity 100 with release 64 is stored as the single byte 0xE4, with release 30 as 0x64
        // and 0x1E. The mask keeps the top bit free for this mark.
        if (n.releaseVelocity == kDefaultReleaseVelocity) {
          out_.Byte(static_cast<std::uint8_t>((n.velocity & 0x7F) | kDefaultReleaseBit));
        } else {
          out_.Byte(static_cast<std::uint8_t>(n.velocity & 0x7F));
          out_.Byte(n.releaseVelocity);
        }
        break;
      }
      case EventKind::Seq: {
        const auto& s = static_cast<const SourceEvent&>(e);
        WriteSourceHead(s);
        WriteSourceTail(s);
        break;
      }
      case EventKind::Sound: WriteSound(static_cast<const SoundEvent&>(e)); break;
    }
  }

 private:
  void WriteCommon(const Event& e) {
    out_.Byte(PackKindByte(e.kind, e.flags));
    // A negative bundle is stored as 0.
    out_.Varint(static_cast<std::uint32_t>(std::max<std::int32_t>(e.bundle, 0)));
    // Lists are ordered; a position before the previous one (or below 0)
    // is written at the previous one rather than as a huge delta.
    const std::int64_t at = std::max(e.position, previous_);
    out_.Varint(static_cast<std::uint64_t>(at - previous_));
    // Remembers the position as written, not e.position, since the reader adds up the deltas.
    // Events at 960, 900 and 1200 are stored as 960, 0 and 240 and read back at 960, 960 and 1200.
    previous_ = at;
    out_.SignedVarint(e.positionAdjust);
    // This must agree with IsRangedKind in the reader, or all following fields would be read from
    // the wrong bytes.
    if (e.IsRanged()) {
      out_.Varint(NotBelowZero(e.length));
      out_.SignedVarint(e.lengthAdjust);
    }
  }

  void WriteTempo(const TempoEvent& t) {
    out_.Byte(t.numerator);
    out_.Byte(t.denominatorShift);
    out_.Varint(t.tempo);
    out_.U16BigEndian(PackScaleWord(t.scaleRoot, t.scaleNotes));
    WriteText(t.text);
  }

  void WritePoint(const PointEvent& p) {
    out_.U32BigEndian(p.value);
    // The reader repeats this test on the stored flags, which alone tell it whether the handles
    // follow.
    if (IsCurvePoint(p.flags)) {
      out_.FloatLittleEndian(p.handleAngle);
      out_.Varint(p.outHandle);
      out_.Varint(p.inHandle);
    }
  }

  void WriteSourceHead(const SourceEvent& s) {
    out_.Varint(NotBelowZero(s.sourceOffset));
    // An unflagged event stores no factor and reads back as 1.0.
    if (s.flags & event_flags::kStretched) out_.DoubleLittleEndian(s.stretch);
  }

  void WriteSourceTail(const SourceEvent& s) {
    // A source outside the written subtree has index 0, which reads back as no source.
    out_.Varint(objects_.IndexOf(s.Source()));
    WriteTrack(s.track);
  }

  void WriteSound(const SoundEvent& s) {
    WriteSourceHead(s);
    out_.Varint(NotBelowZero(s.sampleLength));
    WriteSourceTail(s);
    out_.Varint(NotBelowZero(s.fadeIn));
    out_.Varint(NotBelowZero(s.fadeOut));
    out_.SignedVarint(s.gain);
    out_.Byte(static_cast<std::uint8_t>(s.pan));
    out_.Bytes(s.fadeInCurve, 2);
    out_.Bytes(s.fadeOutCurve, 2);
    WriteText(s.name);
  }

  void WriteTrack(const TrackEventList* track) {
    // A null or unlisted track is written as 0, so the field is present in every record that has
    // one.
    auto found = tracks_.find(track);
    out_.Varint(found != tracks_.end() ? found->second : 0);
  }

  void WriteText(const wchar_t* text) { out_.Text(text != nullptr ? text : L""); }

  ChunkWriter& out_;
  const ObjectTable& objects_;
  const TrackPositions tracks_;
  std::int64_t previous_ = 0;
};

}  // namespace

void WriteEventChunk(ChunkWriter& out, const ObjectTable& objects, const Sequence& object) {
  // The object must have been numbered before this: index 0 names nothing, and the reader fails on
  // it.
  out.Varint(objects.IndexOf(&object));
  EventRecordWriter writer(out, objects, object);
  // Stops at the first event after the stream has failed.
  for (const Event* e = object.FirstEvent(); e != nullptr && out.Status() >= 0; e = object.NextEvent(e))
    writer.Write(*e);
}
