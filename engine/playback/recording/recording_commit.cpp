// The recording commit: what the capture collected inside the current
// recording window becomes takes, events and curves on the armed tracks,
// every change an edit action of the played object's recording pass.

#include <algorithm>

#include "actions/edit_action.h"
#include "engine/playback/recording/recorder.h"
#include "engine/playback/render/render_core.h"
#include "engine/players/timed_player.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"

// Players and record spans are walked side by side with one span index that only moves forward,
// which relies on both being ordered by time. The current_ pointer holds the recording player
// while its spans are committed and is null again at the end.
void Recorder::CommitRecording(LockToken& token, std::int64_t horizon) {
  auto& players = core_.TopLevelPlayers();
  const auto& spans = core_.RecordSpans();
  std::size_t span = 0;
  for (EventPlayer* each = players.First(); each != nullptr && span < spans.size(); each = players.Next(each)) {
    auto* p = dynamic_cast<TimedPlayer*>(each);
    if (p == nullptr) continue;
    if (p->startTimeLessLatency >= horizon) break;
    if (!p->recordingActive) continue;
    current_ = p;
    while (span < spans.size() && spans[span].end <= p->startTimeLessLatency) ++span;
    while (span < spans.size() && spans[span].start < horizon && spans[span].start < p->stopTime) {
      if (spans[span].object.Get() == p->object.Get())
        CommitSpan(token, *p, spans[span].start, spans[span].end, horizon);
      // A span that outlasts this player stays current for the next one. With a late enough
      // horizon, a span 0 to 100 and players of its object at 0 to 60 and 60 to 200 give commits
      // of 0 to 60, then 60 to 100.
      if (spans[span].end >= p->stopTime) break;
      ++span;
    }
  }
  current_ = nullptr;
}

// Records from before the window go back to the pool unused; those inside pass, already unlinked,
// to commit, which must return them. The walk ends at the first record at or past the window's
// end, leaving it and those behind it for a later commit.
template <class List, class Pool, class Commit>
void Recorder::CommitInWindow(List& list, Pool& pool, Commit commit) {
  for (auto* record = list.First(); record != nullptr && record->time < window_.endTime;) {
    auto* next = list.Next(record);
    List::Unlink(record);
    if (record->time >= window_.startTime) commit(*record);
    else pool.Give(record);
    record = next;
  }
}

void Recorder::CommitSpan(LockToken& token, TimedPlayer& p, std::int64_t spanStart, std::int64_t spanEnd,
                          std::int64_t horizon) {
  const std::int64_t playerStart = p.startTimeLessLatency;
  Window w;
  if (spanStart > playerStart) {
    w.start = p.ToOwnPosition(token, spanStart);
    w.startTime = spanStart;
  } else {
    w.start = p.sourceOffset;
    w.startTime = playerStart;
  }
  w.endTime = std::min({horizon, spanEnd, p.stopTime});
  w.end = p.ToOwnPosition(token, w.endTime);
  if (const Sequence* object = p.ObjectSequence(); object != nullptr) {
    if (object->IsPunchInEnabled() && w.start < object->GetPunchStart()) {
      w.start = object->GetPunchStart();
      w.startTime = p.ToEngineTime(token, w.start);
    }
    if (object->IsPunchOutEnabled() && w.end > object->GetPunchEnd()) {
      w.end = object->GetPunchEnd();
      w.endTime = p.ToEngineTime(token, w.end);
    }
  }
  // The latency is added last: the conversions between positions and times above work without it,
  // while the records below are compared with times that include it.
  w.startTime += p.latency;
  w.endTime += p.latency;
  window_ = w;
  if (w.end <= w.start) return;

  for (RecordedNote* note = openNotes_.First(); note != nullptr && note->noteOnTime < w.endTime;
       note = openNotes_.Next(note)) {
    if (note->handled || note->noteOnTime < w.startTime) continue;
    if (Track* track = FindNoteTrack(token, *note); track != nullptr && track->Derived().recordActive)
      FindOrCreateTake(token, note->noteOnTime, EventPlayer::kSequencePlayer, *track, false);
    // Set even when no take was made, so an open note is tried once; the note itself stays in
    // openNotes_ until its note-off.
    note->handled = true;
  }
  for (RecordedNote* note = closedNotes_.First(); note != nullptr && note->noteOnTime < w.endTime;) {
    RecordedNote* next = closedNotes_.Next(note);
    NoteList::Unlink(note);
    if (note->noteOnTime >= w.startTime) {
      note->noteOffTime = std::min(note->noteOffTime, w.endTime);
      CommitNote(token, *note);
    } else {
      core_.NotePool().Give(note);
    }
    note = next;
  }
  CommitInWindow(controllers_, core_.ControllerPool(), [&](RecordedController& r) { CommitParameter(token, r); });
  CommitInWindow(sysEx_, core_.SysExPool(), [&](RecordedSysEx& r) { CommitSysEx(token, r); });
  if (core_.AudioCapture()) CommitAudio(token);
}

// The event span is half-open: at a time where one player ends and the next starts, the next one
// is returned.
TimedPlayer* Recorder::ArrangementPlayerAt(const Track& track, std::int64_t time) const {
  const Arrangement* arrangement = track.GetArrangement();
  for (EventPlayer* q = core_.ActivePlayers().First(); q != nullptr; q = core_.ActivePlayers().Next(q))
    if (q->object.Get() == arrangement && q->eventStartTime <= time && time < q->eventEndTime)
      if (auto* timed = dynamic_cast<TimedPlayer*>(q)) return timed;
  return nullptr;
}

void Recorder::AppendToPass(LockToken& token, TimedPlayer& player, std::unique_ptr<EditAction> action) {
  Sequence* object = player.ObjectSequence();
  const std::uint32_t before = object != nullptr ? object->GetChangeCounter() : 0;
  player.AppendRecordedAction(token, action.release());
  // The new counter is taken over only if the player was up to date before the action. If the
  // action moves the counter from 7 to 8, a player at 7 goes to 8; one at 6 stays at 6, so the
  // earlier foreign edit still shows.
  if (object != nullptr && player.objectChangeCount == before) player.objectChangeCount = object->GetChangeCounter();
}
