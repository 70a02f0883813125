// Where a new track goes: its parent and the track it is inserted before
// (none: the end of the list), read from the derived track structure.

#include "model/arrangement/arrangement.h"

namespace {

bool IsContainer(const Track& t) { return t.CanHaveChildTracks(); }

Track* ParentOfChainTop(Track* t) { return t->ChainTop()->GetParent(); }

}  // namespace

// With a parent given, only the insert position is found and the parent stays. With none, both
// come from the last track that is not hidden.
void Arrangement::PlaceNewTrack(LockToken& token, Track*& parent, Track*& before) {
  // The track after the subtree of x in the list (none for the master).
  auto afterSubtree = [this](Track* x) -> Track* {
    Track* end = x->LastDescendant();
    if (end == nullptr) end = x;
    return end == &master_ ? nullptr : tracks_.Next(end);
  };

  if (parent != nullptr) {
    // Takes the last child whose chain end is visible, then goes on past the parameter tracks that
    // follow it, so that the new track does not split them from it.
    Track* chosen = nullptr;
    for (Track* c = parent->LastChild(); c != nullptr; c = parent->PreviousChild(c))
      if (!c->ChainEnd()->hidden) {
        chosen = c;
        break;
      }
    if (chosen != nullptr)
      for (Track* n = parent->NextChild(chosen); n != nullptr && n->IsParameterTrack(); n = parent->NextChild(n))
        chosen = n;
    before = afterSubtree(chosen != nullptr ? chosen : parent);
    return;
  }

  Track* last = &master_;
  while (Track* child = last->LastChild()) last = child;
  Track* t = last == &master_ ? nullptr : last;
  while (t != nullptr && t->hidden) t = PreviousTrack(token, t);

  if (t == nullptr) {
    before = nullptr;
    if (tracks_.IsEmpty() || last == &master_) {
      parent = &master_;
      return;
    }
    // Tracks exist but all are hidden: climbs from the last one to a track whose chain starts at
    // level 0, and adds at the end of the list.
    parent = last;
    while (parent != &master_ && parent->ChainTop()->GetLevel() > 0) {
      Track* up = ParentOfChainTop(parent);
      if (up == nullptr) break;
      parent = up;
    }
    return;
  }

  for (Track* n = NextTrack(t); n != nullptr && n->IsParameterTrack(); n = NextTrack(n)) t = n;
  before = afterSubtree(t);
  Track* host = ParentOfChainTop(t);
  if (host == nullptr) host = &master_;
  parent = IsContainer(*t) ? t : host;
  // Each visible host overwrites the one before, so the outermost wins: for a track in group B
  // inside a visible group A, the parent becomes A.
  for (Track* up = host; up != nullptr && up != &master_; up = ParentOfChainTop(up))
    if (!up->hidden) parent = up;
  if (parent != &master_ && parent->IsParameterTrack() && parent->GetParent() != nullptr)
    parent = parent->GetParent();
  if (parent != &master_ && parent->ChainTop()->GetLevel() > 0)
    if (Track* up = ParentOfChainTop(parent)) parent = up;
  while (before != nullptr && before->GetLevel() > parent->GetLevel() + 1) before = tracks_.Next(before);
}
