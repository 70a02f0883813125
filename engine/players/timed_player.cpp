/*
 * Carries a player from its start through its due actions to its release. StartTopLevel,
 * StartChild and StartCurve set the latency and offsets, place the player in time with PlaceEvent
 * and make it active through BeginStart. From then on ScheduleNext chooses a position,
 * FinishSchedule turns it into a time and sorts the player into the core's due list, and
 * PerformDueAction carries out what is due. Positions of tick-based children convert through the
 * parent, so a parent has to be placed before its children. Stop takes the children along, and
 * Release, which needs a stopped player, gives records and references back.
 */
#include "engine/players/timed_player.h"

#include <algorithm>

#include "engine/cycle/audio_engine.h"
#include "engine/players/arrangement_tempo.h"
#include "engine/play_timeline.h"
#include "engine/playback/render/render_core.h"
#include "engine/players/engine_time.h"
#include "engine/players/player_kind.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/parameter.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "model/sequences/undo_item.h"
#include "model/sounds/sound.h"
#include "model/tracks/track.h"

namespace {

// Gives null both for an empty reference and for an object that is not a sequence.
Sequence* SequenceOf(const ObjectRef& ref) noexcept {
  return dynamic_cast<Sequence*>(static_cast<DatabaseObject*>(ref.Get()));
}

Track* TrackOfEvent(const Event& event) noexcept { return dynamic_cast<Track*>(event.GetTrack()); }

}  // namespace

// Chase records are allocated by this class and deleted here; the other records belong to the
// core's free lists and are just unlinked.
TimedPlayer::~TimedPlayer() {
  FreeChaseRecords();
  pendingNoteOffs.UnlinkAll();
  sentNoteOffs.UnlinkAll();
  sentControllers.UnlinkAll();
}

Sequence* TimedPlayer::ObjectSequence() const noexcept { return SequenceOf(object); }

bool TimedPlayer::ReferenceIsTickBased() const noexcept {
  // A curve player counts in its parent's positions, so the parent's sequence decides the unit.
  const Sequence* reference = kind == kCurvePlayer && parent != nullptr ? SequenceOf(parent->object) : ObjectSequence();
  return reference != nullptr && reference->IsTickBased();
}

// Players for which this is false get neither a loop jump nor an end from ChooseLoopOrEnd.
bool TimedPlayer::IsRealTimeTopLevel() const noexcept {
  return parent == nullptr && core->EngineIndex() == RenderCoreBase::kRealTime;
}

std::int64_t TimedPlayer::DelayMicroseconds(const Track& track, int which) const noexcept {
  const Arrangement* arrangement = track.GetArrangement();
  const std::int32_t rate = arrangement != nullptr ? arrangement->EffectiveSampleRate() : 0;
  // Each engine index has its own delay values, so a player has to read those of the engine it
  // runs in.
  const std::int32_t frames = track.delayValues[core->EngineIndex()][which].load(std::memory_order_acquire);
  return engine_time::FramesToMicroseconds(frames, rate);
}

// Maps a position of the played object to engine time, with kNever passed through. A tick-based
// child asks its parent, so the parent's tempo applies: with the event at 1000, a source offset of
// 200 and stretch 2.0, position 300 becomes 1000 + 100 * 2 = 1200 in the parent.
std::int64_t TimedPlayer::ToEngineTime(LockToken& token, std::int64_t position) {
  if (position == kNever) return kNever;
  Sequence* reference = kind == kCurvePlayer && parent != nullptr ? SequenceOf(parent->object) : ObjectSequence();
  if (reference == nullptr) return kNever;
  if (reference->IsTickBased()) {
    if (parent != nullptr) {
      const std::int64_t inParent =
          stretch != 1.0 ? eventPosition + static_cast<std::int64_t>(double(position - sourceOffset) * stretch)
                         : eventPosition + position - sourceOffset;
      const std::int64_t time = parent->ToEngineTime(token, inParent);
      return time == kNever ? kNever : time - latency;
    }
    // PlaceEvent has already taken the latency off the origin, so it is not subtracted again; the
    // child path above has to do it itself.
    return origin + reference->ToMicroseconds(token, position) - offsetMicroseconds;
  }
  // Sample-based; the stretch is not applied to sample-based sources.
  return engine_time::FramesToMicroseconds(position, reference->EffectiveSampleRate()) + origin - offsetMicroseconds;
}

