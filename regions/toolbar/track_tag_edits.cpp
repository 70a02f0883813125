/*
 * Changes the tag filters, the tags of tracks and the play states of tagged tracks in an
 * arrangement. The callers hold the lock and pass its token, and an index outside the usable tags
 * changes nothing. Filters are set directly on the arrangement, whereas the other edits run as
 * actions named after the tag. Track tags are bit masks, so each edit touches a single bit and
 * keeps the rest.
 */
#include "regions/toolbar/track_tag_edits.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>

#include "actions/compound_action.h"
#include "actions/properties/edit_track_tags_action.h"
#include "actions/tracks/play_state_actions.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/tracks/track.h"

namespace {

bool InRange(const Arrangement& arrangement, int index) noexcept {
  return index >= 0 && index < UsableTagCount(arrangement);
}

// Defined for 0 to 31 only; the callers test InRange before they shift.
std::uint32_t Bit(int index) noexcept { return 1u << static_cast<unsigned>(index); }

bool HasState(const Track& track, TaggedTrackState state) noexcept {
  const TrackProperties& p = track.Properties();
  switch (state) {
    case TaggedTrackState::kSolo: return p.solo;
    case TaggedTrackState::kMute: return p.mute;
    default: return p.recordArm;
  }
}

int CountWithState(const TagCounters& counters, TaggedTrackState state) noexcept {
  switch (state) {
    case TaggedTrackState::kSolo: return counters.soloed;
    case TaggedTrackState::kMute: return counters.muted;
    default: return counters.armed;
  }
}

// Each text has one {} that takes the tag's name.
struct StateNames {
  const wchar_t* reset;
  const wchar_t* set;
};

StateNames NamesOf(TaggedTrackState state) noexcept {
  switch (state) {
    case TaggedTrackState::kSolo: return {L"Reset solo on all tracks with '{}' tag", L"Solo all tracks with '{}' tag"};
    case TaggedTrackState::kMute: return {L"Reset mute on all tracks with '{}' tag", L"Mute all tracks with '{}' tag"};
    default: return {L"Reset record arm on all tracks with '{}' tag", L"Record arm all tracks with '{}' tag"};
  }
}

// One action per track, with false as the last argument, where the toolbar's reset buttons pass
// true.
std::unique_ptr<EditAction> ToggleOf(LockToken& token, Track& track, TaggedTrackState state) {
  switch (state) {
    case TaggedTrackState::kSolo: return std::make_unique<ToggleTrackSoloAction>(token, &track, false);
    case TaggedTrackState::kMute: return std::make_unique<ToggleTrackMuteAction>(token, &track, false);
    default: return std::make_unique<ToggleTrackRecordArmAction>(token, &track, false);
  }
}

// Whether the event lies at the cursor (an event without a length exactly
// there, one with a length over it) or in [start, end).
bool AtCursor(const Event& event, std::int64_t cursor) noexcept {
  // The end is exclusive: an event at 100 with length 50 covers a cursor at 149 but not at 150.
  return event.IsRanged() ? cursor >= event.position && cursor < event.position + event.length
                          : event.position == cursor;
}

// Tests only the loop's start, as the caller stops at events that begin at or after its end. For a
// start of 200, an event at 150 counts with length 60 but not with length 50.
bool InLoop(const Event& event, std::int64_t start) noexcept {
  return event.IsRanged() ? start < event.position + event.length : event.position >= start;
}

constexpr const wchar_t* kCursorName = L"Assign '{}' tag with tracks that have events at the edit cursor position";
constexpr const wchar_t* kLoopRangeName = L"Assign '{}' tag with tracks that have events in the loop range";

}  // namespace

// A negative count becomes 0, and tags beyond kMaxTags are ignored.
int UsableTagCount(const Arrangement& arrangement) noexcept {
  return std::clamp(arrangement.GetTagCount(), 0, kMaxTags);
}

// Climbs until the parent is missing or is the master track. The master itself is no owner and
// gives null.
Track* FocusOwner(const Arrangement& arrangement) noexcept {
  Track* track = arrangement.GetFocusTrack();
  const Track* master = &arrangement.MasterTrack();
  while (track != nullptr && track->GetParent() != nullptr && track->GetParent() != master)
    track = track->GetParent();
  return track == master ? nullptr : track;
}

