/*
 * Merges three generated timelines, time code quarter frames, MIDI clocks and metronome beats,
 * with the events, note-offs and chased values of an arrangement. ResetAtStart places each
 * timeline from the start position, ScheduleNext picks the earliest candidate, and
 * PerformDueAction sends it and moves its timeline on. Positions are worked out afresh from
 * counters instead of by adding a rounded step, so rounding errors do not pile up. A timeline at
 * kNever is never chosen.
 */
#include "engine/players/arrangement_player.h"

#include "engine/playback/render/render_core.h"
#include "model/arrangement/arrangement.h"
#include "model/sequences/sequence.h"

namespace {

constexpr std::uint8_t kRate2997 = 2;
// One tick short of a sixteenth (65536 / 16 = 4096), so a beat's note ends before the next beat
// even in x/16 signatures.
constexpr std::int64_t kBeatNoteOffTicks = 4095;

// Frames per second of a rate code: 24, 25, 29.97 (as 30 for labels), 30.
std::int64_t LabelFramesPerSecond(std::uint8_t code) noexcept { return code == 0 ? 24 : code == 1 ? 25 : 30; }

// Microseconds from the start to `quarterFrames` quarter frames.
std::int64_t QuarterFramesToMicroseconds(std::int64_t quarterFrames, std::uint8_t code) noexcept {
  // 29.97 frames are 119.88 quarter frames a second, kept in integers: 11988 quarter frames give
  // exactly 100,000,000 microseconds.
  if (code == kRate2997) return quarterFrames * 100000000 / 11988;
  return quarterFrames * 1000000 / (LabelFramesPerSecond(code) * 4);
}

// Whole frames elapsed at a time.
std::int64_t FramesAt(std::int64_t microseconds, std::uint8_t code) noexcept {
  if (code == kRate2997) return microseconds * 2997 / 100000000;
  return microseconds * LabelFramesPerSecond(code) / 1000000;
}

}  // namespace

void ArrangementPlayer::ResetAtStart(LockToken& token) {
  Sequence* sequence = ObjectSequence();
  const RenderCore::SyncOutputs sync = core->SyncOutputState();
  mtcOn = sync.mtc;
  clockOn = sync.clock && sequence != nullptr && sequence->IsTickBased();
  mtcRateCode = sync.mtcRateCode;
  // Cleared before the early return, so a player without a sequence has nothing due from these
  // timelines.
  nextQuarterFrame = nextClock = nextBeat = kNever;
  if (sequence == nullptr) return;
  if (mtcOn) {
    if (startPosition == 0) {
      mtcFrameCount = 0;
      nextQuarterFrame = 0;
    } else {
      // Counting from one tick earlier and adding 1 rounds up to a frame start: at 25 fps, 999,970
      // microseconds is 24 whole frames, so a start at one second keeps frame 25.
      mtcFrameCount = static_cast<std::uint32_t>(FramesAt(sequence->ToMicroseconds(token, startPosition - 1), mtcRateCode) + 1);
      nextQuarterFrame = QuarterFramePosition(token);
    }
    quarterFrameIndex = 0;
    UpdateMtcTime();
  }
  if (clockOn) {
    clockQuarterStart = startPosition - startPosition % kTicksPerQuarter;
    // Rounds down to a clock, then steps on if that lies before the start. From 1000 the index is
    // 1 at tick 682, so clock 2 at 1365 is used; from 16000, clock 23 at 15701 wraps to clock 0 of
    // the next quarter, 16384.
    clockIndex = static_cast<std::uint32_t>((startPosition % kTicksPerQuarter) * kClocksPerQuarter / kTicksPerQuarter);
    nextClock = clockQuarterStart + clockIndex * kTicksPerQuarter / kClocksPerQuarter;
    if (nextClock < startPosition) {
      if (++clockIndex >= kClocksPerQuarter) {
        clockIndex = 0;
        clockQuarterStart += kTicksPerQuarter;
      }
      nextClock = clockQuarterStart + clockIndex * kTicksPerQuarter / kClocksPerQuarter;
    }
  }
  FindNextBeat(startPosition);
  if (IsRealTimeTopLevel() && sequence->IsLoopEnabled() && startPosition < sequence->GetLoopEnd()) insideLoop = true;
}

std::int64_t ArrangementPlayer::QuarterFramePosition(LockToken& token) const {
  const Sequence* sequence = ObjectSequence();
  const std::int64_t quarterFrames = std::int64_t(mtcFrameCount) * 4 + quarterFrameIndex;
  return sequence->FromMicroseconds(token, QuarterFramesToMicroseconds(quarterFrames, mtcRateCode));
}

