#include "actions/events/scale_events_action.h"

#include "actions/events/event_action_support.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

TransferTable BuildTransferTable(std::span<const TransferPoint> curve) {
  TransferTable table{};
  if (curve.empty()) return table;
  std::size_t segment = 0;  // curve[segment] .. curve[segment + 1]
  auto last = [&] { return curve.size() == 1 ? curve[0] : curve[segment + 1]; };
  for (int x = 0; x < 1000; ++x) {
    while (segment + 2 < curve.size() && x >= curve[segment + 1].x) ++segment;
    if (curve.size() == 1) {
      table[x] = static_cast<std::int16_t>(curve[0].y);
      continue;
    }
    const TransferPoint a = curve[segment];
    const TransferPoint b = curve[segment + 1];
    const int dx = b.x - a.x;
    // Two breakpoints at one x make a step: the line between them has no run.
    const int y = dx == 0 ? b.y : a.y + (x - a.x) * (b.y - a.y) / dx;
    table[x] = static_cast<std::int16_t>(y);
  }
  table[1000] = static_cast<std::int16_t>(last().y);
  return table;
}

std::uint32_t ScalePointValue(const TransferTable& table, std::uint32_t value) {
  std::uint64_t index = static_cast<std::uint64_t>(value) * 1001 / 2147483649ull;
  if (index > 1000) index = 1000;
  const auto out = static_cast<std::uint64_t>(table[index] < 0 ? 0 : table[index]);
  return static_cast<std::uint32_t>(out * 2147483648ull / 1000);
}

std::uint8_t ScaleVelocity(const TransferTable& table, std::uint8_t velocity) {
  std::uint64_t index = static_cast<std::uint64_t>(velocity) * 1000 / 127;
  if (index > 1000) index = 1000;
  const auto out = static_cast<std::uint64_t>(table[index] < 0 ? 0 : table[index]) * 128 / 1001;
  return static_cast<std::uint8_t>(out < 1 ? 1 : (out > 127 ? 127 : out));
}

ScaleEventsAction::ScaleEventsAction(LockToken&, Sequence& owner, std::span<const TransferPoint> curve)
    : table_(BuildTransferTable(curve)) {
  SetName(GetText(text_id::edit_ScaleEvents));
  for (Event* e : CollectSelectedEvents(owner)) {
    if (e->IsNote()) entries_.push_back({e, static_cast<NoteEvent*>(e)->velocity});
    else if (e->Kind() == EventKind::Point)
      entries_.push_back({e, static_cast<std::int32_t>(static_cast<PointEvent*>(e)->value)});
  }
}

bool ScaleEventsAction::DoRedo(LockToken& token, Sequence& owner) {
  EventEditScope scope(token, owner);
  scope.Begin();
  for (const Entry& entry : entries_) {
    if (entry.event->IsNote()) {
      if ((mode_ & scale_mode::kVelocities) == 0) continue;
      auto* note = static_cast<NoteEvent*>(entry.event);
      note->velocity = ScaleVelocity(table_, static_cast<std::uint8_t>(entry.value));
    } else {
      if ((mode_ & scale_mode::kPointValues) == 0) continue;
      auto* point = static_cast<PointEvent*>(entry.event);
      point->value = ScalePointValue(table_, static_cast<std::uint32_t>(entry.value));
    }
    scope.EventChanged(entry.event);
  }
  scope.Commit();
  return true;
}

bool ScaleEventsAction::DoUndo(LockToken& token, Sequence& owner) {
  EventEditScope scope(token, owner);
  scope.Begin();
  for (const Entry& entry : entries_) {
    if (entry.event->IsNote()) static_cast<NoteEvent*>(entry.event)->velocity = static_cast<std::uint8_t>(entry.value);
    else static_cast<PointEvent*>(entry.event)->value = static_cast<std::uint32_t>(entry.value);
    scope.EventChanged(entry.event);
  }
  scope.Commit();
  return true;
}