// A click on an active tag, or a toggle, changes that tag alone. Otherwise the rest of its group
// is switched off: if tags 0 and 2 of four open groups, activating 3 clears 2, and activating 0
// clears 1.
void ActivateTag(LockToken& token, Arrangement& arrangement, int index, bool toggle) {
  if (!InRange(arrangement, index)) return;
  const bool active = arrangement.GetTagDefinition(index).filter;
  if (active || toggle) {
    arrangement.SetTagFilter(token, index, !active);
    return;
  }
  arrangement.SetTagFilter(token, index, true);
  if (!arrangement.GetTagDefinition(index).exclusiveGroup)
    for (int k = index - 1; k >= 0; --k) {
      // Cleared before the test, because the tag that opens the group is a member of it; the
      // forward loop instead stops short of the next opener.
      arrangement.SetTagFilter(token, k, false);
      if (arrangement.GetTagDefinition(k).exclusiveGroup) break;
    }
  const int count = UsableTagCount(arrangement);
  for (int k = index + 1; k < count && !arrangement.GetTagDefinition(k).exclusiveGroup; ++k)
    arrangement.SetTagFilter(token, k, false);
}

bool FlipFocusOwnerTag(LockToken& token, Arrangement& arrangement, int index) {
  Track* owner = FocusOwner(arrangement);
  if (owner == nullptr || !InRange(arrangement, index)) return false;
  auto action = std::make_unique<EditTrackTagsAction>();
  action->SetName(
      fmt::format(L"Assign '{}' tag to '{}'", arrangement.GetTagDefinition(index).name, owner->GetDisplayName()));
  // The exclusive or flips one bit: tag 1 turns a mask of 5 into 7, and 7 back into 5.
  action->AddTrack(owner, owner->Properties().tags ^ Bit(index));
  return arrangement.PerformAction(token, std::move(action));
}

bool SwitchTaggedTracks(LockToken& token, Arrangement& arrangement, int index, TaggedTrackState state) {
  if (!InRange(arrangement, index)) return false;
  const TagCounters& counters = arrangement.Structure().tags[static_cast<std::size_t>(index)];
  if (counters.tracks == 0) return false;
  // Decides the direction once, before any toggle. With 2 of 3 tracks muted it is false, and the
  // loop toggles the one unmuted track; with 3 of 3 it is true and all three are unmuted.
  const bool all = CountWithState(counters, state) == counters.tracks;
  CompoundAction* compound = PerformCompoundAction(arrangement, token);
  const StateNames names = NamesOf(state);
  const std::wstring& tag = arrangement.GetTagDefinition(index).name;
  if (compound != nullptr)
    compound->SetName(fmt::format(fmt::runtime(all ? names.reset : names.set), tag));
  // The structure is rebuilt once after the loop instead of during the toggles.
  arrangement.SetRebuildsSuspended(true);
  for (Track* t = arrangement.FirstTrack(); t != nullptr; t = arrangement.NextTrack(t))
    if ((t->Properties().tags & Bit(index)) != 0 && HasState(*t, state) == all)
      CompoundAction::PerformAndAppendTo(compound, token, arrangement, ToggleOf(token, *t, state));
  arrangement.SetRebuildsSuspended(false);
  arrangement.RebuildTrackStructure(token);
  return true;
}

bool AssignTagByEvents(LockToken& token, Arrangement& arrangement, int index, bool loopRange) {
  if (!InRange(arrangement, index)) return false;
  std::unordered_set<const TrackEventList*> found;
  // Read once, so that all events are compared with the same position.
  const std::int64_t cursor = arrangement.playPosition.load();
  const std::int64_t loopStart = arrangement.GetLoopStart(), loopEnd = arrangement.GetLoopEnd();
  for (const Event* e = arrangement.FirstEvent(); e != nullptr; e = arrangement.NextEvent(e)) {
    // Ending the walk here relies on events being ordered by position: later ones can't cover the
    // cursor or begin inside the loop.
    if (loopRange ? e->position >= loopEnd : e->position > cursor) break;
    if (!e->HasTrack() || e->GetTrack() == nullptr) continue;
    if (loopRange ? InLoop(*e, loopStart) : AtCursor(*e, cursor)) found.insert(e->GetTrack());
  }
  const std::wstring& tag = arrangement.GetTagDefinition(index).name;
  auto action = std::make_unique<EditTrackTagsAction>();
  action->SetName(fmt::format(fmt::runtime(loopRange ? kLoopRangeName : kCursorName), tag));
  // Makes the tag match the found tracks exactly, so it is also taken from tracks without such
  // events. Only tracks whose mask changes enter the action.
  for (Track* t = arrangement.FirstTrack(); t != nullptr; t = arrangement.NextTrack(t)) {
    const std::uint32_t mask = t->Properties().tags;
    const bool has = (mask & Bit(index)) != 0;
    const bool wanted = found.count(t) != 0;
    if (wanted && !has) action->AddTrack(t, mask | Bit(index));
    if (!wanted && has) action->AddTrack(t, mask & ~Bit(index));
  }
  return arrangement.PerformAction(token, std::move(action));
}