// The reverse of ToEngineTime. Times before the origin or after the stop time give kNever; the
// stop time itself still converts, which Stop relies on for its last tempo post.
std::int64_t TimedPlayer::ToOwnPosition(LockToken& token, std::int64_t time) {
  if (time == kNever || time < origin || (stopTime != kNever && time > stopTime)) return kNever;
  Sequence* reference = kind == kCurvePlayer && parent != nullptr ? SequenceOf(parent->object) : ObjectSequence();
  if (reference == nullptr) return kNever;
  if (!reference->IsTickBased())
    return engine_time::MicrosecondsToFrames(time - origin, reference->EffectiveSampleRate()) + sourceOffset;
  if (parent == nullptr) return reference->FromMicroseconds(token, time + offsetMicroseconds - origin);
  std::int64_t r = parent->ToOwnPosition(token, time + latency);
  if (r == kNever) return kNever;
  // Undoes the child mapping: parent position 1200 with the event at 1000 gives 200, divided by
  // stretch 2.0 is 100, plus the offset of 200 is 300. Results below 0 are raised to 0.
  r -= eventPosition;
  if (r > 0 && stretch != 1.0) r = static_cast<std::int64_t>(double(r) / stretch);
  r += sourceOffset;
  return std::max<std::int64_t>(r, 0);
}

// Keeps the event's times as given and shifts the playing times earlier by the latency: a start of
// 1000000 with a latency of 5000 gives an origin of 995000. The latency therefore has to be set
// before the call. Loop state left from an earlier use is cleared too.
void TimedPlayer::PlaceEvent(std::int64_t start, std::int64_t end) noexcept {
  eventStartTime = start;
  eventEndTime = end;
  origin = start - latency;
  stopTime = end == kNever ? kNever : end - latency;
  loopTime = kNever;
  successor = nullptr;
  loopCaptured = false;
}

void TimedPlayer::StartTopLevel(LockToken& token, DatabaseObject* played, Track* onTrack, std::int64_t position,
                                std::int64_t time) {
  object.Set(played);
  stretch = 1.0;
  parent = nullptr;
  parentEvent = nullptr;
  eventPosition = 0;
  track.Set(onTrack);
  // -1 and kNever stand for no loop of a parent; ClampToParentLoop compares against them.
  parentLoopEnd = -1;
  parentLoopEndTime = kNever;
  muted = onTrack != nullptr && onTrack->silent;
  latency = 0;
  if (auto* sound = dynamic_cast<Sound*>(played); sound != nullptr && core->GetAudioEngine() != nullptr)
    latency = engine_time::FramesToMicroseconds(core->GetAudioEngine()->OutputLatency(), sound->EffectiveSampleRate());
  sourceOffset = 0;
  offsetMicroseconds = 0;
  Sequence* sequence = ObjectSequence();
  // Sample positions convert as ToEngineTime maps them back (rounded), so
  // that the start position lies exactly at the start time.
  std::int64_t elapsed = 0;
  if (sequence != nullptr)
    elapsed = sequence->IsTickBased() ? sequence->ToMicroseconds(token, position)
                                      : engine_time::FramesToMicroseconds(position, sequence->EffectiveSampleRate());
  // The object's beginning is placed before the start time: starting 2 seconds in at time 10 s
  // puts it at 8 s. There is no stop time yet, so the player runs until a stop or a scheduled end.
  PlaceEvent(time - elapsed, kNever);
  Start(token, time, position);
}

// Starts a source event's object under a parent player. An event that cannot be played gives the
// player back to the core before any reference or count is taken.
void TimedPlayer::StartChild(LockToken& token, EventPlayer* parentPlayer, const Event* event, std::int64_t time) {
  const auto* source = event != nullptr && event->IsSource() ? static_cast<const SourceEvent*>(event) : nullptr;
  DatabaseObject* played = source != nullptr ? source->Source() : nullptr;
  Track* onTrack = source != nullptr ? TrackOfEvent(*source) : nullptr;
  // The source must be a sequence and the event must lie on a track, since both are used below
  // without further checks.
  bool playable = played != nullptr && onTrack != nullptr && dynamic_cast<Sequence*>(played) != nullptr;
  // A sequence never plays itself, directly or through nested sequences.
  for (EventPlayer* p = parentPlayer; playable && p != nullptr; p = p->parent)
    if (p->object.Get() == played) playable = false;
  if (!playable) {
    core->ReleasePlayer(this);
    return;
  }
  object.Set(played);
  parent = parentPlayer;
  parentEvent = event;
  // Counts the players that refer to the event; Release takes this one off again.
  ++const_cast<Event*>(event)->playerCount;
  eventPosition = event->position;
  stretch = source->stretch;
  track.Set(onTrack);
  muted = onTrack->silent || event->IsMuted();
  latency = DelayMicroseconds(*onTrack, event->IsSound() ? Track::kDelaySoundPath : Track::kDelayEventPath);
  sourceOffset = source->sourceOffset;
  // The conversions subtract this time so that the source offset, not the object's beginning,
  // falls on the origin.
  offsetMicroseconds = sourceOffset != 0 ? static_cast<Sequence*>(played)->ToMicroseconds(token, sourceOffset) : 0;
  // Both ends go through the parent's conversion, so a tempo change inside the event moves its end
  // as well.
  PlaceEvent(parent->ToEngineTime(token, eventPosition), parent->ToEngineTime(token, eventPosition + event->length));
  Start(token, time, kNever);
}

