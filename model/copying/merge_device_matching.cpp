// Pairing the source's device mappings with the target's, and merging the
// definitions of paired mappings: presets and parameters the target's
// definition has are paired, library presets and MIDI parameters it lacks
// move into it.
#include <unordered_set>

#include "model/copying/merge_state.h"
#include "model/copying/object_matching.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/devices/preset.h"
#include "model/objects/folder.h"

namespace {

DatabaseObject* FindUnpairedMapping(const MergeState& state, const DeviceMap& wanted) {
  for (DatabaseObject* m = state.target.FindFirst(ObjectType::DeviceMap); m != nullptr;
       m = DatabaseObject::FindNext(&state.target, m))
    if (!state.IsPaired(m) && static_cast<const DeviceMap*>(m)->IsSameMapping(wanted)) return m;
  return nullptr;
}

// Pairs each object of the type below `from` with the first unpaired
// object below `into` that `same` accepts; returns the unpaired ones.
template <class Same>
std::vector<DatabaseObject*> PairChildren(MergeState& state, DatabaseObject& from, DatabaseObject& into,
                                          ObjectType type, Same same) {
  std::vector<DatabaseObject*> unpaired;
  for (DatabaseObject* s : CollectOfType(from, type)) {
    DatabaseObject* match = nullptr;
    for (DatabaseObject* t = into.FindFirst(type); t != nullptr && match == nullptr;
         t = DatabaseObject::FindNext(&into, t))
      if (!state.IsPaired(t) && same(*s, *t)) match = t;
    if (match != nullptr) state.PairBothWays(s, match);
    else unpaired.push_back(s);
  }
  return unpaired;
}

// Moves the objects to the end of folder; an object inside another moved
// object goes with it.
void MoveInto(LockToken& token, const std::vector<DatabaseObject*>& objects, DatabaseObject& folder) {
  std::unordered_set<const DatabaseObject*> moving(objects.begin(), objects.end());
  for (DatabaseObject* o : objects) {
    bool carried = false;
    for (const DatabaseObject* a = o->GetParent(); a != nullptr && !carried; a = a->GetParent())
      carried = moving.count(a) != 0;
    if (!carried) o->AttachChild(token, folder, nullptr);
  }
}

void MergeDefinitions(MergeState& state, DeviceDefinition& from, DeviceDefinition& into) {
  auto unmatchedPresets =
      PairChildren(state, from, into, ObjectType::Preset, [&](const DatabaseObject& s, const DatabaseObject& t) {
        if (!static_cast<const Preset&>(s).IsSamePreset(static_cast<const Preset&>(t))) return false;
        return !BothInsidePresets(s, t) || state.CounterpartOf(s.GetParent()) == t.GetParent();
      });
  auto unmatchedParameters =
      PairChildren(state, from, into, ObjectType::Parameter, [](const DatabaseObject& s, const DatabaseObject& t) {
        return static_cast<const Parameter&>(s).IsSameParameter(static_cast<const Parameter&>(t));
      });
  std::vector<DatabaseObject*> library, midi;
  for (DatabaseObject* p : unmatchedPresets) {
    const std::int32_t kind = static_cast<const Preset*>(p)->GetKind();
    if (kind >= 6 && kind <= 8) library.push_back(p);
  }
  for (DatabaseObject* p : unmatchedParameters)
    if (IsMidiParameterKind(static_cast<const Parameter*>(p)->GetKind())) midi.push_back(p);
  if (!library.empty()) MoveInto(state.token, library, *into.GetLibraryFolder(state.token));
  if (!midi.empty()) MoveInto(state.token, midi, *into.GetMidiParametersFolder(state.token));
}

}  // namespace

void MatchDeviceMappings(MergeState& state) {
  for (DatabaseObject* s : CollectOfType(state.source, ObjectType::DeviceMap)) {
    auto* sm = static_cast<DeviceMap*>(s);
    DatabaseObject* t = FindUnpairedMapping(state, *sm);
    if (t == nullptr) continue;
    state.PairBothWays(sm, t);
    DeviceDefinition* sd = sm->GetDeviceDefinition();
    DeviceDefinition* td = static_cast<DeviceMap*>(t)->GetDeviceDefinition();
    if (sd == nullptr || td == nullptr || state.IsPaired(sd)) continue;
    state.PairOneWay(sd, td);
    MergeDefinitions(state, *sd, *td);
  }
}
