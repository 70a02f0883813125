/*
 * Gives a track its input map, device map or preset and shifts the fader and meter roles to
 * another track. Control runs from a null check on the arrangement to an action that the
 * arrangement performs. AssignTrackDevice performs several actions into one compound: the map
 * first, then the child tracks' parameters picked by MatchingParameter, then the chain's fader and
 * meter. The old and new definitions are compared by pointer, so the child tracks are visited just
 * when the definition object changes.
 */
#include "editor/tracks/track_assignment_commands.h"

#include <memory>

#include "actions/compound_action.h"
#include "actions/tracks/track_assignment_actions.h"
#include "actions/tracks/track_option_actions.h"
#include "editor/tracks/chain_controls.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_object_casts.h"
#include "model/tracks/track.h"

namespace {

// Relies on the mixer kinds having consecutive values, with level lowest and send highest.
bool IsMixerKind(std::uint8_t kind) { return kind >= parameter_kind::kLevel && kind <= parameter_kind::kSend; }

// Whether a parameter of the new definition stands for the old one: the
// kind, and for the kinds that carry one, the number.
bool SameNumber(const Parameter& a, const Parameter& b) {
  if (a.GetKind() != b.GetKind()) return false;
  switch (a.GetKind()) {
    case parameter_kind::kController14Bit:
    case parameter_kind::kControlChange: return a.GetControllerNumber() == b.GetControllerNumber();
    case parameter_kind::kRpn:
    case parameter_kind::kNrpn: return a.GetNumberMsb() == b.GetNumberMsb() && a.GetNumberLsb() == b.GetNumberLsb();
    case parameter_kind::kPolyPressure: return a.GetNoteNumber() == b.GetNoteNumber();
    case parameter_kind::kSysEx: return a.GetSysExTemplate() == b.GetSysExTemplate();
    // The remaining kinds are matched by kind alone; controller 7, in contrast, matches controller
    // 7 and not controller 10.
    default: return true;
  }
}

const DatabaseObject* DefinitionOf(const DatabaseObject* map) {
  const DeviceMap* m = AsDeviceMap(map);
  return m != nullptr ? m->GetDeviceDefinition() : nullptr;
}

}  // namespace

const DatabaseObject* MatchingParameter(const DatabaseObject* definition, const DatabaseObject& old) {
  const Parameter* parameter = AsParameter(&old);
  if (parameter == nullptr || parameter->GetKind() == parameter_kind::kPlugin) return nullptr;
  // Tested before the definition, so level, pan and send survive even when the mapping is cleared.
  // Returning `old` itself lets the caller see by pointer that nothing needs assigning.
  if (IsMixerKind(parameter->GetKind())) return &old;
  if (definition == nullptr) return nullptr;
  for (const DatabaseObject* o = definition->FindFirst(ObjectType::Parameter); o != nullptr;
       o = DatabaseObject::FindNext(definition, o))
    if (SameNumber(*AsParameter(o), *parameter)) return o;
  return nullptr;
}

void AssignTrackInput(LockToken& token, Track& track, DatabaseObject* map, bool exclusive) {
  if (Arrangement* arrangement = track.GetArrangement())
    arrangement->PerformAction(token, std::make_unique<AssignInputMapAction>(token, &track, map, exclusive));
}

void AssignTrackDevice(LockToken& token, Track& track, DatabaseObject* map) {
  Arrangement* arrangement = track.GetArrangement();
  if (arrangement == nullptr) return;
  // Read before the assignment is performed, which replaces the track's map.
  const DatabaseObject* oldDefinition = DefinitionOf(track.GetDeviceMap());
  const DatabaseObject* newDefinition = DefinitionOf(map);
  auto assign = std::make_unique<AssignDeviceMapAction>(&track, map);
  CompoundAction* compound = PerformCompoundAction(*arrangement, token);
  // The action is moved away on the next line, so its name is taken first.
  if (compound != nullptr) compound->SetName(assign->GetName());
  CompoundAction::PerformAndAppendTo(compound, token, *arrangement, std::move(assign));
  if (newDefinition != oldDefinition) {
    for (Track* child = track.FirstChild(); child != nullptr; child = track.NextChild(child)) {
      DatabaseObject* old = child->GetParameter();
      if (old == nullptr) continue;
      auto* matching = const_cast<DatabaseObject*>(MatchingParameter(newDefinition, *old));
      // A null match still counts as a change and unassigns the parameter: with controller 7 on
      // the child and no controller 7 in the new definition, the action gets null.
      if (matching != old)
        CompoundAction::PerformAndAppendTo(compound, token, *arrangement,
                                           std::make_unique<AssignParameterAction>(child, matching));
    }
  }
  // Checked outside the definition test, since another map of the same definition can bring audio
  // channels too.
  const DeviceMap* m = AsDeviceMap(map);
  if (m != nullptr && m->HasAudioChannels()) GiveChainFaderAndMeter(token, compound, *arrangement, track);
}

void AssignTrackPreset(LockToken& token, Track& track, DatabaseObject* preset) {
  Arrangement* arrangement = track.GetArrangement();
  if (arrangement == nullptr || track.GetPreset() == preset) return;
  arrangement->PerformAction(token, std::make_unique<AssignPresetAction>(&track, preset));
}

void SetFaderTrack(LockToken& token, Track& track, Track* target) {
  Arrangement* arrangement = track.GetArrangement();
  if (arrangement == nullptr || target == nullptr) return;
  Track* current = track.FindFaderTrack();
  // The action gets both tracks, the new and the current one; picking `target` from the right
  // chain is up to the caller.
  if (current != target) arrangement->PerformAction(token, std::make_unique<SetFaderTrackAction>(target, current));
}

void SetMeterTrack(LockToken& token, Track& track, Track* target) {
  Arrangement* arrangement = track.GetArrangement();
  if (arrangement == nullptr || target == nullptr) return;
  Track* current = track.FindMeterTrack();
  if (current != target) arrangement->PerformAction(token, std::make_unique<SetMeterTrackAction>(target, current));
}
