/*
 * Rearranges tracks by changing their order and levels, with the positions needed for undo
 * recorded in the constructors. Two of the actions also save absolute levels at each redo, so
 * their undo depends on the redo before it. The third leaves the order alone and shifts a fixed
 * range of tracks by a level difference, which undo negates.
 */
#include "actions/tracks/move_track_actions.h"

#include <algorithm>

#include "actions/tracks/track_action_support.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/arrangement/arrangement.h"

// --- Move track ----------------------------------------------------------------

MoveTrackAction::MoveTrackAction(Track* track, Track* before, int levelChange, bool withChildren)
    : newBefore_(before), levelChange_(levelChange) {
  block_.push_back(track);
  if (const Arrangement* arrangement = track->GetArrangement()) {
    if (UsesSubtree(*track, withChildren)) {
      const std::vector<Track*> subtree = FollowingDescendants(*arrangement, *track);
      block_.insert(block_.end(), subtree.begin(), subtree.end());
    }
    // Taken after the whole block, so it is never a block member and stays valid as undo's
    // insertion point.
    oldBefore_ = arrangement->TrackAfter(block_.back());
  }
  // A block cannot be put before one of its own tracks. Making both insertion points equal is what
  // tells Move to skip the repositioning.
  if (std::find(block_.begin(), block_.end(), newBefore_) != block_.end()) newBefore_ = oldBefore_;
  SetName(GetText(block_.size() == 1 ? text_id::edit_MoveTrack : text_id::edit_MoveTrackGroup));
}

void MoveTrackAction::Move(LockToken& token, Arrangement& arrangement, Track* before, const std::vector<int>& levels) {
  StructureBatch batch(token, arrangement);
  // Compares the two stored points, not the argument, so redo and undo agree on whether the block
  // moves.
  const bool moves = newBefore_ != oldBefore_;
  for (std::size_t i = 0; i < block_.size(); ++i) {
    // Moving the tracks in order before one fixed track keeps their order: A, then B, before X
    // gives A, B, X.
    if (moves) arrangement.MoveTrack(token, block_[i], before);
    block_[i]->SetLevel(token, levels[i]);
  }
}

bool MoveTrackAction::DoRedo(LockToken& token, Sequence& owner) {
  Arrangement* arrangement = AsArrangement(owner);
  if (arrangement == nullptr) return true;
  // Levels are held within their range, so undo sets back the levels the
  // tracks had rather than taking the change away again.
  levelsBefore_.clear();
  std::vector<int> levels;
  for (const Track* t : block_) {
    levelsBefore_.push_back(t->GetLevel());
    levels.push_back(t->GetLevel() + levelChange_);
  }
  Move(token, *arrangement, newBefore_, levels);
  return true;
}

bool MoveTrackAction::DoUndo(LockToken& token, Sequence& owner) {
  if (Arrangement* arrangement = AsArrangement(owner)) Move(token, *arrangement, oldBefore_, levelsBefore_);
  return true;
}

// --- Move effect track -----------------------------------------------------------

MoveEffectTrackAction::MoveEffectTrackAction(LockToken& token, Track* effectTrack, Track* target)
    : target_(target), targetLevel_(target->GetLevel()) {
  SetName(L"Move effect track");
  const Arrangement* arrangement = effectTrack->GetArrangement();
  auto after = [&](const Track* t) { return arrangement != nullptr ? arrangement->TrackAfter(t) : nullptr; };
  // Each entry remembers the track right after it. For effect track E, parameter track P and chain
  // child C, E is stored with P and P with C.
  entries_.push_back({effectTrack, after(effectTrack), effectTrack->GetLevel()});
  for (Track* c = effectTrack->FirstChild(); c != nullptr; c = effectTrack->NextChild(c))
    if (c->IsParameterTrack()) entries_.push_back({c, after(c), c->GetLevel()});
  // A group, a composite track or a track with several plain children
  // processes no chain child: nothing moves.
  chainChild_ = effectTrack->GetChainChild();
  if (chainChild_ != nullptr) chainChildLevel_ = chainChild_->GetLevel();
}