// Starts the player of one track's parameter curve over the parent's whole object. It shares the
// parent's object, is not stretched and has no stop time of its own.
void TimedPlayer::StartCurve(LockToken& token, EventPlayer* parentPlayer, Track* onTrack, std::int64_t time) {
  parent = parentPlayer;
  parentEvent = nullptr;
  object.Set(parentPlayer->object.Get());
  eventPosition = 0;
  stretch = 1.0;
  track.Set(onTrack);
  muted = onTrack->silent;
  latency = 0;
  const auto* parameter = dynamic_cast<const Parameter*>(onTrack->GetParameter());
  // Level, pan and send curves take the delay of the point where they act on the audio; without an
  // audio track in an effect chain their latency stays 0. Other parameters use the event path's
  // delay.
  if (parameter != nullptr && (parameter->IsLevel() || parameter->IsPan() || parameter->IsSend())) {
    // The first track up the chain with an audio path supplies its fader
    // or send point, when it sits in an effect chain.
    for (const Track* t = onTrack; t != nullptr; t = t->GetChainHost()) {
      if (!t->Derived().audioTrack) continue;
      if (t->GetChainHost() != nullptr)
        latency = DelayMicroseconds(*t, parameter->IsSend() ? Track::kDelaySendPoint : Track::kDelayFaderPoint);
      break;
    }
  } else {
    latency = DelayMicroseconds(*onTrack, Track::kDelayEventPath);
  }
  sourceOffset = 0;
  offsetMicroseconds = 0;
  PlaceEvent(parent->ToEngineTime(token, 0), kNever);
  // Start is avoided here: the object is the parent's arrangement, so Start would create curve
  // players for its tracks again, and those would do the same without end.
  BeginStart(token, time, kNever);
  objectChangeCount = 0;
  core->OnPlayerStarted(token, *this);
  ScheduleNext(token);
}

// Resets what an earlier use of the player left behind and makes it active. The caller must have
// placed it already, since the start position is derived from the origin and stop time.
void TimedPlayer::BeginStart(LockToken& token, std::int64_t time, std::int64_t position) {
  startTime = time;
  startTimeLessLatency = time - latency;
  startPosition = position != kNever ? position : ToOwnPosition(token, time - latency);
  // A start time outside the player's span has no position, so playing begins at the source
  // offset.
  if (startPosition == kNever) startPosition = sourceOffset;
  Sequence* sequence = ObjectSequence();
  objectChangeCount = sequence != nullptr ? sequence->GetChangeCounter() : 0;
  eventCursor = nullptr;
  // One before the start, so that the start position itself still counts as not yet played.
  lastPosition = startPosition - 1;
  lastTime = 0;
  timingCarry = 0;
  lastFaderKind = 0;
  routeNode.Reset();
  take = nullptr;
  takeCounter = 0;
  audioTaken = newlyPlaced = compositeCopyMade = recordingActive = false;
  insideLoop = false;
  // Runs once startPosition is known and insideLoop is cleared, as an override may read the one
  // and set the other.
  ResetAtStart(token);
  duePosition = kNever;
  dueTime = 0;
  dueAction = DueAction::None;
  core->MutableActivePlayers().PushBack(this);
  // The place at the back is provisional; FinishSchedule sorts the player in once it has a due
  // time.
  core->DueList().PushBack(this);
  // Stored last with release order, so a thread that reads Playing with acquire also sees the
  // fields set above.
  state.store(PlayerState::Playing, std::memory_order_release);
}

