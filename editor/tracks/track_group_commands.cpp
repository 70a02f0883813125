/*
 * Builds a group track from a range of sibling chains and moves the range into it.
 * MoveTracksToNewGroup works in two locked phases around the properties dialog: the first prepares
 * the group, the second resolves the references again and either performs the move or deletes the
 * group. ObjectRefs carry the tracks across the unlocked gap, in which the project may change.
 */
#include "editor/tracks/track_group_commands.h"

#include <algorithm>

#include "core/project_lock.h"
#include "actions/tracks/new_track_actions.h"
#include "core/refs/object_ref.h"
#include "editor/tracks/track_action_makers.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"

namespace {

constexpr int kMaxGroupLevel = 63;

// The group track for the sibling chains from `first` to `last`; none when
// `last` is no later sibling.
Track* PrepareGroupTrack(LockToken& token, Arrangement& arrangement, Track& first, Track& last) {
  // ChainTopsOf has made sure of a parent before this is dereferenced.
  Track* parent = first.GetParent();
  std::vector<std::wstring> names;
  bool gain = false;
  bool pan = false;
  std::uint32_t tags = 0;
  for (Track* sibling = &first;; sibling = parent->NextChild(sibling)) {
    // The siblings ran out before `last` was met, so it does not follow `first`; no group has been
    // created yet.
    if (sibling == nullptr) return nullptr;
    // One track with gain or pan enabled anywhere in the chains switches it on for the group,
    // while names and tags come from the chain ends.
    for (Track* t = sibling; t != nullptr; t = t->GetChainChild()) {
      gain = gain || t->Properties().gainEnabled;
      pan = pan || t->Properties().panEnabled;
    }
    Track* end = sibling->ChainEnd();
    names.push_back(end->GetDisplayName());
    tags |= end->Properties().tags;
    if (sibling == &last) break;
  }
  auto* group = new Track(token);
  group->SetName(token, CommonGroupName(names));
  group->SetGroupTrack(token, true);
  // One below the parent: a parent at level 2 gives 3, and one at 63 still gives 63.
  group->SetLevel(token, std::clamp(parent->GetLevel() + 1, 0, kMaxGroupLevel));
  group->SetFaderControls(token, gain, pan, 0, kMinLevel, 0);
  group->SetMeters(token, gain, false);
  group->SetHeight(token, arrangement.GetDefaultTrackHeight());
  group->SetTags(token, tags);
  return group;
}

struct GroupRange {
  Track* first = nullptr;
  Track* last = nullptr;
};

GroupRange ChainTopsOf(ObjectRef& first, ObjectRef& last) {
  auto* a = static_cast<Track*>(first.Get());
  auto* b = static_cast<Track*>(last.Get());
  if (a == nullptr || b == nullptr) return {};
  a = a->ChainTop();
  b = b->ChainTop();
  if (a->GetArrangement() == nullptr || a->GetArrangement() != b->GetArrangement() || a->GetParent() == nullptr ||
      a->GetParent() != b->GetParent())
    return {};
  return {a, b};
}

}  // namespace

// Shortens the first name against each name in turn: "Strings 1" and "Strings 2" leave "Strings ",
// then "Strings"; "Bass" and "Drums" leave nothing and give "Group".
std::wstring CommonGroupName(const std::vector<std::wstring>& names) {
  std::wstring prefix = names.empty() ? std::wstring() : names.front();
  for (const std::wstring& name : names) {
    std::size_t n = 0;
    while (n < prefix.size() && n < name.size() && prefix[n] == name[n]) ++n;
    prefix.resize(n);
  }
  while (!prefix.empty() && prefix.back() == L' ') prefix.pop_back();
  return prefix.empty() ? std::wstring(L"Group") : prefix;
}

bool MoveTracksToNewGroup(ObjectRef& first, ObjectRef& last, const TrackPropertiesDialogRunner& run) {
  const TrackPropertiesDialogRunner& runner = run ? run : TheTrackWindowHooks().runPropertiesDialog;
  if (!runner) return false;
  ObjectRef group;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    const GroupRange range = ChainTopsOf(first, last);
    if (range.first == nullptr) return false;
    group.SetTarget(token, PrepareGroupTrack(token, *range.first->GetArrangement(), *range.first, *range.last));
    if (group.Get() == nullptr) return false;
  }
  const int result = runner(TrackPropertiesDialogKind::kTrack, group, -1);
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* made = static_cast<Track*>(group.Get());
  // Resolved anew, since the tracks may have been deleted or moved while the lock was free.
  const GroupRange range = ChainTopsOf(first, last);
  group.Reset();
  if (made == nullptr) return false;
  if (result != 1 || range.first == nullptr) {
    // The group has not been moved into the arrangement yet, so cancelling just deletes it.
    made->DeleteSelf(token);
    return false;
  }
  Arrangement* arrangement = range.first->GetArrangement();
  if (!arrangement->PerformAction(token, MakeMoveToNewGroupAction(token, *made, *range.first, *range.last)))
    return false;
  arrangement->SetFocusTrack(token, made);
  return true;
}
