/*
 * Finds bus sends that have no return track in their arrangement and makes that track.
 * FindMissingBusReturn does the check, OfferBusReturnTrack asks the user with no lock held, and
 * CreateBusReturnTrack checks again and builds the track. A return track is made only if the
 * project already holds a mapping that returns the same bus index. The new track goes after the
 * existing returns, or else near the send.
 */
#include "editor/tracks/bus_return_tracks.h"

#include <memory>

#include "actions/compound_action.h"
#include "actions/tracks/new_track_actions.h"
#include "core/refs/object_ref.h"
#include "editor/tracks/parameter_tracks.h"
#include "editor/tracks/track_list_walk.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/devices/device_object_casts.h"
#include "model/tracks/track.h"

namespace {

// The track must have a device mapping, as there is no null check; callers test CanSendHere first.
std::int32_t BusIndexOf(const Track& track) { return AsDeviceMap(track.GetDeviceMap())->GetIndex(); }

bool ReturnsBus(const Track& track, std::int32_t index) {
  // The return test comes first because it also proves that the mapping exists before its index is
  // read.
  return IsBusReturn(track.GetDeviceMap()) && AsDeviceMap(track.GetDeviceMap())->GetIndex() == index;
}

bool HasReturnTrack(const Arrangement& arrangement, std::int32_t index) {
  for (const Track* t = arrangement.FirstListedTrack(); t != nullptr; t = arrangement.TrackAfter(t))
    if (ReturnsBus(*t, index)) return true;
  return false;
}

// The project's first mapping (pre-order) that returns the bus.
DatabaseObject* FindReturnMap(Arrangement& arrangement, std::int32_t index) {
  DatabaseObject* project = arrangement.GetProject();
  if (project == nullptr) return nullptr;
  for (DatabaseObject* o = project->FindFirst(ObjectType::DeviceMap); o != nullptr;
       o = DatabaseObject::FindNext(project, o))
    if (IsBusReturn(o) && static_cast<const DeviceMap*>(o)->GetIndex() == index) return o;
  return nullptr;
}

// Whether the track or one down its chain returns a bus.
bool InReturnChain(Track& track) {
  for (const Track* t = &track; t != nullptr; t = t->GetChainChild())
    if (IsBusReturn(t->GetDeviceMap())) return true;
  return false;
}

// Callers rely on this test before they use the track's arrangement and mapping without further
// checks. Sends in the master chain are turned down.
bool CanSendHere(const Track& track) {
  return track.GetArrangement() != nullptr && IsBusSend(track.GetDeviceMap()) && !track.Derived().masterChainMember;
}

struct ReturnTrackPlace {
  Track* before = nullptr;
  int level = 0;
  std::uint32_t tags = 0;
};

// Fills in where the return track goes and returns false when there is no fitting place. Existing
// return tracks set the place; without them the send's own surroundings do.
bool FindReturnTrackPlace(const Arrangement& arrangement, Track& send, ReturnTrackPlace& place) {
  Track* lastReturn = nullptr;
  std::uint32_t returnTags = 0;
  // The loop runs through the whole list on purpose: the last return track sets the place, while
  // the tags of all of them are gathered.
  for (Track* t = arrangement.FirstListedTrack(); t != nullptr; t = arrangement.TrackAfter(t))
    if (InReturnChain(*t)) {
      lastReturn = t;
      returnTags |= t->Properties().tags;
    }
  if (lastReturn != nullptr) {
    Track* owner = lastReturn;
    // A parameter track found last stands for its parent, so that the search for the chain top
    // starts from the owning track.
    if (owner->IsParameterTrack() && owner->GetParent() != nullptr) owner = owner->GetParent();
    Track* top = owner->ChainTop();
    // After the whole chain with its lanes, so that none of them changes owner.
    place.before = TrackAfterSubtree(arrangement, *top);
    place.level = top->GetLevel();
    // Keeps only the lowest tag bit that is set: 0b0110 gives 0b0010, and 0 stays 0.
    place.tags = returnTags & (~returnTags + 1);
  } else {
    // The climb from the send's chain top ends at the first track whose chain top is at level 0.
    // The new track goes one level below it.
    Track* anchor = send.ChainTop();
    while (anchor != nullptr && anchor->ChainTop()->GetLevel() != 0) anchor = anchor->GetParent();
    if (anchor == nullptr || anchor->GetArrangement() != &arrangement) return false;
    // The anchor's parameter tracks directly after it are stepped over, so that the new track does
    // not split them from it. A null result means that no track follows.
    Track* before = arrangement.TrackAfter(anchor);
    while (before != nullptr && before->IsParameterTrack()) before = arrangement.TrackAfter(before);
    place.before = before;
    place.level = anchor->GetLevel() + 1;
    // The first tag named "Busses" gives the bit: at index 3 the tags become 8. Without such a tag
    // they stay 0.
    for (int i = 0; i < arrangement.GetTagCount(); ++i)
      if (arrangement.GetTagDefinition(i).name == L"Busses") {
        place.tags = 1u << i;
        break;
      }
  }
  // A place at level 0 is refused, which can come from an existing return chain whose top is at
  // that level.
  return place.level >= 1;
}

}  // namespace

