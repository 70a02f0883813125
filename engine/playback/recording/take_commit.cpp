// Takes of a recording pass: the sequence (or sound) event on an armed
// track that recorded material goes into, found, lengthened bar by bar as
// recording goes on, or made new; and the notes written into note takes.

#include <algorithm>

#include "actions/events/new_event_action.h"
#include "actions/sizing/size_source_event_actions.h"
#include "actions/tracks/new_track_actions.h"
#include "engine/playback/recording/recorder.h"
#include "engine/playback/render/render_core.h"
#include "engine/players/player_kind.h"
#include "engine/players/timed_player.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_object_casts.h"
#include "model/events/event.h"
#include "model/sounds/sound.h"
#include "model/timeline/grid.h"
#include "model/tracks/new_source_sequence.h"
#include "model/tracks/track.h"
#include "storage/soundfiles/growing_sound_file.h"

namespace {

bool IsPlaying(const EventPlayer& player) noexcept {
  return player.state.load(std::memory_order_acquire) == PlayerState::Playing;
}

// The track has no events, or its first one plays a sequence.
bool StartsWithSequenceEvent(const Track& track) noexcept {
  const Event* first = track.FirstEvent();
  return first == nullptr || first->IsSeq();
}

// Its events are MIDI: no input mapping but a device mapping or no audio
// path, or an input mapping that is not an audio input.
bool TakesMidi(const Track& track) noexcept {
  const DeviceMap* input = AsDeviceMap(track.GetInputMap());
  if (input == nullptr) return track.GetDeviceMap() != nullptr || !track.Derived().audioTrack;
  return !input->IsAudioInputMap();
}

// The events of a source event's take, when it plays a source of the kind.
bool PlaysKind(const Event& event, std::int32_t kind) noexcept {
  if (!event.IsSource()) return false;
  if (kind == EventPlayer::kSoundPlayer && event.IsSound()) return event.GetSource() != nullptr;
  return event.IsSeq() && PlayerKindOf(event.GetSource()) == kind;
}

// The sound of a new audio take at the arrangement's rate, named for
// recording on the track. A track fed by an audio input records in the
// input's channel layout (its output layout without input channels), in
// `takeBits`, or with the float samples of the engine's width in bounce
// mode. A bounce-record
// track without one records its chain in the layout of the first device
// mapping up the chain, always in float. None for any other track, or when
// that mapping carries no audio.
Sound* NewTakeSound(LockToken& token, Arrangement& arrangement, const Track& track, std::int32_t engineFormat,
                    std::int32_t takeBits) {
  const std::int32_t floatBits = engineFormat == 1 ? -64 : -32;
  const DeviceMap* input = AsDeviceMap(track.FindInputMap());
  const DeviceMap* mapping = input;
  if (input == nullptr || !input->IsAudioInputMap()) {
    if (!track.Properties().bounceRecord) return nullptr;
    auto* device = const_cast<DeviceMap*>(AsDeviceMap(track.FindDeviceMap()));
    if (device == nullptr) return nullptr;
    device->UpdateCapabilities();
    if (!device->HasAudioChannels()) return nullptr;
    mapping = device;
  }
  const ChannelLayout layout = mapping->GetInputLayout() != 0 ? mapping->GetInputLayout() : mapping->GetOutputLayout();
  if (layout == 0) return nullptr;
  const bool floating = mapping != input || track.IsBounceEnabled();
  auto* sound = new Sound(token);
  sound->SetSampleRate(token, arrangement.EffectiveSampleRate());
  sound->SetFormat(token, layout, floating ? floatBits : takeBits, 0);
  sound->MakeUniqueChildName(token, track.MakeRecordName(), &arrangement, nullptr, track.IsTake());
  sound->AttachChild(token, arrangement, nullptr);
  return sound;
}

// A sound player started for an audio take receives the recorded audio.
void MarkAudioTake(EventPlayer* player) noexcept {
  if (player != nullptr && player->kind == EventPlayer::kSoundPlayer)
    static_cast<TimedPlayer*>(player)->audioTaken = true;
}

}  // namespace

Recorder::PassTake* Recorder::FindPassTake(const DatabaseObject* sound) {
  if (current_ != takePass_ || current_->startTime != takePassStart_) return nullptr;
  for (const auto& taken : passSounds_)
    if (taken->sound.Get() == sound) return taken.get();
  return nullptr;
}

bool Recorder::IsTakeOfThisPass(const DatabaseObject* sound) { return FindPassTake(sound) != nullptr; }

void Recorder::RememberTake(LockToken& token, Sound& sound) {
  if (current_ != takePass_ || current_->startTime != takePassStart_) {
    passSounds_.clear();
    takePass_ = current_;
    takePassStart_ = current_->startTime;
  }
  auto& taken = *passSounds_.emplace_back(std::make_unique<PassTake>());
  taken.sound.Set(&sound);
  taken.file = OpenTakeFile(token, sound);
}

