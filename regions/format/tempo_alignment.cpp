/*
 * Works out a tempo that brings a grid line to the cursor's place in real time, and applies it.
 * AlignTempoToGrid takes the event, line and tempo from PlanTempoAlignment, which gets the value
 * from AlignedTempoValue and returns an empty plan when nothing would change. The tempo edit comes
 * first, then the play position moves; with stretching, the played sequences follow and the
 * arrangement itself comes last. The steps are gathered in one compound action.
 */
#include "regions/format/tempo_alignment.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "actions/compound_action.h"
#include "actions/linked_undo_action.h"
#include "actions/properties/event_property_actions.h"
#include "actions/segments/stretch_segment_action.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "model/timeline/grid.h"
#include "model/timeline/position_conversion.h"

namespace {

constexpr double kTempoUnit = 10000.0;  // a tempo value per beat per minute

// A length stretched by the tempo ratio, truncated toward zero.
std::int64_t Stretched(std::int64_t length, std::uint32_t newTempo, std::uint32_t oldTempo) {
  // Going from 120 to 150 beats per minute turns 960 ticks into 960 * 150 / 120 = 1200. oldTempo
  // must not be 0, which holds because the plan passes over events without a tempo.
  return static_cast<std::int64_t>(static_cast<double>(length) * (newTempo / kTempoUnit) / (oldTempo / kTempoUnit));
}

// The end of the stretched span: the next tempo change at or after the
// cursor, else the arrangement's end.
std::int64_t NextTempoChange(const Sequence& object, std::int64_t cursor) {
  // Takes the first match as the nearest, so it relies on events being in position order. Tempo
  // events with the value 0 do not end the span.
  for (const Event* e = object.FirstEvent(); e != nullptr; e = object.NextEvent(e))
    if (e->position >= cursor && e->IsTempo() && static_cast<const TempoEvent*>(e)->tempo != 0) return e->position;
  return object.GetEndPosition();
}

// Each sequence played in [from, to) once, with the event that plays it
// first.
std::vector<SourceEvent*> PlayedSequences(Sequence& object, std::int64_t from, std::int64_t to) {
  std::vector<SourceEvent*> players;
  for (Event* e = object.FirstEvent(); e != nullptr && e->position < to; e = object.NextEvent(e)) {
    // An event that began before the span but reaches into it counts; one that ends exactly at its
    // start does not.
    if (!e->IsSeq() || e->End() <= from) continue;
    auto* player = static_cast<SourceEvent*>(e);
    if (dynamic_cast<Sequence*>(player->source.Get()) == nullptr) continue;
    bool known = false;
    // Events can share one source. Listing it twice would stretch the same sequence twice.
    for (const SourceEvent* p : players) known = known || p->source.Get() == player->source.Get();
    if (!known) players.push_back(player);
  }
  return players;
}

}  // namespace

std::uint32_t AlignedTempoValue(std::int64_t eventPosition, std::uint32_t tempo, std::int64_t cursor,
                                std::int64_t gridLine) {
  if (tempo == 0 || gridLine <= eventPosition || cursor <= eventPosition) return 0;
  // With the event at 0, a tempo of 1200000, the cursor at 1000 and the line at 960, this gives
  // 960 * 120 / 1000 * 10000 = 1152000, or 115.2 beats per minute. A line before the cursor slows
  // the tempo, a later one raises it.
  const double value = static_cast<double>(gridLine - eventPosition) * (tempo / kTempoUnit) /
                       static_cast<double>(cursor - eventPosition) * kTempoUnit;
  const double rounded = std::round(value);
  // The range is checked before the cast, because converting an out-of-range double to an integer
  // is undefined. The negated comparison would also turn away a NaN.
  if (!(rounded >= 1.0) || rounded > std::numeric_limits<std::uint32_t>::max()) return 0;
  return static_cast<std::uint32_t>(rounded);
}

TempoAlignment PlanTempoAlignment(const Sequence& object, std::int64_t cursor, int gridCode) {
  const TempoEvent* before = nullptr;
  // Later matches overwrite earlier ones, so the last tempo before the cursor remains. A tempo
  // event exactly at the cursor is not considered.
  for (const Event* e = object.FirstEvent(); e != nullptr && e->position < cursor; e = object.NextEvent(e))
    if (e->IsTempo() && static_cast<const TempoEvent*>(e)->tempo != 0) before = static_cast<const TempoEvent*>(e);
  if (before == nullptr) return {};
  const std::int64_t line = SnapToGrid(&object, cursor, gridCode);
  if (line == cursor) return {};
  const std::uint32_t tempo = AlignedTempoValue(before->position, before->tempo, cursor, line);
  // For a small shift, rounding can give back the old tempo, which leaves nothing to do.
  if (tempo == 0 || tempo == before->tempo) return {};
  // The object's own event: the plan is for changing it.
  return {const_cast<TempoEvent*>(before), line, tempo};
}

bool AlignTempoToGrid(LockToken& token, Arrangement& arrangement, std::int64_t cursor, int gridCode, bool stretch,
                      std::wstring_view undoName) {
  if (!arrangement.IsTickBased()) return false;
  const TempoAlignment plan = PlanTempoAlignment(arrangement, cursor, gridCode);
  if (plan.event == nullptr) return false;
  TempoEvent& event = *plan.event;
  // Read before the edit, because the stretch ratio needs the tempo the event had until then.
  const std::uint32_t oldTempo = event.tempo;
  const std::int64_t from = event.position;
  const std::int64_t to = NextTempoChange(arrangement, cursor);
  CompoundAction* compound = PerformCompoundAction(arrangement, token);
  if (compound != nullptr) compound->SetName(std::wstring(undoName));
  const std::wstring scale = event.text != nullptr ? event.text : L"";
  // The edit takes the event's other values too, so they are passed on unchanged beside the new
  // tempo.
  if (!CompoundAction::PerformAndAppendTo(
          compound, token, arrangement,
          std::make_unique<EditTempoAction>(&event, event.numerator, static_cast<std::uint8_t>(event.Denominator()),
                                            plan.tempo, event.scaleRoot, event.scaleNotes, scale)))
    return false;
  // exchange returns the previous position, so the signal goes out only when the cursor really
  // moved.
  if (arrangement.playPosition.exchange(plan.gridLine) != plan.gridLine) arrangement.PlayPositionChanged.Emit();
  if (!stretch || to <= from) return true;
  // The sources come before the arrangement's own stretch, because their spans are mapped through
  // the players' places, which that stretch changes.
  for (SourceEvent* player : PlayedSequences(arrangement, from, to)) {
    auto* played = dynamic_cast<Sequence*>(player->source.Get());
    if (played == nullptr) continue;
    const std::int64_t start = SourcePositionOfEvent(token, arrangement, from, *player);
    const std::int64_t end = SourcePositionOfEvent(token, arrangement, to, *player);
    if (end <= start) continue;
    auto step = std::make_unique<StretchSegmentAction>(token, *played, start, end - start,
                                                       Stretched(end - start, plan.tempo, oldTempo));
    // The stretch is performed on the played sequence itself, and the arrangement's compound gets
    // a linked action for it. When it fails there is nothing to link.
    if (!played->PerformAction(token, std::move(step))) continue;
    CompoundAction::PerformAndAppendTo(compound, token, arrangement, std::make_unique<LinkedUndoAction>(*played));
  }
  CompoundAction::PerformAndAppendTo(
      compound, token, arrangement,
      std::make_unique<StretchSegmentAction>(token, arrangement, from, to - from, Stretched(to - from, plan.tempo, oldTempo)));
  return true;
}