// Makes the player active, sets its cursor to the first event at or after the start position, and
// for an arrangement also starts curve players and whatever already sounds there.
void TimedPlayer::Start(LockToken& token, std::int64_t time, std::int64_t position) {
  BeginStart(token, time, position);
  if (Sequence* sequence = ObjectSequence(); sequence != nullptr && kind != kCurvePlayer) {
    const Event* e = sequence->FirstEvent();
    while (e != nullptr && e->position < startPosition) e = sequence->NextEvent(e);
    eventCursor = e;
  }
  if (auto* arrangement = dynamic_cast<Arrangement*>(ObjectSequence()); arrangement != nullptr) {
    for (Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t)) {
      if (t->GetParameter() == nullptr) continue;
      if (EventPlayer* curve = core->CreatePlayer(kCurvePlayer)) curve->StartCurve(token, this, t, startTime);
    }
    // Chase: what sounds at the start position starts now, parameter
    // values before it are due at it.
    for (const Event* e = arrangement->FirstEvent(); e != nullptr && e->position < startPosition;
         e = arrangement->NextEvent(e)) {
      // The end is exclusive: an event at 1000 with length 400 is started for 1200 but not for
      // 1400. Events exactly at the start position are left to the cursor, so they do not start
      // twice.
      if (e->IsSource() && startPosition < e->position + e->length) {
        DatabaseObject* source = static_cast<const SourceEvent*>(e)->Source();
        const std::int32_t childKind = PlayerKindOf(source);
        // A negative kind means the source has no player.
        if (childKind < 0 || childKind == kCurvePlayer) continue;
        if (EventPlayer* child = core->CreatePlayer(childKind)) child->StartChild(token, this, e, startTime);
      } else if (e->IsParam()) {
        const Track* onTrack = TrackOfEvent(*e);
        // Events that are muted or on a silent track leave no value to chase.
        if (!e->IsMuted() && (onTrack == nullptr || !onTrack->silent)) ChaseParameterEvent(token, *e);
      }
    }
  }
  if (dynamic_cast<Arrangement*>(ObjectSequence()) != nullptr)
    PostTempoAt(token, startPosition, startTimeLessLatency, true, true);
  core->OnPlayerStarted(token, *this);
  ScheduleNext(token);
}

// Posts the tempo in force at a position; it does nothing unless the object is an arrangement and
// the core has an audio engine.
void TimedPlayer::PostTempoAt(LockToken& token, std::int64_t position, std::int64_t time, bool playing,
                              bool withSignature) {
  auto* arrangement = dynamic_cast<Arrangement*>(ObjectSequence());
  AudioEngine* engine = core->GetAudioEngine();
  if (arrangement == nullptr || engine == nullptr || position == kNever) return;
  PostArrangementTempo(token, *engine, *arrangement, position,
                       engine_time::MicrosecondsToFrames(time, engine->SampleRate()), playing, withSignature);
}

// Notes the value a parameter event leaves behind. Start walks the events in order, so a later one
// overwrites the record and the last value before the start position remains.
void TimedPlayer::ChaseParameterEvent(LockToken& token, const Event& event) {
  const auto& param = static_cast<const ParamEvent&>(event);
  auto* parameter = dynamic_cast<Parameter*>(param.GetParameter());
  Track* onTrack = TrackOfEvent(event);
  if (parameter == nullptr || onTrack == nullptr) return;
  const Track* deviceTrack = onTrack->FindDeviceTrack();
  DatabaseObject* deviceMap = deviceTrack != nullptr ? deviceTrack->GetDeviceMap() : nullptr;
  DatabaseObject* preset = onTrack->FindPreset();
  const std::int64_t count = parameter->GetCount();
  // Scales the value to 0 to 0x7FFFFFFF: with 101 values from 0, 50 gives 0x40000000, and 100
  // would give 0x80000000 and is clamped. Fewer than two values give 0, which also avoids a
  // division by zero.
  const std::uint32_t value =
      count < 2 ? 0u
                : static_cast<std::uint32_t>(std::clamp<std::int64_t>(
                      (std::int64_t(param.value) - parameter->GetFrom()) * 0x80000000LL / (count - 1), 0,
                      0x7FFFFFFF));
  // One record stands for each combination of device map, preset and parameter, so tracks that
  // share all three share a record.
  ChaseRecord* record = nullptr;
  for (ChaseRecord* r = chaseList.First(); r != nullptr; r = chaseList.Next(r))
    if (r->deviceMap.Get() == deviceMap && r->preset.Get() == preset && r->parameter.Get() == parameter) record = r;
  if (record == nullptr) {
    record = new ChaseRecord();
    record->deviceMap.Set(deviceMap);
    record->preset.Set(preset);
    record->parameter.Set(parameter);
    record->track.Set(onTrack);
    chaseList.PushBack(record);
  }
  // Due at the start position, not where the event stood.
  record->position = startPosition;
  record->value = value;
}