bool IsBusSend(const DatabaseObject* map) noexcept {
  const DeviceMap* m = AsDeviceMap(map);
  // An output layout makes a bus mapping a send and an input layout a return, so a mapping with
  // both counts as both.
  return m != nullptr && m->IsBus() && m->HasAudioChannels() && m->GetOutputLayout() != 0;
}

bool IsBusReturn(const DatabaseObject* map) noexcept {
  const DeviceMap* m = AsDeviceMap(map);
  return m != nullptr && m->IsBus() && m->HasAudioChannels() && m->GetInputLayout() != 0;
}

Track* FindMissingBusReturn(const Track& track) {
  if (!CanSendHere(track)) return nullptr;
  Arrangement& arrangement = *track.GetArrangement();
  const std::int32_t index = BusIndexOf(track);
  // Without a return mapping the answer is null as well, since a return track could not be made
  // anyway.
  if (HasReturnTrack(arrangement, index) || FindReturnMap(arrangement, index) == nullptr) return nullptr;
  // The result is the send itself, not a return track; it tells the caller which track to ask
  // about.
  return const_cast<Track*>(&track);
}

void OfferBusReturnTrack(ObjectRef& link, const BusReturnQuestion& ask) {
  std::wstring text;
  {
    // The text is built under the lock because it needs the mapping's name; the lock is gone
    // before the question waits for the user.
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    const auto* track = static_cast<const Track*>(link.Get());
    if (track == nullptr || !CanSendHere(*track)) return;
    text = L"There is currently no matching bus return track for '" + track->GetDeviceMap()->GetName() +
           L"'.\n\nDo you want to create the bus return track?";
  }
  const std::wstring caption = L"Create Bus Return Track";
  // A given question function replaces the built-in one, and any answer but yes ends here.
  const int answer = ask ? ask(caption, text) : AskBusReturnQuestion(caption, text);
  if (answer != kBusReturnYes) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  // The reference is resolved again, and CreateBusReturnTrack repeats the checks, since the
  // project may have changed while the question was open.
  if (auto* track = static_cast<Track*>(link.Get())) CreateBusReturnTrack(token, *track);
}

void CreateBusReturnTrack(LockToken& token, Track& track) {
  if (!CanSendHere(track)) return;
  Arrangement& arrangement = *track.GetArrangement();
  const std::int32_t index = BusIndexOf(track);
  if (HasReturnTrack(arrangement, index)) return;
  DatabaseObject* returnMap = FindReturnMap(arrangement, index);
  ReturnTrackPlace place;
  // All conditions are settled before the track is allocated, so giving up here leaves nothing
  // behind.
  if (returnMap == nullptr || !FindReturnTrackPlace(arrangement, track, place)) return;

  // The track gets its full set-up before it enters the arrangement through the action below.
  auto* made = new Track(token);
  made->SetUseDeviceName(token, true);
  made->SetLevel(token, place.level);
  made->SetFaderControls(token, true, true, 0, kMinLevel, 0);
  made->SetMeters(token, true, false);
  made->SetAutomaticSolo(token, true);
  made->SetHeight(token, arrangement.GetDefaultTrackHeight());
  made->SetTags(token, place.tags);
  made->SetDeviceMap(token, returnMap);

  CompoundAction* compound = PerformCompoundAction(arrangement, token);
  if (compound != nullptr) compound->SetName(L"New '" + returnMap->GetName() + L"' track");
  // The order matters: the second action works on the track that this one adds. Both join the
  // compound, so they form one step.
  CompoundAction::PerformAndAppendTo(compound, token, arrangement, MakeNewTrackAction(made, place.before));
  CompoundAction::PerformAndAppendTo(compound, token, arrangement,
                                     std::make_unique<NewEffectTrackAction>(token, arrangement, nullptr, made));
}