bool MoveEffectTrackAction::DoRedo(LockToken& token, Sequence& owner) {
  Arrangement* arrangement = AsArrangement(owner);
  if (arrangement == nullptr || chainChild_ == nullptr) return true;
  StructureBatch batch(token, *arrangement);
  // Undo sets back the levels the tracks had: shifting followers by depth
  // alone would not give them back where a level was held within its range
  // or where a moved parameter track leaves children of its own behind.
  levelsBefore_.clear();
  for (Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t))
    levelsBefore_.push_back({t, t->GetLevel()});
  // With the effect track at level 1 and its chain child at 2, d is 1, so the child and its deeper
  // followers rise to take over the effect track's level.
  const int d = chainChildLevel_ - entries_.front().level;
  ShiftWithDeeperFollowers(token, *arrangement, *chainChild_, -d);
  // Read only after that shift, because the target may lie below the chain child and have just
  // risen with it.
  const int targetLevel = target_->GetLevel();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Track* t = entries_[i].track;
    // Effect track E, parameter track P and target T at level 2 end up as E at 2, P at 3 and,
    // after the last shift, T at 3, which makes T a child of E.
    t->SetLevel(token, i == 0 ? targetLevel : targetLevel + 1);
    arrangement->MoveTrack(token, t, target_);
  }
  ShiftWithDeeperFollowers(token, *arrangement, *target_, +1);
  return true;
}

bool MoveEffectTrackAction::DoUndo(LockToken& token, Sequence& owner) {
  Arrangement* arrangement = AsArrangement(owner);
  if (arrangement == nullptr || chainChild_ == nullptr) return true;
  StructureBatch batch(token, *arrangement);
  // Runs backwards because an entry may be stored with the next entry as its follower: P has to be
  // back before C before E can go before P.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) arrangement->MoveTrack(token, it->track, it->before);
  for (const auto& [track, level] : levelsBefore_) track->SetLevel(token, level);
  return true;
}

// --- Move child tracks out of a group ----------------------------------------------

MoveChildTracksOutOfGroupAction::MoveChildTracksOutOfGroupAction(Track* group) {
  SetName(L"Move child tracks out of group track");
  // Climbs from the group to the top of its chain; a group that is no chain child is its own top.
  const Track* top = group;
  while (top->IsChainChild() && top->GetParent() != nullptr) top = top->GetParent();
  // Children sit one level below the group. With the top at level 1 and the group at 2, the change
  // is -2, taking a child from 3 to 1.
  levelChange_ = top->GetLevel() - group->GetLevel() - 1;
  for (Track* c = group->FirstChild(); c != nullptr; c = group->NextChild(c)) {
    // Only the leading parameter tracks are left out; one standing after the first plain child
    // lies inside the range and moves with it.
    if (!c->IsParameterTrack()) {
      first_ = c;
      break;
    }
  }
  const Arrangement* arrangement = group->GetArrangement();
  if (first_ == nullptr || arrangement == nullptr) return;
  // Walks from the last child past its descendants to the first track no deeper than the group, or
  // null at the end of the arrangement. This has to be settled before redo, as the shifted levels
  // no longer show where the group ended.
  end_ = group->LastChild();
  while (end_ != nullptr && end_->GetLevel() > group->GetLevel()) end_ = arrangement->TrackAfter(end_);
}

void MoveChildTracksOutOfGroupAction::Shift(LockToken& token, Sequence& owner, int delta) {
  Arrangement* arrangement = AsArrangement(owner);
  if (arrangement == nullptr || first_ == nullptr) return;
  StructureBatch batch(token, *arrangement);
  // The tracks keep their order, so the same range from first_ up to, but not including, end_
  // serves redo and undo.
  for (Track* t = first_; t != nullptr && t != end_; t = arrangement->TrackAfter(t))
    t->SetLevel(token, t->GetLevel() + delta);
}

bool MoveChildTracksOutOfGroupAction::DoRedo(LockToken& token, Sequence& owner) {
  Shift(token, owner, levelChange_);
  return true;
}

bool MoveChildTracksOutOfGroupAction::DoUndo(LockToken& token, Sequence& owner) {
  Shift(token, owner, -levelChange_);
  return true;
}
