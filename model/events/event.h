#pragma once
// One time-stamped item of an event list: a common header followed by the
// payload of its kind. Records come from the per-kind pools and are copied
// and deleted by kind; they are linked into lists only by EventEditScope.
//
// The header is trivially destructible; Event::Delete releases the payload
// and destroys the record by kind.

#include <cstdint>

#include "core/refs/object_ref.h"
#include "model/events/event_kind.h"
#include "model/events/event_links.h"

// <windows.h> names CreateEventW so; in a unit that has seen it, the event
// factory below keeps its own name.
#undef CreateEvent

class DatabaseObject;
class TrackEventList;

namespace event_flags {
constexpr std::uint8_t kSelected = 0x10;
constexpr std::uint8_t kMuted = 0x08;
constexpr std::uint8_t kStretched = 0x02;
constexpr std::uint8_t kFollowsSound = 0x01;
constexpr std::uint8_t kPointShapeMask = 0x03;
}  // namespace event_flags

struct Event {
  EventLink ownerLink;  // the owning object's event list
  EventLink trackLink;  // the track's event list (Param, SysEx, Seq, Sound)
  std::uint8_t kind;
  std::uint8_t flags;
  std::int16_t playerCount;
  std::int32_t bundle;
  std::int64_t position;
  std::int64_t positionAdjust;
  std::int64_t length;        // ranged kinds only
  std::int64_t lengthAdjust;  // ranged kinds only

  EventKind Kind() const noexcept { return static_cast<EventKind>(kind); }
  bool IsTempo() const noexcept { return Kind() == EventKind::Tempo; }
  bool IsParam() const noexcept { return Kind() == EventKind::Param; }
  bool IsSeq() const noexcept { return Kind() == EventKind::Seq; }
  bool IsSound() const noexcept { return Kind() == EventKind::Sound; }
  bool IsNote() const noexcept { return Kind() == EventKind::Note; }
  bool IsSource() const noexcept { return IsSeq() || IsSound(); }
  bool IsRanged() const noexcept { return IsRangedKind(kind); }
  bool HasTrack() const noexcept;
  bool IsSelected() const noexcept { return (flags & event_flags::kSelected) != 0; }
  bool IsMuted() const noexcept { return (flags & event_flags::kMuted) != 0; }
  std::int32_t GetBundle() const noexcept { return bundle; }

  // Length in position units for ranged kinds, 0 for Tempo, 1 for the rest.
  std::int64_t Extent() const noexcept { return IsRanged() ? length : (IsTempo() ? 0 : 1); }
  std::int64_t End() const noexcept { return position + Extent(); }

  TrackEventList* GetTrack() const noexcept;
  // Param, SysEx, Seq and Sound: names the track of an unlinked event.
  void SetTrack(TrackEventList* track) noexcept;
  DatabaseObject* GetSource() const noexcept;

  // Takes the event out of its track list, then its owner list.
  void Unlink() noexcept;

  // Releases the payload by kind and returns the record to its pool.
  static void Delete(Event* event, bool dropReference);
  // A copy with links null and playerCount 0; references counted again.
  static Event* Clone(const Event* event);
  static Event* CloneWithoutBundle(const Event* event);

  // Tempo and Marker: a copy of the text; empty stores none.
  void SetText(const wchar_t* text);
  // Seq and Sound: moves the counted reference and the use counts.
  void SetSource(DatabaseObject* source);
};

// Allocates a record of the kind with a cleared header and default payload;
// none for an unknown kind.
Event* CreateEvent(EventKind kind);

struct TempoEvent : Event {
  std::uint32_t tempo;  // 1/10000 bpm; 0 = no tempo change
  std::uint8_t numerator;  // 0 = no time signature
  std::uint8_t denominatorShift;
  std::uint8_t scaleRoot;
  std::int16_t scaleNotes;  // 12-bit pitch-class set; -1 = no scale
  wchar_t* text;            // the scale's name, or none

