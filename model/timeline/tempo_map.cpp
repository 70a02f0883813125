/*
 * Turns the Tempo events of an object into three sorted segment lists and answers lookups and time
 * conversions from them. Rebuild runs through the events once with one open segment per list,
 * which is written only when a later change closes it or the events run out. The lookups are
 * binary searches, so they rely on start and startTime ascending.
 */
#include "model/timeline/tempo_map.h"

#include <algorithm>
#include <cstdint>

#include "core/change_stamp.h"
#include "core/saturating_math.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"

namespace {

template <class Entry, class Key>
const Entry* LastAtOrBefore(const std::vector<Entry>& list, std::int64_t value, Key key) noexcept {
  // upper_bound gives the first entry past the value, so the match is the one before it. With
  // starts 0 and 65536, the value 65536 finds the second entry, 65535 the first and -1 none.
  auto it = std::upper_bound(list.begin(), list.end(), value,
                             [key](std::int64_t v, const Entry& e) { return v < e.*key; });
  return it == list.begin() ? nullptr : &*(it - 1);
}

// Writes entries in order over a list's existing ones, noting whether the
// list ends up different.
template <class Entry>
class ListWriter {
 public:
  explicit ListWriter(std::vector<Entry>& list) : list_(list) {}
  void Write(const Entry& entry) {
    if (next_ < list_.size()) {
      if (!(list_[next_] == entry)) {
        list_[next_] = entry;
        changed_ = true;
      }
    } else {
      list_.push_back(entry);
      changed_ = true;
    }
    ++next_;
  }
  bool Finish() {
    // Fewer entries than last time: the leftover tail is cut off, and that alone counts as a
    // change.
    if (next_ < list_.size()) {
      list_.resize(next_);
      changed_ = true;
    }
    return changed_;
  }

 private:
  std::vector<Entry>& list_;
  std::size_t next_ = 0;
  bool changed_ = false;
};

// A tempo's ticks per microsecond, never 0 or negative.
double SafeTicksPerMicrosecond(double value) noexcept {
  return value > 0.0 ? value : kDefaultTicksPerMicrosecond;
}

}  // namespace

const SignatureEntry* TempoMap::FindSignature(std::int64_t position) const noexcept {
  return LastAtOrBefore(signatures_, position, &SignatureEntry::start);
}

const TempoEntry* TempoMap::FindTempo(std::int64_t position) const noexcept {
  return LastAtOrBefore(tempos_, position, &TempoEntry::start);
}

const TempoEntry* TempoMap::FindTempoAtTime(std::int64_t microseconds) const noexcept {
  return LastAtOrBefore(tempos_, microseconds, &TempoEntry::startTime);
}

std::int64_t TempoMap::ToMicroseconds(std::int64_t position) const noexcept {
  const TempoEntry* e = FindTempo(position);
  if (e == nullptr) return SaturatingInt64(static_cast<double>(position) / kDefaultTicksPerMicrosecond);
  // Time up to the segment's start plus the time spent inside it. At the default 0.032768 ticks
  // per microsecond, 16384 ticks past the start add 500000 microseconds.
  return AddSaturated(e->startTime, SaturatingInt64(static_cast<double>(SubtractSaturated(position, e->start)) /
                                             SafeTicksPerMicrosecond(e->ticksPerMicrosecond)));
}

std::int64_t TempoMap::FromMicroseconds(std::int64_t microseconds) const noexcept {
  const TempoEntry* e = FindTempoAtTime(microseconds);
  if (e == nullptr) return SaturatingInt64(static_cast<double>(microseconds) * kDefaultTicksPerMicrosecond);
  return AddSaturated(e->start, SaturatingInt64(static_cast<double>(SubtractSaturated(microseconds, e->startTime)) * e->ticksPerMicrosecond));
}

TempoMap::Changes TempoMap::Rebuild(const Sequence& object) {
  SignatureEntry signature;  // running state: 4/4 from 0
  TempoEntry tempo;
  ScaleEntry scale;
  ListWriter<SignatureEntry> signatureList(signatures_);
  ListWriter<TempoEntry> tempoList(tempos_);
  ListWriter<ScaleEntry> scaleList(scales_);

  for (Event* e = object.FirstEvent(); e != nullptr; e = object.NextEvent(e)) {
    if (!e->IsTempo()) continue;
    const auto& t = *static_cast<const TempoEvent*>(e);
    const std::int64_t p = t.position;
    if (t.numerator != 0) {
      // Takes effect at the first bar line of the running signature at or
      // after the event.
      const std::int64_t barLength = signature.barLength;
      // Rounds up to whole bars. In 4/4 from 0, an event at 70000 gives 2 bars, so the new
      // signature starts at 131072 with bar index 2; an event at exactly 65536 gives 1. An event
      // at or before the running start gives 0 and overwrites the open segment, so of several
      // changes within one bar the last one wins.
      const std::int64_t bars = p > signature.start ? (p - signature.start + barLength - 1) / barLength : 0;
      if (bars > 0) {
        signatureList.Write(signature);
        signature.start += bars * barLength;
        // bar numbers are held at the largest int for positions far out
        signature.barIndex = static_cast<std::int32_t>(std::min<std::int64_t>(signature.barIndex + bars, INT32_MAX));
      }
      signature.numerator = t.numerator;
      signature.denominator = static_cast<std::uint8_t>(t.Denominator());  // exponent clamped to 7
      // 3/4 gives 3 * 16384 = 49152 ticks. The denominator is a power of two up to 128, so the
      // division leaves no remainder.
      signature.barLength = static_cast<std::uint32_t>(t.numerator) * (65536u / signature.denominator);
    }
    if (t.tempo != 0) {
      // A second tempo at the same position replaces the first instead of leaving a segment of no
      // length.
      if (p != tempo.start) {
        tempoList.Write(tempo);
        // Must come before the start and the rate are replaced, because the elapsed time is
        // measured with the old values of both.
        tempo.startTime =
            AddSaturated(tempo.startTime, SaturatingInt64(static_cast<double>(p - tempo.start) / tempo.ticksPerMicrosecond));
        tempo.start = p;
      }
      tempo.tempo = t.tempo / 10000.0;
      tempo.ticksPerMicrosecond = TicksPerMicrosecondOf(tempo.tempo);
    }
    const auto scaleWord = static_cast<std::uint16_t>(t.scaleNotes);
    // The word 0xFFFF leaves the running scale as it is; 0 counts as a scale of its own.
    if (scaleWord != 0xFFFF) {
      if (p != scale.start) {
        scaleList.Write(scale);
        scale.start = p;
      }
      scale.root = t.scaleRoot;
      scale.scale = scaleWord;
    }
  }
  // The last segment of each list is still open here. Without these writes it would be lost, and
  // an object with no Tempo events would get empty lists.
  signatureList.Write(signature);
  tempoList.Write(tempo);
  scaleList.Write(scale);

  Changes changes;
  changes.signatures = signatureList.Finish();
  changes.tempos = tempoList.Finish();
  changes.scales = scaleList.Finish();
  if (changes.Any()) counter_ = NextChangeStamp(counter_);
  return changes;
}

// Does not move the counter. Until the next Rebuild the lookups find no entry and the conversions
// use the default tempo.
void TempoMap::Clear() noexcept {
  signatures_.clear();
  tempos_.clear();
  scales_.clear();
}