void TimedPlayer::FreeChaseRecords() noexcept {
  while (ChaseRecord* record = chaseList.First()) {
    IntrusiveList<ChaseRecord, PlayerRecordTag>::Unlink(record);
    delete record;
  }
}

// Keeps the list sorted by position, because SequencePlayer::ScheduleNext looks at the first
// record alone. A record goes behind those of equal position, so they keep their order.
void TimedPlayer::InsertNoteOff(NoteOffRecord* record) noexcept {
  NoteOffRecord* before = pendingNoteOffs.First();
  while (before != nullptr && before->noteOffPosition <= record->noteOffPosition) before = pendingNoteOffs.Next(before);
  pendingNoteOffs.Insert(record, before);
}

// Returns a, or the loop end or object end when that comes first, and sets dueAction only if it
// replaces a.
std::int64_t TimedPlayer::ChooseLoopOrEnd(LockToken& token, std::int64_t a) {
  Sequence* sequence = ObjectSequence();
  if (sequence == nullptr || !IsRealTimeTopLevel()) return a;
  std::int64_t loopEnd = -1;
  if (loopCaptured || sequence->IsLoopEnabled()) {
    // Looping begins once a position before the loop end has come up; a player started beyond the
    // loop plays on without jumping back.
    if (!insideLoop && a < sequence->GetLoopEnd()) insideLoop = true;
    if (loopCaptured || insideLoop) {
      // Captured bounds take precedence over the sequence's present ones, so a later edit does not
      // move a loop already decided on.
      loopEnd = loopCaptured ? capturedLoopEnd : sequence->GetLoopEnd();
      const std::int64_t loopStart = loopCaptured ? capturedLoopStart : sequence->GetLoopStart();
      if (a >= loopEnd && loopStart < loopEnd) {
        dueAction = DueAction::Loop;
        // If the loop end was moved back behind a position already scheduled, the jump happens at
        // that position: loop end 4000 with 4200 due gives 4200.
        return duePosition != kNever && duePosition > loopEnd ? duePosition : loopEnd;
      }
    }
  } else {
    insideLoop = false;
  }
  if (!core->preferences.stopPlayAtEnd) return a;
  std::int64_t e = sequence->GetEndPosition();
  if (e >= a) return a;
  const bool recordTarget = core->RecordTarget() == static_cast<DatabaseObject*>(object.Get());
  // A pass that records grows the object as it goes, later than the render
  // reaches its present end: it plays on until punch-out ends it.
  if (recordTarget && recordingActive && !sequence->IsPunchOutEnabled()) return a;
  // The end moves out to the loop end in use, except for a record target without punch-out.
  if (!recordTarget || sequence->IsPunchOutEnabled()) {
    const std::int64_t inUse = loopCaptured ? capturedLoopEnd : (sequence->IsLoopEnabled() ? sequence->GetLoopEnd() : -1);
    e = std::max(e, inUse);
  }
  if (recordTarget) e = std::max(e, sequence->GetPunchEnd());
  // A player started at or after the end is not stopped by it.
  if (e < a && e > startPosition) {
    dueAction = DueAction::End;
    return e;
  }
  return a;
}

// Turns the chosen position into a time and applies the stop time. An event due exactly at the
// stop time gives way to the end, and because kNever is later than other times, a player with
// nothing left to play still ends on time.
void TimedPlayer::FinishSchedule(LockToken& token, std::int64_t a) {
  duePosition = a;
  dueTime = ToEngineTime(token, a);
  if (kind == kArrangementPlayer) {
    if (dueAction != DueAction::Loop && stopTime != kNever && dueTime >= stopTime) {
      dueAction = DueAction::End;
      dueTime = stopTime;
      // An end forced by time has no position, so none is left that PerformDueAction could take
      // for one.
      duePosition = kNever;
    }
  } else {
    ClampToParentLoop(token);
  }
  Reschedule();
}

