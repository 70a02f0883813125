// Steps of the track actions: values and switches, play states, bounce
// states, options, properties, structure (new, move, duplicate, insert,
// delete) and device assignments. Classes of one shape share a table.
#include "actions/compound_action.h"
#include "actions/tracks/bounce_track_actions.h"
#include "actions/tracks/copied_tracks_action.h"
#include "actions/tracks/delete_track_actions.h"
#include "actions/tracks/move_track_actions.h"
#include "actions/tracks/new_track_actions.h"
#include "actions/tracks/play_state_actions.h"
#include "actions/tracks/replace_effect_chain.h"
#include "actions/tracks/surface_gain_value_action.h"
#include "actions/tracks/track_assignment_actions.h"
#include "actions/tracks/track_option_actions.h"
#include "actions/tracks/track_templates.h"
#include "actions/tracks/track_value_actions.h"
#include "tests/support/model_fixtures.h"
#include "tests/actions/walk/step_makers.h"

namespace tarvik_test {
namespace {

using TrackOnly = std::unique_ptr<EditAction> (*)(Track*);
using TrackValue = std::unique_ptr<EditAction> (*)(Track*, int);
using TrackExclusive = std::unique_ptr<EditAction> (*)(LockToken&, Track*, bool);

// These adapters give constructors of one shape a common signature, so that a table row can hold a
// plain function pointer to an instance of the template.
template <class Action>
std::unique_ptr<EditAction> Only(Track* t) { return std::make_unique<Action>(t); }
template <class Action>
std::unique_ptr<EditAction> Valued(Track* t, int v) { return std::make_unique<Action>(t, v); }
template <class Action>
std::unique_ptr<EditAction> Exclusive(LockToken& token, Track* t, bool exclusive) {
  // Only the branch that fits is instantiated, so classes that take the token and classes that do
  // not can share one table. A class that accepts both forms gets the token.
  if constexpr (std::is_constructible_v<Action, LockToken&, Track*, bool>)
    return std::make_unique<Action>(token, t, exclusive);
  else
    return std::make_unique<Action>(t, exclusive);
}

struct OnlyRow {
  const char* name;
  TrackOnly make;
};
// A new class with a constructor taking only a track needs just a row here; the loop in
// AddTrackStepMakers turns each row into a maker.
const OnlyRow kTrackOnly[] = {
    {"ToggleGroupTrackOptionAction", Only<ToggleGroupTrackOptionAction>},
    {"ToggleCompositeTrackOptionAction", Only<ToggleCompositeTrackOptionAction>},
    {"SetBounceModeAction", Only<SetBounceModeAction>},
    {"ToggleUnloadPluginsAction", Only<ToggleUnloadPluginsAction>},
    {"ToggleGainControlAction", Only<ToggleGainControlAction>},
    {"TogglePanControlAction", Only<TogglePanControlAction>},
    {"TogglePeakMeterAction", Only<TogglePeakMeterAction>},
    {"ToggleRmsMeterAction", Only<ToggleRmsMeterAction>},
    {"ToggleTrackAutomaticSoloAction", Only<ToggleTrackAutomaticSoloAction>},
    {"ToggleInputMapBypassAction", Only<ToggleInputMapBypassAction>},
    {"ToggleDeviceMapBypassAction", Only<ToggleDeviceMapBypassAction>},
    {"MoveChildTracksOutOfGroupAction", Only<MoveChildTracksOutOfGroupAction>},
};

// lo and hi are the limits handed to Between, both included, so lo must not be above hi.
struct ValueRow {
  const char* name;
  TrackValue make;
  int lo, hi;
};
// The limits are in the units the action's own constructor takes. Pan, for example, is drawn as a
// whole number from -110 to 110.
const ValueRow kTrackValue[] = {
    {"SetTransposeValueAction", Valued<SetTransposeValueAction>, -48, 48},
    {"SetRandomNoteTimingValueAction", Valued<SetRandomNoteTimingValueAction>, 0, 100},
    {"SetRandomNoteVelocityValueAction", Valued<SetRandomNoteVelocityValueAction>, 0, 100},
    {"SetGainValueAction", Valued<SetGainValueAction>, -2000, 600},
    {"SetSendValueAction", Valued<SetSendValueAction>, -2000, 600},
    {"SetPanValueAction", Valued<SetPanValueAction>, -110, 110},
    {"SurfaceGainValueAction", Valued<SurfaceGainValueAction>, -2000, 600},
};

struct ExclusiveRow {
  const char* name;
  TrackExclusive make;
};
const ExclusiveRow kTrackExclusive[] = {
    {"ToggleTrackSoloAction", Exclusive<ToggleTrackSoloAction>},
    {"ToggleTrackMuteAction", Exclusive<ToggleTrackMuteAction>},
    {"ToggleTrackRecordArmAction", Exclusive<ToggleTrackRecordArmAction>},
    {"ToggleTrackBounceRecordAction", Exclusive<ToggleTrackBounceRecordAction>},
    {"ToggleTrackBouncePlaybackAction", Exclusive<ToggleTrackBouncePlaybackAction>},
};

using TokenTrack = std::unique_ptr<EditAction> (*)(LockToken&, Track*);
template <class Action>
std::unique_ptr<EditAction> WithToken(LockToken& token, Track* t) { return std::make_unique<Action>(token, t); }
// Grouped by constructor shape and not by effect, which is why a bounce mode action stands among
// the deleting and cutting ones.
const std::pair<const char*, TokenTrack> kTokenTrack[] = {
    {"DeleteTrackAction", WithToken<DeleteTrackAction>},
    {"CutTrackAction", WithToken<CutTrackAction>},
    {"DeleteTrackGroupAction", WithToken<DeleteTrackGroupAction>},
    {"CutTrackGroupAction", WithToken<CutTrackGroupAction>},
    {"DisableBounceModeAction", WithToken<DisableBounceModeAction>},
};

// A maker that needs one track and builds from it.
template <class Build>
StepMaker ForTrack(const char* name, Build build) {
  // build is captured by value because the maker is kept in the list long after the function that
  // registered it has returned.
  return {name, [build](WalkContext& walk) -> std::optional<WalkStep> {
            Track* track = walk.AnyTrack();
            // The builders below rely on this test: they use their track without checking it for
            // null.
            if (track == nullptr) return std::nullopt;
            // build may return a pointer to the concrete action class, which converts to the base
            // pointer here. If it returns null, On makes no step of it.
            return On(walk.arrangement, build(walk, track));
          }};
}

// A track or none (the end of the list).
Track* AnyPlace(WalkContext& walk) { return walk.OneIn(4) ? nullptr : walk.AnyTrack(); }

// Each call allocates a track that nothing here deletes, so it is called only in the argument list
// of the action that takes the track, after any early return.
Track* NewNamedTrack(WalkContext& walk) {
  auto* t = new Track(walk.token);
  t->SetName(walk.token, L"New " + std::to_wstring(walk.Pick(100)));
  return t;
}

using TemplateMerge = void (*)(LockToken&, Arrangement&, Track&, DatabaseObject&);
// Brings NewTrackFromTemplate, which takes the track by pointer, into the signature the other two
// merges already have, so that all three fit one table.
void NewTrackBelow(LockToken& token, Arrangement& arrangement, Track& track, DatabaseObject& project) {
  NewTrackFromTemplate(token, arrangement, &track, project);
}
const std::pair<const char*, TemplateMerge> kTemplateMerges[] = {
    {"NewTrackFromTemplate", NewTrackBelow},
    {"InsertEffectChainFromTemplate", InsertEffectChainFromTemplate},
    {"ReplaceEffectChainFromTemplate", ReplaceEffectChainFromTemplate},
};

}  // namespace

void AddTrackStepMakers(StepMakers& makers) {
  for (const OnlyRow& row : kTrackOnly)
    makers.push_back(ForTrack(row.name, [make = row.make](WalkContext&, Track* t) { return make(t); }));
  // The whole row is copied into the lambda, since the limits are needed each time the maker runs,
  // not only the function.
  for (const ValueRow& row : kTrackValue)
    makers.push_back(ForTrack(row.name, [row](WalkContext& walk, Track* t) {
      return row.make(t, static_cast<int>(walk.Between(row.lo, row.hi)));
    }));
  for (const ExclusiveRow& row : kTrackExclusive)
    makers.push_back(ForTrack(row.name, [make = row.make](WalkContext& walk, Track* t) {
      return make(walk.token, t, walk.OneIn(2));
    }));
  // The init-capture copies the function pointer under the same name; before C++20 a lambda could
  // not capture a structured binding directly.
  for (const auto& [name, make] : kTokenTrack)
    makers.push_back(ForTrack(name, [make = make](WalkContext& walk, Track* t) { return make(walk.token, t); }));

  makers.push_back(ForTrack("SetFaderTrackAction", [](WalkContext&, Track* t) {
    return std::make_unique<SetFaderTrackAction>(t, t->FindFaderTrack());
  }));
  makers.push_back(ForTrack("SetMeterTrackAction", [](WalkContext&, Track* t) {
    return std::make_unique<SetMeterTrackAction>(t, t->FindMeterTrack());
  }));
  makers.push_back(ForTrack("SetBounceTrackAction", [](WalkContext& walk, Track* t) {
    return std::make_unique<SetBounceTrackAction>(walk.token, t, t->FindBounceTrack(), walk.OneIn(2));
  }));
  // Each track joins with an even chance. If none does, the action is still handed on, so an
  // activation without tracks is among the steps walked.
  makers.push_back({"ActivateRenderedBounceTrackAction", [](WalkContext& walk) {
    auto action = std::make_unique<ActivateRenderedBounceTrackAction>();
    for (Track* t : walk.Tracks())
      if (walk.OneIn(2)) action->AddTrack(walk.token, t);
    return On(walk.arrangement, std::move(action));
  }});
  // Pick(0x1000000) gives 0 to 0xFFFFFF, so the colour fills 24 bits and the top byte stays zero.
  makers.push_back(ForTrack("SetTrackColorAction", [](WalkContext& walk, Track* t) {
    return std::make_unique<SetTrackColorAction>(t, walk.OneIn(3), static_cast<std::uint32_t>(walk.Pick(0x1000000)));
  }));
  makers.push_back(ForTrack("EditTrackStickieNoteAction", [](WalkContext& walk, Track* t) {
    // One time in three the text is empty, otherwise it is one of "Note 0" to "Note 8". The wide
    // string on the right makes the whole expression a std::wstring.
    return std::make_unique<EditTrackStickieNoteAction>(t, walk.OneIn(3) ? L"" : L"Note " + std::to_wstring(walk.Pick(9)));
  }));
  makers.push_back(ForTrack("EditTrackPropertiesAction", [](WalkContext& walk, Track* t) {
    // The edits go to a local copy, so the project's track keeps its values until the action is
    // performed. The copy lives only until this lambda returns.
    Track edited(walk.token, *t);
    // Each property is drawn on its own, so several can change in one step, or none: that happens
    // in 1/2 * 2/3 * 1/2 * 2/3 * 2/3, or 2 of 27 draws.
    if (walk.OneIn(2)) edited.SetName(walk.token, L"Track " + std::to_wstring(walk.Pick(20)));
    if (walk.OneIn(3)) edited.SetUseDeviceName(walk.token, walk.OneIn(2));
    if (walk.OneIn(2)) edited.SetColor(walk.token, walk.OneIn(2), static_cast<std::uint32_t>(walk.Pick(0x1000000)));
    if (walk.OneIn(3)) edited.SetHeight(walk.token, float(walk.Between(1, 4)));
    // Pick(25) gives 0 to 24, so the transposition runs from -12 to 12.
    if (walk.OneIn(3)) edited.SetTranspose(walk.token, walk.OneIn(2), static_cast<int>(walk.Pick(25) - 12));
    return std::make_unique<EditTrackPropertiesAction>(t, edited);
  }));
  // Registered without ForTrack because it needs no existing track: AnyPlace may give null, so a
  // step can also be made in an arrangement that has no tracks.
  makers.push_back({"NewTrackAction", [](WalkContext& walk) {
    return On(walk.arrangement, std::make_unique<NewTrackAction>(NewNamedTrack(walk), AnyPlace(walk)));
  }});
  makers.push_back(ForTrack("NewParentTrackAction", [](WalkContext& walk, Track* t) {
    return std::make_unique<NewParentTrackAction>(walk.token, NewNamedTrack(walk), t);
  }));
  makers.push_back(ForTrack("NewEffectTrackAction", [](WalkContext& walk, Track* t) {
    return std::make_unique<NewEffectTrackAction>(walk.token, walk.arrangement,
                                                  walk.PickFrom(walk.ObjectsOf(ObjectType::DeviceMap)), t);
  }));
  makers.push_back({"MoveToNewGroupAction", [](WalkContext& walk) -> std::optional<WalkStep> {
    const std::vector<Track*> tracks = walk.Tracks();
    if (tracks.empty()) return std::nullopt;
    const std::size_t first = std::size_t(walk.Pick(std::int64_t(tracks.size())));
    // Drawn from the tracks at or after first, so last is never before it: with five tracks and
    // first at 3, Pick(2) gives 3 or 4. As first is below the size, Pick gets at least 1, and a
    // range of a single track is possible.
    const std::size_t last = first + std::size_t(walk.Pick(std::int64_t(tracks.size() - first)));
    return On(walk.arrangement,
              std::make_unique<MoveToNewGroupAction>(walk.token, NewNamedTrack(walk), tracks[first], tracks[last]));
  }});
  // The integer is -1, 0 or 1. The place is drawn independently of the moved track, so it can be
  // that same track, or null.
  makers.push_back(ForTrack("MoveTrackAction", [](WalkContext& walk, Track* t) {
    return std::make_unique<MoveTrackAction>(t, AnyPlace(walk), static_cast<int>(walk.Pick(3) - 1), walk.OneIn(2));
  }));
  makers.push_back({"MoveEffectTrackAction", [](WalkContext& walk) -> std::optional<WalkStep> {
    // Mostly a track that processes a chain child, as the drag offers it.
    std::vector<Track*> effects;
    for (Track* t : walk.Tracks())
      if (t->GetChainChild() != nullptr) effects.push_back(t);
    // One draw in five takes any track, so that moves of tracks without a chain child are tried
    // too. With no effects found, the short circuit skips that draw and PickFrom does not see an
    // empty list.
    Track* effect = effects.empty() || walk.OneIn(5) ? walk.AnyTrack() : walk.PickFrom(effects);
    Track* target = walk.AnyTrack();
    // A track is not offered as its own target, so an arrangement with a single track yields no
    // step here.
    if (effect == nullptr || target == effect) return std::nullopt;
    return On(walk.arrangement, std::make_unique<MoveEffectTrackAction>(walk.token, effect, target));
  }});
  // The chain above a track replaced by a copy of another track's chain.
  makers.push_back({"ReplaceEffectChain", [](WalkContext& walk) -> std::optional<WalkStep> {
    // Source is the track whose chain gets replaced and chain is the one copied from. They are
    // drawn separately and may be the same track.
    Track* source = walk.AnyTrack();
    Track* chain = walk.AnyTrack();
    if (source == nullptr || chain == nullptr) return std::nullopt;
    auto compound = std::make_unique<CompoundAction>();
    compound->SetName(L"Replace effect chain");
    // The clipboard is filled, used and emptied inside the callback, so making the step copies
    // nothing and no copies wait on the clipboard between making and performing it.
    return Live(walk.arrangement, std::move(compound), [&walk, source, chain](CompoundAction& c) {
      walk.clipboard.CopyTracks(walk.token, *chain->ChainTop(), true, false);
      ReplaceEffectChain(walk.token, *source->ChainEnd(), &c, walk.clipboard);
      // Must come after ReplaceEffectChain, which reads the copied tracks from the clipboard.
      walk.clipboard.Clear(walk.token);
    });
  }});
  // A template saved from one track and merged at another, in every mode.
  for (const auto& [name, merge] : kTemplateMerges)
    makers.push_back({name, [merge = merge](WalkContext& walk) -> std::optional<WalkStep> {
      Track* saved = walk.AnyTrack();
      // Drawn apart from saved, so a template can also be merged at the very track it was saved
      // from.
      Track* at = walk.AnyTrack();
      if (saved == nullptr || at == nullptr) return std::nullopt;
      const auto mode = static_cast<TemplateMode>(walk.Pick(4));
      // Nothing is built until the walk runs this callback. It keeps plain pointers to both
      // tracks, so they must still exist at that moment.
      return PushedBy(walk.arrangement, [&walk, merge, saved, at, mode] {
        // Owned holds the template project until the merge has returned and lets go of it at the
        // end of the callback.
        Owned<Project> project{BuildTemplateProject(walk.token, *saved, mode)};
        merge(walk.token, walk.arrangement, *at, *project);
      });
    }});
  // The place is drawn from all tracks and may be the duplicated track itself, or null one time in
  // four or when there are no tracks.
  makers.push_back(ForTrack("DuplicateTrackAction", [](WalkContext& walk, Track* t) {
    return std::make_unique<DuplicateTrackAction>(walk.token, t, AnyPlace(walk), static_cast<int>(walk.Pick(3) - 1),
                                                  walk.OneIn(2));
  }));
  makers.push_back(ForTrack("InsertTrackAction", [](WalkContext& walk, Track* t) {
    walk.clipboard.CopyTracks(walk.token, *t, walk.OneIn(2), walk.OneIn(2));
    // The clipboard is emptied before the action is performed, so the constructor has to take from
    // it whatever the insertion needs later.
    auto action = std::make_unique<InsertTrackAction>(walk.token, walk.clipboard, walk.arrangement, AnyPlace(walk),
                                                      static_cast<int>(walk.Pick(3) - 1), static_cast<int>(walk.Pick(2)));
    walk.clipboard.Clear(walk.token);
    return action;
  }));
  makers.push_back(ForTrack("AssignInputMapAction", [](WalkContext& walk, Track* t) {
    return std::make_unique<AssignInputMapAction>(walk.token, t, walk.PickFrom(walk.ObjectsOf(ObjectType::DeviceMap)),
                                                  walk.OneIn(2));
  }));
  // This maker and the next work on the arrangement as a whole, so they are registered without
  // ForTrack and do not depend on a track being there.
  makers.push_back({"SelectAutoInputMapAction", [](WalkContext& walk) {
    return On(walk.arrangement, std::make_unique<SelectAutoInputMapAction>(
                                    walk.token, walk.arrangement, walk.PickFrom(walk.ObjectsOf(ObjectType::DeviceMap))));
  }});
  makers.push_back({"DeselectAutoInputMapAction", [](WalkContext& walk) {
    return On(walk.arrangement, std::make_unique<DeselectAutoInputMapAction>(
                                    walk.arrangement, walk.PickFrom(walk.ObjectsOf(ObjectType::DeviceMap))));
  }});
  // One time in four null is passed in place of a device map, so the step without an assignment is
  // walked as well. The preset and parameter makers below draw in the same way.
  makers.push_back(ForTrack("AssignDeviceMapAction", [](WalkContext& walk, Track* t) {
    return std::make_unique<AssignDeviceMapAction>(t, walk.OneIn(4) ? nullptr
                                                                    : walk.PickFrom(walk.ObjectsOf(ObjectType::DeviceMap)));
  }));
  makers.push_back(ForTrack("AssignPresetAction", [](WalkContext& walk, Track* t) {
    return std::make_unique<AssignPresetAction>(t, walk.OneIn(4) ? nullptr
                                                                 : walk.PickFrom(walk.ObjectsOf(ObjectType::Preset)));
  }));
  makers.push_back(ForTrack("AssignParameterAction", [](WalkContext& walk, Track* t) {
    return std::make_unique<AssignParameterAction>(
        t, walk.OneIn(4) ? nullptr : walk.PickFrom(walk.ObjectsOf(ObjectType::Parameter)));
  }));
}

}  // namespace tarvik_test
