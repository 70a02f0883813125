/*
 * Counts the references that events make by walking the object tree, then holds every object's own
 * use count against the result. CountListedUses builds the map that FindUseCountBelowListed reads,
 * so both need the same root and no edit of the project between the two calls.
 */
#include "tests/actions/walk/listed_uses.h"

#include "core/text/utf8.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"

namespace tarvik_test {

ListedUses CountListedUses(const DatabaseObject& root) {
  ListedUses uses;
  for (const DatabaseObject* o = &root; o != nullptr; o = DatabaseObject::NextInPreOrder(&root, o)) {
    const ObjectType type = o->GetType();
    if (type != ObjectType::Sequence && type != ObjectType::Arrangement && type != ObjectType::Sound) continue;
    const auto& s = static_cast<const Sequence&>(*o);
    for (const Event* e = s.FirstEvent(); e != nullptr; e = s.NextEvent(e)) {
      const DatabaseObject* used = nullptr;
      if (e->Kind() == EventKind::Param) used = static_cast<const ParamEvent*>(e)->GetParameter();
      if (e->IsSource()) used = static_cast<const SourceEvent*>(e)->Source();
      // An event may name no object; skipping it keeps null from becoming a key of the map.
      if (used != nullptr) ++uses[used];
    }
  }
  return uses;
}

std::string FindUseCountBelowListed(const DatabaseObject& root, const ListedUses& listed, bool exact) {
  for (const DatabaseObject* o = &root; o != nullptr; o = DatabaseObject::NextInPreOrder(&root, o)) {
    const auto found = listed.find(o);
    // An object missing from the map has 0 listed uses, so with exact set its use count must be 0
    // too.
    const int shown = found != listed.end() ? found->second : 0;
    if (o->GetUseCount() < shown || (exact && o->GetUseCount() != shown))
      return "object #" + std::to_string(o->GetId()) + " '" + ToUtf8(o->GetName()) + "': use count " +
             std::to_string(o->GetUseCount()) + ", " + std::to_string(shown) + " listed uses";
  }
  return {};
}

}  // namespace tarvik_test
