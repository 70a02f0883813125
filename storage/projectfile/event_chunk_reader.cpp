/*
 * Rebuilds the event list of one sequence-class object from its stored records. ReadEventChunk
 * looks up the owner, opens an edit scope on it and pulls events from EventRecordReader until too
 * few bytes remain, the stream fails or a record ends the reading. A record is a common part
 * followed by a payload that depends on the kind and the format version. It does not state its own
 * length, so fields have to be consumed in stored order even when their values are not kept.
 * Positions add up across records, so one reader object serves one chunk.
 */
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "storage/projectfile/chunk_reader.h"
#include "storage/projectfile/event_chunk_reader.h"
#include "storage/projectfile/event_record_codes.h"
#include "storage/projectfile/event_source_resolver.h"
#include "storage/projectfile/object_table.h"
#include "storage/projectfile/position_field.h"

namespace {

// Format versions from which fields are stored.
constexpr unsigned kBundleVersion = 15;
constexpr unsigned kUnsignedAdjustVersion = 24;  // stored but not used
constexpr unsigned kSignedAdjustVersion = 25;
constexpr unsigned kSoundMixVersion = 14;
constexpr unsigned kSoundNameVersion = 20;
constexpr unsigned kTempoScaleVersion = 21;
constexpr unsigned kStretchVersion = 26;

constexpr int kMinPan = -100;
constexpr int kMaxPan = 100;

// The place in this vector is the track number that events store, so the walk must give the same
// order as PositionsOfTracks does when writing. Objects other than arrangements give an empty
// vector.
std::vector<TrackEventList*> TracksOf(Sequence& object) {
  std::vector<TrackEventList*> tracks;
  if (object.GetType() != ObjectType::Arrangement) return tracks;
  const auto& arrangement = static_cast<const Arrangement&>(object);
  for (Track* t = arrangement.FirstListedTrack(); t != nullptr; t = arrangement.TrackAfter(t)) tracks.push_back(t);
  return tracks;
}

const wchar_t* TextOrNone(const std::wstring& text) noexcept { return text.empty() ? nullptr : text.c_str(); }

// Frees events that are dropped after they were created; kept ones leave their holder through
// release() in ReadEventChunk.
struct EventDeleter {
  void operator()(Event* e) const { Event::Delete(e, true); }
};
using EventHolder = std::unique_ptr<Event, EventDeleter>;

// Takes the track list once, at construction, so the arrangement's tracks have to be in place by
// then.
class EventRecordReader {
 public:
  EventRecordReader(ChunkReader& in, unsigned version, const ObjectTable& objects, Sequence& owner)
      : in_(in), version_(version), objects_(objects), tracks_(TracksOf(owner)), sources_(objects, owner) {}

  // The next event, or none for a record that makes no event or one that
  // cannot be attached. Sets end when the rest of the chunk is not read.
  EventHolder Next(bool& end) {
    const std::uint8_t head = in_.Byte();
    const std::uint8_t kind = KindOfByte(head);
    const std::int32_t bundle = version_ >= kBundleVersion ? static_cast<std::int32_t>(in_.Varint()) : 0;
    // A larger sum of deltas is held at the limit too.
    position_ = std::min(position_ + ReadPosition(in_), kMaxPosition);
    // The position has moved on by now even if this record yields no event, because the next delta
    // counts from it: deltas of 100, 50 and 30 put the third event at 180 even when the second is
    // dropped.
    const std::int64_t positionAdjust = ReadAdjustment();
    std::int64_t length = 0, lengthAdjust = 0;
    if (IsRangedKind(kind)) {
      length = ReadPosition(in_);
      lengthAdjust = ReadAdjustment();
    }
    EventHolder event(CreateEvent(static_cast<EventKind>(kind)));
    if (!event || in_.Failed()) return nullptr;  // kinds without a payload make no event
    // The flags must be set before the payload is read, since ReadPoint and ReadSourceHead decide
    // from them which fields follow.
    event->flags = FlagsOfByte(head);
    event->bundle = bundle;
    event->position = position_;
    event->positionAdjust = positionAdjust;
    event->length = length;
    event->lengthAdjust = lengthAdjust;
    if (!ReadPayload(*event, end) || in_.Failed()) return nullptr;
    return event;
  }

 private:
  // Version 24 stored the adjustment in another form, which is consumed so that the next field
  // starts at the right byte. That version and older ones give 0.
  std::int64_t ReadAdjustment() {
    if (version_ >= kSignedAdjustVersion) return ReadSignedPosition(in_);
    if (version_ == kUnsignedAdjustVersion) in_.Varint64();
    return 0;
  }

  // False when the event is dropped.
  bool ReadPayload(Event& e, bool& end) {
    switch (e.Kind()) {
      case EventKind::Tempo: ReadTempo(static_cast<TempoEvent&>(e)); return true;
      case EventKind::Point: ReadPoint(static_cast<PointEvent&>(e)); return true;
      case EventKind::Marker: e.SetText(TextOrNone(in_.Text())); return true;
      case EventKind::Note: ReadNote(static_cast<NoteEvent&>(e)); return true;
      case EventKind::Param: {
        auto& p = static_cast<ParamEvent&>(e);
        p.value = static_cast<std::int32_t>(in_.U32BigEndian());
        p.SetParameter(objects_.Find(in_.Varint(), TypeMask::Of(ObjectType::Parameter)));
        return ReadTrack(p.track);
      }
      case EventKind::SysEx: {
        auto& s = static_cast<SysExEvent&>(e);
        const std::uint64_t size = in_.Varint64();
        // With a size of 40 and 10 bytes left, reading stops here; events from earlier records are
        // still kept.
        if (size > in_.Remaining()) {
          end = true;  // the message runs past the chunk: nothing further is read
          return false;
        }
        s.SetData(in_.Bytes(size), static_cast<std::uint32_t>(size));
        return ReadTrack(s.track);
      }
      case EventKind::Seq: {
        auto& s = static_cast<SourceEvent&>(e);
        ReadSourceHead(s);
        return ReadSourceTail(s);
      }
      case EventKind::Sound: return ReadSound(static_cast<SoundEvent&>(e));
    }
    return false;
  }