  static constexpr EventKind kKind = EventKind::Tempo;
  // Largest denominator exponent: 1 << 7 = 128.
  static constexpr std::uint8_t kMaxDenominatorShift = 7;
  void Set(std::int64_t position, std::uint8_t numerator, std::uint32_t denominator, std::uint32_t tempo);
  std::uint32_t Denominator() const noexcept;
};

struct PointEvent : Event {
  std::uint32_t value;  // 2^31 = 1.0
  float handleAngle;
  std::uint32_t outHandle;
  std::uint32_t inHandle;

  static constexpr EventKind kKind = EventKind::Point;
  // A point kept in place outside the pools: cleared header, kind Point.
  void InitInPlace() noexcept;
};

struct ParamEvent : Event {
  std::int32_t value;
  ObjectRef parameter{true};  // a Parameter
  TrackEventList* track;

  static constexpr EventKind kKind = EventKind::Param;
  DatabaseObject* GetParameter() const noexcept;
  void Set(std::int64_t position, std::int32_t value, DatabaseObject* parameter, TrackEventList* track);
  void SetParameter(DatabaseObject* parameter);
};

struct SysExEvent : Event {
  std::uint8_t* data;  // whole message F0 .. F7
  std::uint32_t size;
  TrackEventList* track;

  static constexpr EventKind kKind = EventKind::SysEx;
  void SetData(const std::uint8_t* bytes, std::uint32_t count);
  // The maker's name from the id, "Unrecognized manufacturer" for an
  // unknown id, empty for no message or a universal one.
  const wchar_t* GetManufacturerName() const noexcept;
};

struct MarkerEvent : Event {
  wchar_t* text;
  static constexpr EventKind kKind = EventKind::Marker;
};

struct NoteEvent : Event {
  std::uint8_t note;
  std::uint8_t velocity;
  std::uint8_t releaseVelocity;  // 64 when the message has none

  static constexpr EventKind kKind = EventKind::Note;
  // Returns a Note record to its pool without other clean-up.
  static void Free(NoteEvent* record) noexcept;
};

// A Seq or Sound event: plays a sequence or a sound on a track.
struct SourceEvent : Event {
  EventLink userLink;  // in the source's list of users
  std::int64_t sourceOffset;
  double stretch;  // 1.0 = none
  ObjectRef source{true};  // the played Sequence or Sound
  std::uint32_t sourceId;  // id of an unlinked source; 0 = none
  TrackEventList* track;
  wchar_t* name;  // none = show the source's name

  static constexpr EventKind kKind = EventKind::Seq;
  DatabaseObject* Source() const noexcept;
  void Set(std::int64_t position, std::int64_t length, std::int64_t sourceOffset, double stretch,
           DatabaseObject* source, TrackEventList* track);
  void DetachSource(std::uint32_t id);
  void SetName(const wchar_t* text);
  void CopyFrom(const SourceEvent& event);
};

struct SoundEvent : SourceEvent {
  std::int64_t sampleLength;
  std::int16_t gain;  // hundredths of a dB
  std::int8_t pan;    // -100..100
  std::uint8_t fadeInCurve[2];
  std::uint8_t fadeOutCurve[2];
  std::int64_t fadeIn;
  std::int64_t fadeOut;

  static constexpr EventKind kKind = EventKind::Sound;
  void Init(std::int64_t position, std::int64_t length, std::int64_t sourceOffset, DatabaseObject* source,
            TrackEventList* track);
  void InitFromSampleLength(std::int64_t position, std::int64_t sampleLength, DatabaseObject* source,
                            TrackEventList* track);
  void CopyFrom(const SoundEvent& event);
};

template <class T>
T* CreateEventOf() {
  return static_cast<T*>(CreateEvent(T::kKind));
}

// Lists of events through their owner, track and source-user links.
using OwnerEventList = EventLinkList<Event, Event, &Event::ownerLink>;
using TrackEvents = EventLinkList<Event, Event, &Event::trackLink>;
using SourceUserList = EventLinkList<SourceEvent, SourceEvent, &SourceEvent::userLink>;