void Recorder::InsertTrack(LockToken& token, TimedPlayer& pass, Track* track, Track* before) {
  AppendToPass(token, pass, std::make_unique<NewTrackAction>(track, before));
  core_.InheritHostDelay(*track);
}

Track* Recorder::FindNoteTrack(LockToken& token, const RecordedNote& note) {
  auto* t = static_cast<Track*>(note.track.Get());
  if (t == nullptr) return nullptr;
  if (!t->IsBounceEnabled() && !t->IsParameterTrack() && TakesMidi(*t) && StartsWithSequenceEvent(*t)) return t;
  Arrangement* arrangement = t->GetArrangement();
  if (arrangement == nullptr) return nullptr;
  auto* d = const_cast<Track*>(t->FindDeviceTrack());
  if (d == nullptr) d = t;
  Track* after = arrangement->TrackAfter(d);
  for (; after != nullptr && after->GetLevel() > d->GetLevel(); after = arrangement->TrackAfter(after))
    if (after->GetInputMap() == nullptr && after->GetDeviceMap() == nullptr && !after->IsParameterTrack() &&
        !after->IsBounceEnabled() && !after->Derived().audioTrack && StartsWithSequenceEvent(*after))
      return after;
  if (d != t || !t->Derived().recordActive || current_ == nullptr) return nullptr;
  auto* made = new Track(token);
  made->SetLevel(token, d->GetLevel() + 1);
  const std::wstring name = d->GetDisplayName();
  made->SetName(token, name.empty() ? L"Notes" : name + L" Notes");
  // Armed like the track it records for, so that the notes reach it.
  made->SetRecordArm(token, true);
  InsertTrack(token, *current_, made, after);
  return made;
}

EventPlayer* Recorder::FindOrCreateTake(LockToken& token, std::int64_t time, std::int32_t kind, Track& r,
                                        bool findOnly, const std::wstring& name) {
  // A note-off capped at the window's end may fall on the take's end: a
  // look-up finds the take there too.
  // A player whose event moved to another track meanwhile is not the
  // track's take, nor is a sound that this pass did not make.
  for (EventPlayer* q = core_.ActivePlayers().First(); q != nullptr; q = core_.ActivePlayers().Next(q)) {
    const auto* played = static_cast<const DatabaseObject*>(q->object.Get());
    if (q->track.Get() != &r || PlayerKindOf(played) != kind || !IsPlaying(*q) || q->eventStartTime > time ||
        (time >= q->eventEndTime && !(findOnly && time == q->eventEndTime)))
      continue;
    if (q->parentEvent != nullptr && q->parentEvent->GetTrack() != &r) continue;
    if (kind == EventPlayer::kSoundPlayer && !IsTakeOfThisPass(played)) continue;
    return q;
  }
  Arrangement* arrangement = r.GetArrangement();
  TimedPlayer* p = ArrangementPlayerAt(r, time);
  if (arrangement == nullptr || p == nullptr || current_ == nullptr) return nullptr;
  const std::int64_t c = p->ToOwnPosition(token, time);

  std::int64_t d = c;
  if (arrangement->IsPunchInEnabled()) d = arrangement->GetPunchStart();
  else if (arrangement->IsTickBased()) d = SnapToGridFloor(arrangement, c, grid_code::kBar);
  std::int64_t e;
  if (arrangement->IsPunchOutEnabled()) {
    e = arrangement->GetPunchEnd();
  } else {
    if (arrangement->IsTickBased()) {
      e = SnapToGridCeil(arrangement, c + 1, grid_code::kBar);
    } else {
      const std::int64_t rate = std::max<std::int64_t>(arrangement->EffectiveSampleRate(), 1);
      e = c + rate - c % rate;
    }
    if (arrangement->IsLoopEnabled() && arrangement->GetLoopEnd() >= c && arrangement->GetLoopEnd() < e)
      e = arrangement->GetLoopEnd();
  }

  SourceEvent* h = nullptr;
  for (Event* event = r.FirstEvent(); event != nullptr && event->position < e; event = r.events.Next(event)) {
    if (!PlaysKind(*event, kind)) continue;
    if (event->position >= c) {
      e = event->position;
      break;
    }
    if (h == nullptr || event->End() >= h->End()) h = static_cast<SourceEvent*>(event);
  }
  if (h != nullptr && h->End() > d) d = h->End();
  else if (arrangement->IsPunchInEnabled()) h = nullptr;
  if (d >= e) return nullptr;

  // A sound is only ever recorded into while it is a take of this pass.
  if (h != nullptr && kind == EventPlayer::kSoundPlayer && !IsTakeOfThisPass(h->Source())) h = nullptr;
  if (h != nullptr && current_->startPosition < h->End()) {
    // The running take grows to the new end.
    if (h->End() != e) {
      std::unique_ptr<EditAction> size;
      if (h->IsSound())
        size = std::make_unique<SizeSoundEventAction>(static_cast<SoundEvent*>(h), h->position, e - h->position,
                                                      h->sourceOffset);
      else
        size = std::make_unique<SizeSequenceEventAction>(h, h->position, e - h->position, h->sourceOffset, h->stretch);
      AppendToPass(token, *current_, std::move(size));
      core_.OnEventMoved(token, h);
    }
    for (EventPlayer* q = core_.ActivePlayers().First(); q != nullptr; q = core_.ActivePlayers().Next(q))
      if (q->parentEvent == h && IsPlaying(*q)) return q;
    EventPlayer* child = core_.CreatePlayer(kind);
    if (child != nullptr) child->StartChild(token, p, h, time);
    MarkAudioTake(child);
    return child;
  }
  if (findOnly) return nullptr;

  SourceEvent* event = nullptr;
  // A bounce take recorded without an audio input is not selected.
  bool select = true;
  if (kind == EventPlayer::kSoundPlayer) {
    const DeviceMap* input = AsDeviceMap(r.FindInputMap());
    select = input != nullptr && input->IsAudioInputMap();
    Sound* sound = NewTakeSound(token, *arrangement, r, core_.preferences.engineSampleFormat, NewTakeBits());
    if (sound == nullptr) return nullptr;
    RememberTake(token, *sound);
    auto* played = CreateEventOf<SoundEvent>();
    played->Init(d, e - d, 0, sound, &r);
    event = played;
  } else {
    Sequence* take = MakeSourceSequence(token, *arrangement, r, static_cast<SequenceKind>(kind));
    if (take == nullptr) return nullptr;
    event = CreateEventOf<SourceEvent>();
    event->Set(d, e - d, 0, 1.0, take, &r);
  }
  if (!name.empty()) event->SetName(name.c_str());
  AppendToPass(token, *current_, std::make_unique<NewEventAction>(event, true, select));
  EventPlayer* child = core_.CreatePlayer(kind);
  if (child != nullptr) child->StartChild(token, p, event, p->ToEngineTime(token, d));
  MarkAudioTake(child);
  // When the render has already jumped back to the loop start, the player
  // of the next turn passed the take's position before the take was there:
  // it gets a child of its own, so the take plays on there (and a note take
  // takes the next turn's notes; an audio take only plays: the next turn
  // records a take of its own).
  auto* next = static_cast<TimedPlayer*>(p->successor);
  if (child != nullptr && next != nullptr && child->eventStartTime < p->loopTime && IsPlaying(*next) &&
      next->object.Get() == p->object.Get())
    if (EventPlayer* after = core_.CreatePlayer(kind)) after->StartChild(token, next, event, p->loopTime);
  return child;
}

