/*
 * Switches an arrangement between its old and new tag definitions and track tag masks. Callers
 * load both states through SetDefinitions and AddTrack before the first redo; redo and undo then
 * run the same Apply with a different choice of values.
 */
#include "actions/properties/edit_track_tags_action.h"

EditTrackTagsAction::EditTrackTagsAction() { SetName(L"Edit track tags"); }

void EditTrackTagsAction::SetDefinitions(int oldCount, const std::array<TagDefinition, kMaxTags>& oldDefinitions,
                                         int newCount, const std::array<TagDefinition, kMaxTags>& newDefinitions) {
  oldCount_ = oldCount;
  newCount_ = newCount;
  oldDefinitions_ = oldDefinitions;
  newDefinitions_ = newDefinitions;
}

void EditTrackTagsAction::AddTrack(Track* track, std::uint32_t newMask) {
  tracks_.push_back(track);
  // The old mask is read from the track at this moment, so a track must be added before its tags
  // change. The three lists share one index per track.
  oldMasks_.push_back(track->Properties().tags);
  newMasks_.push_back(newMask);
}

bool EditTrackTagsAction::DoRedo(LockToken& token, Sequence& owner) {
  Apply(token, owner, true);
  return true;
}

bool EditTrackTagsAction::DoUndo(LockToken& token, Sequence& owner) {
  Apply(token, owner, false);
  return true;
}

void EditTrackTagsAction::Apply(LockToken& token, Sequence& owner, bool newValues) {
  if (owner.GetType() != ObjectType::Arrangement) return;
  auto& arrangement = static_cast<Arrangement&>(owner);
  // Rebuilds stay suspended while count, definitions and masks are written, so a single rebuild at
  // the end sees the finished state.
  arrangement.SetRebuildsSuspended(true);
  const int count = newValues ? newCount_ : oldCount_;
  // A negative count skips the definitions and leaves only the masks to be written; 0 is a real
  // count and removes all tags. Larger counts are cut to kMaxTags, the size of the definition
  // arrays.
  if (count >= 0) {
    const int used = count > kMaxTags ? kMaxTags : count;
    arrangement.SetTagCount(token, used);
    const auto& definitions = newValues ? newDefinitions_ : oldDefinitions_;
    for (int i = 0; i < used; ++i) arrangement.SetTagDefinition(token, i, definitions[i]);
  }
  const auto& masks = newValues ? newMasks_ : oldMasks_;
  for (std::size_t i = 0; i < tracks_.size(); ++i) tracks_[i]->SetTags(token, masks[i]);
  arrangement.SetRebuildsSuspended(false);
  arrangement.RebuildTrackStructure(token);
}
