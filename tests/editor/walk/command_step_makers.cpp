/*
 * Builds the list of named makers from which an undo walk takes its track command steps. A maker,
 * called with the walk's context, picks a random track and returns a step on the arrangement, or
 * nullopt when there is no track. Most go through OnTrack, which wraps the command in a closure
 * for PushedBy; the bounce record toggle hands a finished action to On instead. The list holds no
 * walk state, so one copy serves successive walks.
 */
#include "tests/editor/walk/command_step_makers.h"

#include "core/refs/object_ref.h"
#include "editor/tracks/bounce_track_commands.h"
#include "editor/tracks/parameter_tracks.h"
#include "editor/tracks/track_action_makers.h"
#include "editor/tracks/track_assignment_commands.h"
#include "editor/tracks/track_state_commands.h"
#include "editor/tracks/track_structure_commands.h"
#include "editor/tracks/track_windows.h"
#include "actions/tracks/bounce_track_actions.h"

namespace tarvik_test {
namespace {

// A step that runs a command on a random track of the arrangement.
template <class Run>
StepMaker OnTrack(const char* name, Run run) {
  // The track is picked when the maker is called, but the command's other arguments are drawn only
  // when the closure runs. The closure holds the context by reference and the track as a bare
  // pointer, so both must still be alive at that point.
  return {name, [run](WalkContext& walk) -> std::optional<WalkStep> {
            Track* t = walk.AnyTrack();
            if (t == nullptr) return std::nullopt;
            return PushedBy(walk.arrangement, [&walk, t, run] { run(walk, *t); });
          }};
}

// The null result lets the assign commands also be tried with no object.
DatabaseObject* AnyOf(WalkContext& walk, ObjectType type) {
  return walk.OneIn(4) ? nullptr : walk.PickFrom(walk.ObjectsOf(type));
}

// The lambdas capture at most the flags helper, by value, and receive the context as an argument.
// Capturing a context here would leave it dangling in the list once its walk ended.
StepMakers MakeCommandStepMakers() {
  StepMakers makers;
  const auto flags = [](WalkContext& walk) { return static_cast<std::uint32_t>(walk.Pick(8)); };
  makers.push_back(OnTrack("ToggleTrackSolo", [flags](WalkContext& w, Track& t) {
    ToggleTrackSolo(w.token, t, flags(w));
  }));
  makers.push_back(OnTrack("ToggleTrackMute", [flags](WalkContext& w, Track& t) {
    ToggleTrackMute(w.token, t, flags(w));
  }));
  makers.push_back(OnTrack("ToggleTrackRecordArm", [flags](WalkContext& w, Track& t) {
    ToggleTrackRecordArm(w.token, t, flags(w));
  }));
  makers.push_back(OnTrack("ToggleInputMapBypass", [](WalkContext& w, Track& t) { ToggleInputMapBypass(w.token, t); }));
  makers.push_back(
      OnTrack("ToggleDeviceMapBypass", [](WalkContext& w, Track& t) { ToggleDeviceMapBypass(w.token, t); }));
  makers.push_back(OnTrack("AssignTrackInput", [](WalkContext& w, Track& t) {
    AssignTrackInput(w.token, t, AnyOf(w, ObjectType::DeviceMap), w.OneIn(2));
  }));
  makers.push_back(OnTrack("AssignTrackDevice", [](WalkContext& w, Track& t) {
    AssignTrackDevice(w.token, t, AnyOf(w, ObjectType::DeviceMap));
  }));
  makers.push_back(OnTrack("AssignTrackPreset", [](WalkContext& w, Track& t) {
    AssignTrackPreset(w.token, t, AnyOf(w, ObjectType::Preset));
  }));
  makers.push_back(OnTrack("AssignTrackParameter", [](WalkContext& w, Track& t) {
    AssignTrackParameter(w.token, t, AnyOf(w, ObjectType::Parameter));
  }));
  makers.push_back(OnTrack("SetFaderTrack", [](WalkContext& w, Track& t) {
    Track* chain = t.ChainEnd();
    // Climbs from the chain's end towards its head, and asks for a parent only while the track is
    // a chain child. With a draw of 2 and an end whose parent is no chain child, the loop stops
    // after one climb at that parent; a draw of 0 keeps the end itself.
    for (std::int64_t n = w.Pick(3); n > 0 && chain->IsChainChild(); --n) chain = chain->GetParent();
    SetFaderTrack(w.token, t, chain);
  }));
  makers.push_back(OnTrack("SetMeterTrack", [](WalkContext& w, Track& t) {
    Track* chain = t.ChainEnd();
    for (std::int64_t n = w.Pick(3); n > 0 && chain->IsChainChild(); --n) chain = chain->GetParent();
    SetMeterTrack(w.token, t, chain);
  }));
  makers.push_back(OnTrack("EditTrackProperties", [](WalkContext& w, Track& t) {
    ObjectRef link;
    link.SetTarget(w.token, &t);
    const bool group = w.OneIn(2);
    const std::wstring name = L"Edited " + std::to_wstring(w.Pick(9));
    // The callback takes the dialog's place and edits through the reference it is handed, not
    // through t. Name and group are drawn before the call, so the walk uses the same number of
    // draws whether or not the callback runs.
    EditTrackProperties(link, -1, [&w, group, name](TrackPropertiesDialogKind, ObjectRef& copy, int) {
      auto* edited = static_cast<Track*>(copy.Get());
      edited->SetName(w.token, name);
      edited->SetGroupTrack(w.token, group);
      return 1;
    });
  }));
  makers.push_back(OnTrack("CreateBounceTrack", [](WalkContext& w, Track& t) {
    CreateBounceTrack(w.token, t, w.OneIn(2));
  }));
  // Without the program's transport "Render" renders nothing; on a chain
  // without a bounce track it only makes one (a toggle would make a second
  // step after that one).
  makers.push_back(OnTrack("ToggleTrackBounce", [](WalkContext& w, Track& t) {
    const bool hasBounce = t.FindBounceTrack() != nullptr || t.ChainEnd()->FindBounceTrack() != nullptr;
    // Doubling keeps the lowest bit clear: draws of 0, 1 and 2 give 0, 2 and 4. Without a bounce
    // track the value is 0 and nothing is drawn.
    ToggleTrackBounce(w.token, t, hasBounce ? static_cast<std::uint32_t>(w.Pick(3)) * 2 : 0);
  }));
  makers.push_back(OnTrack("InsertEffectTrack", [](WalkContext& w, Track& t) {
    InsertEffectTrack(w.token, AnyOf(w, ObjectType::DeviceMap), t, false);
  }));
  makers.push_back(OnTrack("DeleteTrack", [](WalkContext& w, Track& t) {
    DeleteTrack(w.token, t, w.OneIn(2), w.OneIn(3));
  }));
  makers.push_back(OnTrack("MoveTrack", [](WalkContext& w, Track& t) {
    // Shifts the draw so that moves go both ways: 0 becomes -2, 2 becomes 0 and 3 becomes 1.
    track_commands::MoveTrack(w.token, t, static_cast<int>(w.Pick(5) - 2));
  }));
  makers.push_back(OnTrack("MoveTrackUnder", [](WalkContext& w, Track& t) {
    // The second draw is independent of the first, so nothing here keeps the parent from being t
    // itself or a track below it.
    if (Track* parent = w.AnyTrack()) MoveTrackUnder(w.token, t, *parent);
  }));
  makers.push_back(OnTrack("MoveEffectTrackBy", [](WalkContext& w, Track& t) {
    MoveEffectTrackBy(w.token, t, static_cast<int>(w.Pick(5) - 2));
  }));
  makers.push_back(OnTrack("MoveEffectTrack", [](WalkContext& w, Track& t) {
    if (Track* to = w.AnyTrack()) MoveEffectTrack(w.token, t, *to);
  }));
  // Does not use OnTrack because the call yields an action rather than pushing one. Its random
  // flag is therefore drawn while the step is being made.
  makers.push_back({"MakeToggleTrackBounceRecordAction", [](WalkContext& walk) -> std::optional<WalkStep> {
                      Track* t = walk.AnyTrack();
                      if (t == nullptr) return std::nullopt;
                      return On(walk.arrangement, MakeToggleTrackBounceRecordAction(*t, walk.OneIn(2)));
                    }});
  return makers;
}

}  // namespace

const StepMakers& TrackCommandStepMakers() {
  // Built on the first call and kept until the program ends, so callers may store the list's
  // address, as WalkOptions does.
  static const StepMakers makers = MakeCommandStepMakers();
  return makers;
}

}  // namespace tarvik_test