void Recorder::CommitNote(LockToken& token, RecordedNote& note) {
  Track* track = FindNoteTrack(token, note);
  EventPlayer* s = nullptr;
  if (track != nullptr && track->Derived().recordActive) {
    if (!note.handled) FindOrCreateTake(token, note.noteOnTime, EventPlayer::kSequencePlayer, *track, false);
    s = FindOrCreateTake(token, note.noteOffTime, EventPlayer::kSequencePlayer, *track, true);
  }
  auto* take = s != nullptr ? dynamic_cast<TimedPlayer*>(s) : nullptr;
  Sequence* sequence = take != nullptr ? take->ObjectSequence() : nullptr;
  if (sequence != nullptr) {
    std::int64_t b = take->ToOwnPosition(token, note.noteOnTime - note.inputOffset);
    const std::int64_t c = take->ToOwnPosition(token, note.noteOffTime - note.inputOffset);
    b = std::max<std::int64_t>(b, 0);
    std::int64_t m = std::max(c, b);
    bool dropped = false;
    for (const Event* e = sequence->FirstEvent(); e != nullptr; e = sequence->NextEvent(e)) {
      if (!e->IsNote() || b >= e->End()) continue;
      if (e->position >= m) break;
      if (static_cast<const NoteEvent*>(e)->note == note.note) {
        if (e->position <= b) dropped = true;
        else m = e->position;
        break;
      }
    }
    if (!dropped) {
      auto* made = CreateEventOf<NoteEvent>();
      made->position = b;
      made->length = m - b;
      made->note = note.note;
      made->velocity = note.velocity;
      made->releaseVelocity = note.releaseVelocity;
      AppendToPass(token, *take, std::make_unique<NewEventAction>(made, false, true));
      take->lastPosition = std::max(take->lastPosition, b);
    }
  }
  core_.NotePool().Give(&note);
}
