/*
 * Duplicates an arrangement in two steps, leaving the caller room to act on the copy before it is
 * placed. The second step attaches it and reworks its events by kind: a unique copy has its events
 * switched to duplicates of the sequences and sounds they play, a track copy has its events
 * selected and deleted, and a phantom copy stays as it is. The rework uses the ordinary editing
 * scopes and actions, so the history is cleared at the end.
 */
#include "editor/objects/arrangement_copies.h"

#include <map>
#include <memory>
#include <vector>

#include "actions/events/delete_events_action.h"
#include "model/arrangement/arrangement.h"
#include "model/copying/source_swap.h"
#include "model/devices/instance_state_store.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sounds/sound.h"

namespace {

// The search starts at the parent, so an object is not inside itself. Null, as for an event
// without a source, gives false.
bool LiesInside(const DatabaseObject* object, const DatabaseObject& ancestor) {
  for (const DatabaseObject* o = object != nullptr ? object->GetParent() : nullptr; o != nullptr; o = o->GetParent())
    if (o == &ancestor) return true;
  return false;
}

const DatabaseObject& TreeTop(const DatabaseObject& object) {
  const DatabaseObject* top = &object;
  while (top->GetParent() != nullptr) top = top->GetParent();
  return *top;
}

// A private copy of a sequence or a sound of the source, named apart from
// every object of its type in the project and from the copies made before
// it; none for anything else.
Sequence* CopyPlayed(LockToken& token, const DatabaseObject& played, const DatabaseObject& project,
                     const std::vector<DatabaseObject*>& made) {
  Sequence* copy = nullptr;
  if (played.GetType() == ObjectType::Sequence) {
    copy = new Sequence(token, static_cast<const Sequence&>(played), 0, -1);
  } else if (played.GetType() == ObjectType::Sound) {
    auto* sound = new Sound(token, static_cast<const Sound&>(played), 0, -1, nullptr);
    sound->SetFilePath(token, L"");
    copy = sound;
  } else {
    return nullptr;
  }
  copy->MakeUniqueChildName(token, played.GetName(), &project, &made, false);
  return copy;
}

// Every Seq and Sound event of the copy that plays an object inside the
// source plays that object's private copy; one copy per object.
void MakeSourcesUnique(LockToken& token, const Arrangement& source, Arrangement& copy) {
  // The copy must be attached by now. Otherwise the top of its tree would be the copy itself, and
  // new names would not be compared with the rest of the project.
  const DatabaseObject& project = TreeTop(copy);
  // The events are listed first, so the swaps below cannot disturb the walk.
  std::vector<Event*> events;
  for (Event* e = copy.FirstEvent(); e != nullptr; e = copy.NextEvent(e))
    if (e->IsSource() && LiesInside(e->GetSource(), source)) events.push_back(e);
  std::map<const DatabaseObject*, DatabaseObject*> copies;
  std::vector<DatabaseObject*> made;
  EventEditScope scope(token, copy);
  scope.Begin();
  for (Event* e : events) {
    const DatabaseObject* played = e->GetSource();
    // Three events playing one sequence and a fourth playing another give two private copies, the
    // first shared by three events.
    auto found = copies.find(played);
    if (found == copies.end()) {
      Sequence* privateCopy = CopyPlayed(token, *played, project, made);
      // An event playing something that CopyPlayed does not copy keeps its present source.
      if (privateCopy == nullptr) continue;
      privateCopy->AttachChild(token, copy, nullptr);
      made.push_back(privateCopy);
      found = copies.emplace(played, privateCopy).first;
    }
    SwapEventSource(scope, e, found->second);
  }
  scope.Commit();
}

void RemoveAllEvents(LockToken& token, Arrangement& copy) {
  {
    // The inner block ends the scope with the selection committed, because the delete action is
    // built from that selection.
    EventEditScope scope(token, copy);
    scope.Begin();
    scope.SelectAll();
    scope.Commit();
  }
  copy.PerformAction(token, DeleteEventsAction::FromSelection(token, copy, nullptr));
}

}  // namespace

Arrangement* MakeArrangementCopy(LockToken& token, Arrangement& source) {
  StoreChangedStates(token, source);
  auto* copy = new Arrangement(token, source);
  copy->SetName(token, source.GetName() + L" Copy");
  return copy;
}

void PlaceArrangementCopy(LockToken& token, Arrangement& source, Arrangement& copy, ArrangementCopyKind kind) {
  DatabaseObject* parent = source.GetParent();
  // Without a parent there is nowhere to place the copy: it stays unattached and is left to the
  // caller.
  if (parent == nullptr) return;
  copy.AttachChild(token, *parent, source.NextSibling());
  switch (kind) {
    case ArrangementCopyKind::Unique:
      copy.History().Clear();
      MakeSourcesUnique(token, source, copy);
      break;
    case ArrangementCopyKind::Phantom: break;
    case ArrangementCopyKind::Tracks: RemoveAllEvents(token, copy); break;
  }
  // Clears the steps recorded above; undoing them would, for instance, bring the events back into
  // a track copy.
  copy.History().Clear();
}