void ArrangementPlayer::FindNextBeat(std::int64_t from) {
  const Sequence* sequence = ObjectSequence();
  if (sequence == nullptr) return;
  if (!sequence->IsTickBased()) {
    // Once a second, always on the downbeat.
    const std::int64_t rate = sequence->EffectiveSampleRate();
    // Rounds up to a whole second in samples: at 44100, position 44101 gives 88200, while 44100
    // stays.
    nextBeat = (from + rate - 1) / rate * rate;
    beatIndex = 0;
    return;
  }
  std::int64_t bar = 0, numerator = 4, beat = 16384;
  if (const auto* arrangement = dynamic_cast<const Arrangement*>(sequence))
    if (const SignatureEntry* entry = arrangement->FindSignatureSegment(from)) {
      bar = entry->start;
      numerator = entry->numerator != 0 ? entry->numerator : 4;
      // A whole note is 65536 ticks, so a denominator of 8 makes a beat of 8192; zero fields fall
      // back to 4/4.
      beat = entry->denominator != 0 ? 65536 / entry->denominator : 16384;
    }
  // Rounds up, so a position on a beat yields that beat. In 4/4 from 0, position 20000 gives 2
  // beats, tick 32768 and beatIndex 2.
  const std::int64_t beats = from <= bar ? 0 : (from - bar + beat - 1) / beat;
  nextBeat = bar + beats * beat;
  beatIndex = static_cast<std::uint32_t>(beats % numerator);
}

std::uint8_t ArrangementPlayer::QuarterFrameByte() const noexcept {
  const std::uint32_t n = quarterFrameIndex & 7;
  const std::uint8_t time = mtcTime[n / 2];
  // Even pieces carry the low nibble, odd ones the high nibble, with the piece number above it:
  // with 37 seconds (0x25), piece 2 is 0x25 and piece 3 is 0x32.
  const std::uint8_t nibble = (n & 1) == 0 ? time & 0x0F : time >> 4;
  return static_cast<std::uint8_t>(n << 4 | nibble);
}

void ArrangementPlayer::UpdateMtcTime() noexcept {
  const std::int64_t f = LabelFramesPerSecond(mtcRateCode);
  std::int64_t c = mtcFrameCount;
  if (mtcRateCode == kRate2997) {
    // Drop-frame labels: frames 0 and 1 of every minute but each tenth are
    // skipped.
    const std::int64_t rest = c % 17982;
    // Ten minutes hold 17982 real frames but 18000 labels, hence 18 more per block. Within a
    // block, frame 1799 is labelled 0:59:29 and frame 1800 becomes 1802, which is 1:00:02.
    c += c / 17982 * 18;
    if (rest >= 1800) c += (rest - 2) / 1798 * 2;
  }
  mtcTime[0] = static_cast<std::uint8_t>(c % f);
  mtcTime[1] = static_cast<std::uint8_t>(c % (60 * f) / f);
  mtcTime[2] = static_cast<std::uint8_t>(c % (3600 * f) / (60 * f));
  mtcTime[3] = static_cast<std::uint8_t>(c / (3600 * f) % 24 + mtcRateCode * 32);
}

void ArrangementPlayer::ScheduleNext(LockToken& token) {
  dueAction = DueAction::None;
  std::int64_t a = kNever;
  const auto consider = [&](std::int64_t position, DueAction action) {
    // The strict comparison lets the earlier call win a tie, so a note-off goes out before an
    // event at the same position.
    if (position < a) {
      a = position;
      dueAction = action;
    }
  };
  if (mtcOn) consider(nextQuarterFrame, DueAction::MtcQuarterFrame);
  if (clockOn) consider(nextClock, DueAction::MidiClock);
  if (const NoteOffRecord* record = pendingNoteOffs.First()) consider(record->noteOffPosition, DueAction::NoteOff);
  consider(nextBeat, DueAction::MetronomeBeat);
  if (eventCursor != nullptr) consider(eventCursor->position, DueAction::Event);
  if (const ChaseRecord* record = chaseList.First()) consider(record->position, DueAction::Chase);
  FinishSchedule(token, ChooseLoopOrEnd(token, a));
}

void ArrangementPlayer::PerformDueAction(LockToken& token, DueAction action) {
  switch (action) {
    case DueAction::MtcQuarterFrame:
      core->SendMtcQuarterFrame(token, *this, QuarterFrameByte());
      // Eight pieces describe one time and take two frames to send, so the count rises by 2 and
      // the time bytes change only between groups.
      if (++quarterFrameIndex > 7) {
        quarterFrameIndex = 0;
        mtcFrameCount += 2;
        UpdateMtcTime();
      }
      nextQuarterFrame = QuarterFramePosition(token);
      break;
    case DueAction::MidiClock:
      core->SendMidiClock(token, *this);
      if (++clockIndex >= kClocksPerQuarter) {
        clockIndex = 0;
        clockQuarterStart += kTicksPerQuarter;
      }
      nextClock = clockQuarterStart + clockIndex * kTicksPerQuarter / kClocksPerQuarter;
      break;
    case DueAction::MetronomeBeat: {
      if (NoteOffRecord* record = core->PlayMetronomeBeat(token, *this, beatIndex)) {
        // Must be set before FindNextBeat moves nextBeat on.
        record->noteOffPosition = nextBeat + kBeatNoteOffTicks;
        InsertNoteOff(record);
      }
      // Searching from one tick later avoids finding the same beat again, and looks up the
      // signature anew.
      FindNextBeat(nextBeat + 1);
      break;
    }
    default:
      TimedPlayer::PerformDueAction(token, action);
      break;
  }
}