// Ends a child at its parent's loop end or at its own stop time, whichever is earlier. The parent
// loop is considered in the real-time engine alone.
void TimedPlayer::ClampToParentLoop(LockToken& token) {
  if (dueAction == DueAction::Loop) return;
  auto* up = dynamic_cast<TimedPlayer*>(parent);
  if (up != nullptr && core->EngineIndex() == RenderCoreBase::kRealTime) {
    const Sequence* sequence = up->ObjectSequence();
    std::int64_t end = -1;
    if (up->loopCaptured) end = up->capturedLoopEnd;
    else if (sequence != nullptr && up->insideLoop && sequence->IsLoopEnabled() &&
             sequence->GetLoopEnd() > sequence->GetLoopStart())
      end = sequence->GetLoopEnd();
    // The loop end is converted again only when its position changes; the resulting time is kept
    // between calls and lies earlier by this player's latency.
    if (end != parentLoopEnd) {
      parentLoopEnd = end;
      const std::int64_t time = end < 0 ? kNever : up->ToEngineTime(token, end);
      parentLoopEndTime = time == kNever ? kNever : time - latency;
    }
    if (parentLoopEndTime != kNever && dueTime >= parentLoopEndTime) {
      dueAction = DueAction::End;
      dueTime = parentLoopEndTime;
      duePosition = kNever;
    }
  }
  if (stopTime != kNever && dueTime >= stopTime) {
    dueAction = DueAction::End;
    dueTime = stopTime;
    duePosition = kNever;
  }
}

// Keeps the due list in order of time. At equal times a player that ends goes before one that does
// not, and other equals keep their order of arrival.
void TimedPlayer::Reschedule() noexcept {
  if (state.load(std::memory_order_acquire) == PlayerState::Stopped) return;
  PlayerCore::ScheduleList& due = core->DueList();
  // a strictly before b: earlier, or at the same time ending while b does
  // not; a time of none comes after every time.
  const auto precedes = [](const EventPlayer* a, const EventPlayer* b) {
    if (a->dueTime != b->dueTime) return a->dueTime < b->dueTime;
    return a->dueAction == DueAction::End && b->dueAction != DueAction::End;
  };
  const EventPlayer* previous = due.Previous(this);
  const EventPlayer* next = due.Next(this);
  // A player alone in the list has no neighbours, so the check of the first entry is what tells it
  // from an unlisted one.
  const bool listed = previous != nullptr || next != nullptr || due.First() == this;
  // Still in order with both neighbours: the common case needs no walk through the list.
  if (listed && (previous == nullptr || !precedes(this, previous)) && (next == nullptr || !precedes(next, this))) return;
  PlayerCore::ScheduleList::Unlink(this);
  EventPlayer* before = due.First();
  while (before != nullptr && !precedes(this, before)) before = due.Next(before);
  due.Insert(this, before);
}

// Carries out the actions shared by the players; an End or NoteOff falls through to the default
// and does nothing here.
void TimedPlayer::PerformDueAction(LockToken& token, DueAction action) {
  switch (action) {
    case DueAction::Event: {
      Sequence* sequence = ObjectSequence();
      // Takes every event up to the due position, so events at the same position are played in one
      // go.
      while (eventCursor != nullptr && eventCursor->position <= duePosition) {
        const Event& e = *eventCursor;
        // An event before the source offset counts only if it reaches past it: with an offset of
        // 500, an event at 400 plays with length 200 but not with length 100.
        const bool handled = e.position >= sourceOffset || (e.IsRanged() && sourceOffset < e.position + e.length);
        if (handled) {
          if (e.IsSource() && kind == kArrangementPlayer) {
            DatabaseObject* source = static_cast<const SourceEvent&>(e).Source();
            const std::int32_t childKind = PlayerKindOf(source);
            if (childKind >= 0 && childKind != kCurvePlayer && !(childKind == kSoundPlayer && muted))
              if (EventPlayer* child = core->CreatePlayer(childKind)) child->StartChild(token, this, &e, core->CurrentTime());
          } else if (e.IsNote() && kind == kSequencePlayer) {
            // A note that yields no record has no note-off to schedule.
            if (NoteOffRecord* record = core->PlayNote(token, *this, static_cast<const NoteEvent&>(e)))
              InsertNoteOff(record);
          } else if (kind == kArrangementPlayer && e.IsTempo()) {
            if (static_cast<const TempoEvent&>(e).tempo != 0)
              PostTempoAt(token, e.position, core->CurrentTime(), true, false);
          } else if (kind == kArrangementPlayer && (e.IsParam() || e.Kind() == EventKind::SysEx)) {
            core->PlayArrangementEvent(token, *this, e);
          }
        }
        eventCursor = sequence != nullptr ? sequence->NextEvent(eventCursor) : nullptr;
      }
      if (duePosition != kNever && duePosition > lastPosition) lastPosition = duePosition;
      break;
    }
    case DueAction::Chase:
      while (ChaseRecord* record = chaseList.First()) {
        // The first record that is still in the future ends the walk; those before it are removed
        // whether or not they could be sent.
        if (record->position > duePosition) break;
        if (!muted && record->track.Get() != nullptr && record->parameter.Get() != nullptr)
          core->SendChasedValue(token, *this, *record);
        IntrusiveList<ChaseRecord, PlayerRecordTag>::Unlink(record);
        delete record;
      }
      break;
    case DueAction::Loop:
      PerformLoopJump(token);
      break;
    default:
      break;
  }
}

