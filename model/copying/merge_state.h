#pragma once
// What one tree merge knows while its phases run: the pairs of source and
// target objects and the source objects that copied content still uses.

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/project_lock.h"
#include "model/copying/merge_object_tree.h"
#include "model/objects/database_object.h"

struct MergeState {
  LockToken& token;
  DatabaseObject& source;
  DatabaseObject& target;
  MergeOptions options;
  std::unordered_map<const DatabaseObject*, DatabaseObject*> counterparts;
  std::unordered_set<const DatabaseObject*> keep;

  DatabaseObject* CounterpartOf(const DatabaseObject* object) const {
    auto found = counterparts.find(object);
    return found == counterparts.end() ? nullptr : found->second;
  }
  bool IsPaired(const DatabaseObject* object) const { return counterparts.count(object) != 0; }
  bool IsKept(const DatabaseObject* object) const { return keep.count(object) != 0; }
  // Mappings, presets and parameters are paired both ways, definitions and
  // sounds from source to target only.
  void PairBothWays(DatabaseObject* a, DatabaseObject* b) {
    counterparts.emplace(a, b);
    counterparts.emplace(b, a);
  }
  void PairOneWay(DatabaseObject* from, DatabaseObject* to) { counterparts.emplace(from, to); }
  // Keeps an object together with the definition it belongs to.
  void KeepWithDefinition(DatabaseObject* object);
};

// Every object of the type below root, in pre-order.
std::vector<DatabaseObject*> CollectOfType(const DatabaseObject& root, ObjectType type);

// The merge phases, in their order.
void MatchDeviceMappings(MergeState& state);
void MatchSoundsByPath(MergeState& state);
void RewireArrangements(MergeState& state);
void DropMatchedDuplicates(MergeState& state);
void FilterUnusedDevices(MergeState& state);
void PlaceDevices(MergeState& state);