  void ReadTempo(TempoEvent& t) {
    t.numerator = in_.Byte();
    t.denominatorShift = std::min(in_.Byte(), TempoEvent::kMaxDenominatorShift);
    t.tempo = in_.Varint();
    if (version_ < kTempoScaleVersion) return;  // no scale, no text
    const std::uint16_t scale = in_.U16BigEndian();
    // The word for no scale leaves the scale fields as CreateEvent made them. Otherwise 0x2ABC,
    // for example, gives root 2 and notes 0xABC.
    if (scale != kNoScaleWord) {
      t.scaleRoot = static_cast<std::uint8_t>(scale >> 12);
      t.scaleNotes = static_cast<std::int16_t>(scale & 0x0FFF);
    }
    t.SetText(TextOrNone(in_.Text()));
  }

  void ReadPoint(PointEvent& p) {
    p.value = in_.U32BigEndian();
    if (!IsCurvePoint(p.flags)) return;
    p.handleAngle = in_.FloatLittleEndian();
    p.outHandle = in_.Varint();
    p.inHandle = in_.Varint();
  }

  void ReadNote(NoteEvent& n) {
    n.note = in_.Byte();
    const std::uint8_t velocity = in_.Byte();
    // A set top bit means that no release byte follows: 0xE4 gives velocity 100 and release 64,
    // while 0x64 gives velocity 100 and takes the release from the next byte.
    if (velocity & kDefaultReleaseBit) {
      n.velocity = velocity & 0x7F;
      n.releaseVelocity = kDefaultReleaseVelocity;
    } else {
      n.velocity = velocity;
      n.releaseVelocity = in_.Byte();
    }
  }

  void ReadSourceHead(SourceEvent& s) {
    s.sourceOffset = ReadPosition(in_);
    s.stretch = 1.0;
    if (version_ >= kStretchVersion && (s.flags & event_flags::kStretched) != 0)
      s.stretch = in_.DoubleLittleEndian();
    // Keeps flag and factor in agreement: a flagged event of version 25, which stores no factor,
    // gets 1.0 and loses the flag.
    if (s.stretch == 1.0) s.flags &= ~event_flags::kStretched;
    else s.flags |= event_flags::kStretched;
  }

  bool ReadSourceTail(SourceEvent& s) {
    // A source the event may not play resolves to null, but the event is still kept; only the
    // track decides the result.
    s.SetSource(sources_.Resolve(in_.Varint(), s.Kind()));
    return ReadTrack(s.track);
  }

  bool ReadSound(SoundEvent& s) {
    ReadSourceHead(s);
    s.sampleLength = ReadPosition(in_);
    // A missing track must not cut the reading short, as the mix fields and the name still lie
    // before the next record.
    const bool attached = ReadSourceTail(s);
    if (version_ >= kSoundMixVersion) {
      s.fadeIn = ReadPosition(in_);
      s.fadeOut = ReadPosition(in_);
      // Clamped while still 64 bits wide, so a stored 40000 becomes 32767 instead of wrapping to a
      // negative gain.
      s.gain = static_cast<std::int16_t>(std::clamp<std::int64_t>(in_.SignedVarint64(), INT16_MIN, INT16_MAX));
      s.pan = static_cast<std::int8_t>(std::clamp<int>(in_.SignedByte(), kMinPan, kMaxPan));
      for (std::uint8_t& b : s.fadeInCurve) b = in_.Byte();
      for (std::uint8_t& b : s.fadeOutCurve) b = in_.Byte();
    }
    if (version_ >= kSoundNameVersion) s.SetName(TextOrNone(in_.Text()));
    return attached;
  }

  bool ReadTrack(TrackEventList*& track) {
    const std::uint32_t at = in_.Varint();
    // In an object without tracks this is null for every number, so events that name a track are
    // dropped there.
    track = at < tracks_.size() ? tracks_[at] : nullptr;
    return track != nullptr;
  }

  ChunkReader& in_;
  const unsigned version_;
  const ObjectTable& objects_;
  const std::vector<TrackEventList*> tracks_;
  EventSourceResolver sources_;
  std::int64_t position_ = 0;
};

// A chunk may end with up to two stray bytes after its last record.
constexpr std::size_t kSmallestRecord = 3;

}  // namespace

// The owner must already be in the table; otherwise the stream is failed before an edit scope is
// opened.
FileStatus ReadEventChunk(ChunkReader& in, LockToken& token, unsigned version, const ObjectTable& objects) {
  auto* owner = static_cast<Sequence*>(objects.Find(in.Varint(), kSequenceTypes));
  if (owner == nullptr) return in.Fail();
  EventRecordReader records(in, version, objects, *owner);
  EventEditScope scope(token, *owner);
  scope.Begin();
  bool end = false;
  // A null from Next skips just that record, and the loop goes on with the next one.
  while (!end && !in.Failed() && in.Remaining() >= kSmallestRecord)
    if (EventHolder event = records.Next(end)) scope.Append(event.release());
  // This also runs after a failed read: events decoded up to then are committed, and the returned
  // status reports the failure.
  owner->SetEndPosition(token, scope.ComputeEnd());
  scope.Commit();
  return in.Status();
}