// Jumps by stopping this player and starting a new one at the loop start. Without a new player the
// stop still takes place.
void TimedPlayer::PerformLoopJump(LockToken& token) {
  if (state.load(std::memory_order_acquire) != PlayerState::Playing) return;
  Sequence* sequence = ObjectSequence();
  if (sequence == nullptr) return;
  auto* next = static_cast<TimedPlayer*>(core->CreatePlayer(kind));
  const std::int64_t now = core->CurrentTime();
  loopTime = now;
  successor = next;
  Stop(token, now, false);
  // Stop may already have captured the bounds on behalf of a child; those are kept.
  if (!loopCaptured) {
    loopCaptured = true;
    capturedLoopStart = sequence->GetLoopStart();
    capturedLoopEnd = sequence->GetLoopEnd();
  }
  if (next == nullptr) return;
  next->loopCaptured = false;
  // The latency is added because PlaceEvent subtracts it again, so the new player takes over
  // exactly at now. The object can still be passed on, as Stop keeps the reference until Release.
  next->StartTopLevel(token, static_cast<DatabaseObject*>(object.Get()), nullptr, capturedLoopStart, now + latency);
}

// A stop that is not final ends playing at the given time and lets earlier output sound; a final
// one withdraws all output and gives the output back. An ordinary stop does nothing unless the
// player is playing, while a final one may follow it.
void TimedPlayer::Stop(LockToken& token, std::int64_t time, bool final) {
  const bool playing = state.load(std::memory_order_acquire) == PlayerState::Playing;
  if (!final && !playing) return;
  if (time != stopTime) {
    // Nothing can sound before the origin, so an earlier stop is moved to it.
    if (!final && time < origin) time = origin;
    stopTime = time;
    eventEndTime = time == kNever ? kNever : time + latency;
  }
  if (!final) {
    // Notes still held end at the stop time. Their records move to the sent list because
    // TruncateOutput and Release still need them.
    while (NoteOffRecord* record = pendingNoteOffs.First()) {
      record->noteOffTime = stopTime;
      core->SendNoteOff(token, *this, *record);
      IntrusiveList<NoteOffRecord, PlayerRecordTag>::Unlink(record);
      sentNoteOffs.PushBack(record);
    }
    if (lastTime >= stopTime) TruncateOutput(stopTime);
  } else {
    // Time 0 withdraws everything. The route reference is dropped after ReleaseOutput, which needs
    // it to detach.
    TruncateOutput(0);
    ReleaseOutput(token);
    routeNode.Reset();
  }
  // A final stop after an ordinary one must not enter the player in the finished list twice.
  if (playing) {
    core->FinishedList().PushBack(this);
    state.store(PlayerState::Stopped, std::memory_order_release);
  }
  // Children end with their parent (and theirs with them).
  for (EventPlayer* p = core->ActivePlayers().First(); p != nullptr;) {
    EventPlayer* after = core->ActivePlayers().Next(p);
    if (p->parent == this) {
      auto* child = static_cast<TimedPlayer*>(p);
      // This child was due to run up to the loop end, so the bounds are fixed now; the jump then
      // uses the loop the child was cut to, even if it is edited afterwards.
      if (child->parentLoopEnd >= 0 && child->stopTime >= child->parentLoopEndTime && !loopCaptured) {
        if (Sequence* sequence = ObjectSequence()) {
          loopCaptured = true;
          capturedLoopStart = sequence->GetLoopStart();
          capturedLoopEnd = sequence->GetLoopEnd();
        }
      }
      // A child with a latency of 5000 stops 5000 microseconds before its parent, so that both
      // fall silent together.
      const std::int64_t childStop = stopTime == kNever ? kNever : stopTime - child->latency;
      child->Stop(token, childStop, final);
      if (final) {
        child->Release(token);
        after = core->ActivePlayers().First();  // the release changed the list
      }
    }
    p = after;
  }
  eventCursor = nullptr;
  FreeChaseRecords();
  OnStopped();
  // The timeline and the stopped tempo are matters of the top-level player; a child leaves them
  // alone.
  if (parent != nullptr) return;
  if (core->EngineIndex() == RenderCoreBase::kRealTime)
    if (Sequence* sequence = ObjectSequence(); sequence != nullptr && sequence->GetPlayTimeline() != nullptr)
      sequence->GetPlayTimeline()->Truncate(token, eventEndTime, core->Now());
  if (stopTime != kNever) PostTempoAt(token, ToOwnPosition(token, stopTime), stopTime, false, false);
}

