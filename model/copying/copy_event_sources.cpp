/*
 * Rewrites events in place so that they refer to objects of the target instead of those they came
 * with. One map from old object to replacement serves parameters and sources alike: the first
 * event to name an object finds or copies its replacement, and later ones take it from the map.
 */
#include "model/copying/copy_event_sources.h"

#include <unordered_map>

#include "model/copying/object_matching.h"
#include "model/events/event.h"
#include "model/objects/database_object.h"
#include "model/objects/object_factory.h"

std::vector<DatabaseObject*> CopyEventSources(DatabaseObject& targetProject, LockToken& token,
                                              DatabaseObject& placeUnder, std::vector<Event*> events) {
  std::unordered_map<const DatabaseObject*, DatabaseObject*> counterparts;
  std::vector<DatabaseObject*> made;
  for (Event* e : events) {
    if (e == nullptr) continue;
    if (e->IsParam()) {
      auto* param = static_cast<ParamEvent*>(e);
      DatabaseObject* p = param->GetParameter();
      if (p == nullptr) continue;
      auto found = counterparts.find(p);
      if (found != counterparts.end()) {
        param->SetParameter(found->second);
        continue;
      }
      // A search without a match is not remembered, so the next event with this parameter searches
      // again.
      DatabaseObject* match = FindMatchingParameter(targetProject, p);
      param->SetParameter(match);
      if (match != nullptr) counterparts.emplace(p, match);
    } else if (e->IsSource()) {
      DatabaseObject* s = e->GetSource();
      if (s == nullptr) continue;
      auto found = counterparts.find(s);
      if (found != counterparts.end()) {
        e->SetSource(found->second);
        continue;
      }
      auto copy = ObjectFactory::Copy(token, s);
      // When copying fails the event keeps its old source, and a later event with the same source
      // tries again.
      if (copy == nullptr) continue;
      DatabaseObject* placed = copy.release();
      placed->AttachChild(token, placeUnder, nullptr);
      made.push_back(placed);
      e->SetSource(placed);
      counterparts.emplace(s, placed);
    }
  }
  return made;
}
