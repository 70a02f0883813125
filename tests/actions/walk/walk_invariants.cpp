/*
 * Searches a project tree for the first broken rule and returns it as text. Use counts are checked
 * over the whole tree first, then each sequence, arrangement or sound in tree order, with an
 * arrangement's track lists after its own list.
 */
#include "tests/actions/walk/walk_invariants.h"

#include "core/text/utf8.h"
#include "model/arrangement/arrangement.h"
#include "model/sequences/sequence.h"
#include "tests/actions/walk/listed_uses.h"

namespace tarvik_test {
namespace {

std::string Named(const DatabaseObject& o) {
  return "object #" + std::to_string(o.GetId()) + " '" + ToUtf8(o.GetName()) + "'";
}

// The caller supplies next, so one loop serves both owner lists and track lists. Equal positions
// are in order. For 0, 4096, 2048 the text names event 2, counting from 0.
template <class Next>
std::string CheckOrder(const Event* first, Next next, const std::string& list) {
  int i = 0;
  for (const Event* e = first; e != nullptr; e = next(e), ++i) {
    const Event* after = next(e);
    if (after != nullptr && after->position < e->position)
      return list + ": event " + std::to_string(i + 1) + " at " + std::to_string(after->position) +
             " follows one at " + std::to_string(e->position);
  }
  return {};
}

}  // namespace

std::string FindBrokenInvariant(const DatabaseObject& root) {
  // False asks for the looser check: actions in the histories may hold uses that no event list
  // shows.
  std::string uses = FindUseCountBelowListed(root, CountListedUses(root), false);
  if (!uses.empty()) return uses;
  for (const DatabaseObject* o = &root; o != nullptr; o = DatabaseObject::NextInPreOrder(&root, o)) {
    const ObjectType type = o->GetType();
    if (type != ObjectType::Sequence && type != ObjectType::Arrangement && type != ObjectType::Sound) continue;
    const auto& s = static_cast<const Sequence&>(*o);
    if (s.GetEndPosition() < 0) return Named(s) + ": end position " + std::to_string(s.GetEndPosition());
    std::string broken = CheckOrder(s.FirstEvent(), [&](const Event* e) { return s.NextEvent(e); }, Named(s));
    if (!broken.empty()) return broken;
    if (type != ObjectType::Arrangement) continue;
    const auto& a = static_cast<const Arrangement&>(s);
    for (const Track* t = a.FirstListedTrack(); t != nullptr; t = a.TrackAfter(t)) {
      broken = CheckOrder(t->FirstEvent(), [&](const Event* e) { return t->events.Next(e); },
                          Named(s) + " track " + std::to_string(t->GetIndex()));
      if (!broken.empty()) return broken;
    }
  }
  return {};
}

}  // namespace tarvik_test