void TimedPlayer::ReturnNoteOffs(IntrusiveList<NoteOffRecord, PlayerRecordTag>& list) noexcept {
  while (NoteOffRecord* record = list.First()) {
    IntrusiveList<NoteOffRecord, PlayerRecordTag>::Unlink(record);
    core->FreeNoteOffs().Give(record);
  }
}

// Withdraws output from a time on. At 48000 Hz with origin 1000000 and originSample 96000, time
// 1500000 is sample 24000 + 96000 = 120000; time 0 maps to sample 0 and so covers everything.
void TimedPlayer::TruncateOutput(std::int64_t time) {
  const std::int32_t rate = core->EngineRate();
  const std::int64_t sampleTime =
      time == 0 || rate == 0 ? 0 : engine_time::MicrosecondsToFrames(time - origin, rate) + originSample;
  auto* route = static_cast<PlayerRoute*>(routeNode.Get());
  if (route != nullptr && route->HasOutputs()) core->MessagePool().WithdrawFrom(this, sampleTime, true, true);
  // Notes that would start at or after the time never start; those that
  // sound across it end there.
  core->WithdrawNotes(*this, time);
  for (auto* list : {&pendingNoteOffs, &sentNoteOffs}) {
    for (NoteOffRecord* record = list->First(); record != nullptr;) {
      NoteOffRecord* next = list->Next(record);
      // Records of notes that began earlier stay, as those notes still need their end. The next
      // record is read first because unlinking breaks the link.
      if (record->noteOnTime >= time) {
        IntrusiveList<NoteOffRecord, PlayerRecordTag>::Unlink(record);
        core->FreeNoteOffs().Give(record);
      }
      record = next;
    }
  }
  for (SentControllerRecord* record = sentControllers.First(); record != nullptr;) {
    SentControllerRecord* next = sentControllers.Next(record);
    if (record->time >= time) {
      IntrusiveList<SentControllerRecord, PlayerRecordTag>::Unlink(record);
      core->FreeControllers().Give(record);
    }
    record = next;
  }
}

// Gives back what a stopped player holds. In any other state it does nothing, so a second call has
// no effect.
void TimedPlayer::Release(LockToken& token) {
  if (state.load(std::memory_order_acquire) != PlayerState::Stopped) return;
  PlayerCore::TopLevelList::Unlink(this);
  PlayerCore::ScheduleList::Unlink(this);
  core->ReleasePlayer(this);
  state.store(PlayerState::Idle, std::memory_order_release);
  // Has to be worked out before the object reference is cleared below.
  const bool wasRecordTarget = parent == nullptr && object.Get() != nullptr &&
                               static_cast<DatabaseObject*>(object.Get()) == core->RecordTarget();
  object.Reset();
  if (parentEvent != nullptr) --const_cast<Event*>(parentEvent)->playerCount;
  parentEvent = nullptr;
  ReturnNoteOffs(sentNoteOffs);
  ReturnNoteOffs(pendingNoteOffs);
  while (SentControllerRecord* record = sentControllers.First()) {
    IntrusiveList<SentControllerRecord, PlayerRecordTag>::Unlink(record);
    core->FreeControllers().Give(record);
  }
  // Comes before the route is dropped, because the ring is detached through it.
  ReleaseOutput(token);
  routeNode.Reset();
  // With a captured loop the recording goes on in the next player, so it does not count as ended.
  if (wasRecordTarget && !loopCaptured && core->preferences.disableRecordAtStop) core->recordTargetEnded = true;
}

// Release accepts only a stopped player, so the final stop has to come first.
void TimedPlayer::StopNow(LockToken& token) {
  Stop(token, core->Now(), true);
  Release(token);
}

