// Steps of the note actions: pitch and velocity changes, mirroring,
// splitting, resizing, moving by rows, the velocity pen and the drum map.
#include <array>

#include "actions/notes/adjust_velocities_action.h"
#include "actions/notes/draw_velocity_action.h"
#include "actions/notes/mirror_note_actions.h"
#include "actions/notes/move_note_events_action.h"
#include "actions/notes/note_map_actions.h"
#include "actions/notes/note_value_actions.h"
#include "actions/notes/resize_note_actions.h"
#include "actions/notes/split_note_events_action.h"
#include "tests/actions/walk/note_rows_table.h"
#include "tests/actions/walk/step_makers.h"

namespace tarvik_test {
namespace {

// The arrangement or a note sequence.
Sequence& AnyNoteOwner(WalkContext& walk) {
  // Without a note sequence in the project the arrangement is used; otherwise it still gets about
  // one draw in five. The result refers to an existing object, so callers need no null check.
  Sequence* notes = walk.PickFrom(walk.SequencesOf(SequenceKind::Notes));
  return notes != nullptr && !walk.OneIn(5) ? *notes : walk.arrangement;
}

// The second flag is forced on when pitches is off, so the action is never built with both flags
// off. With pitches on, the second flag is drawn freely, which gives the combined case as well.
template <class Action>
StepMaker Mirror(const char* name) {
  return {name, [](WalkContext& walk) {
            Sequence& owner = AnyNoteOwner(walk);
            const bool pitches = walk.OneIn(2);
            return On(owner, std::make_unique<Action>(walk.token, owner, pitches, !pitches || walk.OneIn(2)));
          }};
}

// Shared maker for the two resizing actions. The delta runs from -8 * 512 = -4096 to 8 * 512 =
// 4096 and can be 0, so shrinking, growing and a resize that changes nothing all occur; the
// minimum is 0, 256 or 512.
template <class Action>
StepMaker Resize(const char* name) {
  return {name, [](WalkContext& walk) {
            Sequence& owner = AnyNoteOwner(walk);
            const std::int64_t delta = (walk.Pick(17) - 8) * 512;
            const std::int64_t minimum = walk.Pick(3) * 256;
            // Only ResizeNotesAction gets a fifth argument. The compile-time branch drops the
            // other call, so each Action needs just the constructor that its own branch uses.
            if constexpr (std::is_same_v<Action, ResizeNotesAction>)
              return On(owner, std::make_unique<Action>(walk.token, owner, delta, minimum,
                                                        walk.OneIn(2) ? 0 : walk.Between(1, 8) * 1024));
            else
              return On(owner, std::make_unique<Action>(walk.token, owner, delta, minimum));
          }};
}

}  // namespace

// Actions that are complete once constructed go through On. The two velocity actions that are fed
// by later calls go through Live, with a callback that makes those calls. Random values are drawn
// in the maker and not in the callback, so the callback works from fixed values.
void AddNoteStepMakers(StepMakers& makers) {
  makers.push_back({"TransposeEventsAction", [](WalkContext& walk) {
    Sequence& owner = AnyNoteOwner(walk);
    return On(owner, std::make_unique<TransposeEventsAction>(walk.token, owner,
                                                             static_cast<std::int32_t>(walk.Pick(49) - 24)));
  }});
  makers.push_back({"EditAttackVelocityAction", [](WalkContext& walk) {
    Sequence& owner = AnyNoteOwner(walk);
    return On(owner, std::make_unique<EditAttackVelocityAction>(walk.token, owner,
                                                                static_cast<std::int32_t>(walk.Pick(161) - 80)));
  }});
  makers.push_back(Mirror<InvertNotesAction>("InvertNotesAction"));
  makers.push_back(Mirror<ReverseNotesAction>("ReverseNotesAction"));
  makers.push_back({"SplitNoteEventsAction", [](WalkContext& walk) {
    Sequence& owner = AnyNoteOwner(walk);
    return On(owner, std::make_unique<SplitNoteEventsAction>(walk.token, owner, walk.AnyPosition(owner)));
  }});
  makers.push_back(Resize<ResizeNoteStartAction>("ResizeNoteStartAction"));
  makers.push_back(Resize<ResizeNotesAction>("ResizeNotesAction"));
  makers.push_back({"MoveNoteEventsAction", [](WalkContext& walk) {
    Sequence& owner = AnyNoteOwner(walk);
    // Moves by -8192 to 8192 in position and by -4 to 4 rows. The sequences also hold notes
    // outside 36 to 55, since FreshNote draws from 36 to 84, so notes without a row take part.
    return On(owner, std::make_unique<MoveNoteEventsAction>(walk.token, owner, (walk.Pick(17) - 8) * 1024,
                                                            DrumRows(static_cast<std::int32_t>(walk.Pick(9) - 4))));
  }});
  makers.push_back({"AdjustVelocitiesAction", [](WalkContext& walk) {
    Sequence& owner = AnyNoteOwner(walk);
    VelocityAdjustment s;
    s.targetVelocity = static_cast<std::int32_t>(walk.Pick(128));
    s.targetRelease = static_cast<std::int32_t>(walk.Pick(128));
    s.compressVelocity = static_cast<std::int32_t>(walk.Pick(201) - 100);
    s.compressRelease = static_cast<std::int32_t>(walk.Pick(101));
    s.offsetVelocity = static_cast<std::int32_t>(walk.Pick(61) - 30);
    s.offsetRelease = static_cast<std::int32_t>(walk.Pick(61) - 30);
    s.randomVelocity = static_cast<std::int32_t>(walk.Pick(50));
    s.randomRelease = static_cast<std::int32_t>(walk.Pick(50));
    s.seed = walk.random();
    // Compute runs once or twice on the same action with equal settings, the seed included, so
    // computing again over an earlier result is covered.
    const int computes = static_cast<int>(walk.Between(1, 2));
    return Live(owner, std::make_unique<AdjustVelocitiesAction>(walk.token, owner),
                [&walk, &owner, s, computes](AdjustVelocitiesAction& a) {
                  for (int i = 0; i < computes; ++i) a.Compute(walk.token, owner, s);
                });
  }});
  makers.push_back({"DrawVelocityAction", [](WalkContext& walk) {
    Sequence& owner = AnyNoteOwner(walk);
    // All strokes are drawn up front, while the owner is in the state the maker sees; the callback
    // only replays them in order.
    std::vector<std::pair<std::int64_t, std::int32_t>> strokes;
    for (std::int64_t n = walk.Between(1, 6); n > 0; --n)
      strokes.push_back({walk.AnyPosition(owner), static_cast<std::int32_t>(walk.Pick(128))});
    return Live(owner, std::make_unique<DrawVelocityAction>(walk.OneIn(2), walk.OneIn(2), walk.OneIn(3)),
                [&walk, &owner, strokes](DrawVelocityAction& a) {
                  for (auto [x, value] : strokes) a.Draw(walk.token, owner, x, value);
                });
  }});
  // The return type is spelled out because nullopt and the result of On would otherwise deduce
  // different types. An empty result means that no track was there to act on.
  makers.push_back({"DrumMapModeAction", [](WalkContext& walk) -> std::optional<WalkStep> {
    Track* track = walk.AnyTrack();
    if (track == nullptr) return std::nullopt;
    return On(walk.arrangement, std::make_unique<DrumMapModeAction>(*track));
  }});
  makers.push_back({"SetDrumMapPropertiesAction", [](WalkContext& walk) -> std::optional<WalkStep> {
    Track* track = walk.AnyTrack();
    if (track == nullptr) return std::nullopt;
    auto action = std::make_unique<SetDrumMapPropertiesAction>(walk.token, *track);
    // Sets no, one or two entries. The same key can be drawn twice, so a second SetKeyEntry for
    // one key is possible, and fields that are not drawn keep the defaults of NoteMapEntry.
    for (std::int64_t n = walk.Pick(3); n > 0; --n) {
      NoteMapEntry entry;
      if (!walk.OneIn(3)) entry.mapping = static_cast<int>(walk.Pick(128));
      if (walk.OneIn(2)) entry.name = L"Key " + std::to_wstring(walk.Pick(100));
      action->SetKeyEntry(walk.token, static_cast<int>(walk.Between(30, 50)), entry);
    }
    // newMuted is filled only together with setMuted. The set can still end up empty when none of
    // the notes 36 to 47 is drawn.
    if (walk.OneIn(2)) {
      action->setMuted = true;
      for (int note = 36; note < 48; ++note)
        if (walk.OneIn(3)) action->newMuted.Set(note, true);
    }
    return On(walk.arrangement, std::move(action));
  }});
}

}  // namespace tarvik_test
