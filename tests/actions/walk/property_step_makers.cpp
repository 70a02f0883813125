// Steps of the property edits of single events and of the track tags.
#include "actions/events/crossfade_events_action.h"
#include "actions/properties/edit_track_tags_action.h"
#include "actions/properties/event_placement_actions.h"
#include "actions/properties/event_property_actions.h"
#include "tests/actions/walk/step_makers.h"

namespace tarvik_test {
namespace {

// Picks an arrangement event of the given kind, or null when none is found. The cast is valid only
// because the filter compares the kind, so T and kind must name the same event type at each call.
template <class T>
T* AnyOf(WalkContext& walk, EventKind kind) {
  return static_cast<T*>(walk.AnyEvent(walk.arrangement, [kind](const Event& e) { return e.Kind() == kind; }));
}

// The subtractions centre the signed fields on 0: gain runs from -1200 to 1200 and pan from -100
// to 100. Curve values run from 0 to 100 and fade lengths from 0 to 7 * 128 = 896.
SoundEventFade AnyFade(WalkContext& walk) {
  SoundEventFade fade;
  fade.gain = static_cast<std::int16_t>(walk.Pick(2401) - 1200);
  fade.pan = static_cast<std::int8_t>(walk.Pick(201) - 100);
  fade.fadeInCurve[0] = static_cast<std::uint8_t>(walk.Pick(101));
  fade.fadeInCurve[1] = static_cast<std::uint8_t>(walk.Pick(101));
  fade.fadeOutCurve[0] = static_cast<std::uint8_t>(walk.Pick(101));
  fade.fadeOutCurve[1] = static_cast<std::uint8_t>(walk.Pick(101));
  fade.fadeIn = walk.Pick(8) * 128;
  fade.fadeOut = walk.Pick(8) * 128;
  return fade;
}

}  // namespace

// Most makers here look for a fitting event or track in the arrangement and return nullopt when
// there is none, then build one action with drawn values for On. The adjust session differs: it is
// created inside a callback for PushedBy instead of being handed over as a finished action.
void AddPropertyStepMakers(StepMakers& makers) {
  // The Adjust Sound Events dialog changing its values a few times: one
  // step however many changes it makes.
  makers.push_back({"SoundEventAdjustSession", [](WalkContext& walk) -> std::optional<WalkStep> {
    std::vector<SoundEventFade> changes;
    for (std::int64_t n = walk.Between(1, 3); n > 0; --n) changes.push_back(AnyFade(walk));
    const bool relative = walk.OneIn(2);
    // The changes and the relative flag are copied into the callback, being locals of the maker.
    // The session lives inside the callback, so it ends before the callback returns.
    return PushedBy(walk.arrangement, [&walk, changes, relative] {
      SoundEventAdjustSession session(walk.arrangement);
      for (const SoundEventFade& change : changes)
        session.Apply(walk.token, [&](const SoundEvent&, const SoundEventFade& old) {
          // Absolute mode replaces the whole fade. Relative mode starts from the old one and
          // alters only gain and fade-in, so pan, curves and fade-out stay as they were.
          if (!relative) return change;
          SoundEventFade fade = old;
          // The sum is made and clamped as int before it is narrowed: old gain 1000 with a change
          // of 1000 gives 1250, which is cut to 1200.
          fade.gain = static_cast<std::int16_t>(std::clamp(old.gain + change.gain / 4, -4800, 1200));
          fade.fadeIn = old.fadeIn + change.fadeIn;
          return fade;
        });
    });
  }});
  makers.push_back({"EditMarkerAction", [](WalkContext& walk) -> std::optional<WalkStep> {
    auto* m = AnyOf<MarkerEvent>(walk, EventKind::Marker);
    if (m == nullptr) return std::nullopt;
    return On(walk.arrangement, std::make_unique<EditMarkerAction>(
                                    m, walk.OneIn(3) ? L"" : L"Mark " + std::to_wstring(walk.Pick(50)), walk.OneIn(2)));
  }});
  makers.push_back({"EditTempoAction", [](WalkContext& walk) -> std::optional<WalkStep> {
    auto* t = AnyOf<TempoEvent>(walk, EventKind::Tempo);
    if (t == nullptr) return std::nullopt;
    // One draw decides both scale arguments: either a value from 0 to 4095 with a name, or -1 with
    // empty text. The denominator is a power of two from 1 to 16.
    const bool scale = walk.OneIn(2);
    return On(walk.arrangement,
              std::make_unique<EditTempoAction>(
                  t, static_cast<std::uint8_t>(walk.Between(1, 9)), static_cast<std::uint8_t>(1 << walk.Pick(5)),
                  static_cast<std::uint32_t>(walk.Between(40, 240)) * 10000, static_cast<std::uint8_t>(walk.Pick(12)),
                  scale ? static_cast<std::int16_t>(walk.Pick(4096)) : std::int16_t(-1), scale ? L"Scale" : L""));
  }});
  makers.push_back({"EditParameterEventAction", [](WalkContext& walk) -> std::optional<WalkStep> {
    auto* p = AnyOf<ParamEvent>(walk, EventKind::Param);
    if (p == nullptr) return std::nullopt;
    auto action = std::make_unique<EditParameterEventAction>(p);
    action->SetNewValue(static_cast<std::uint32_t>(walk.Pick(128)));
    return On(walk.arrangement, std::move(action));
  }});
  makers.push_back({"EditSoundEventNameAction", [](WalkContext& walk) -> std::optional<WalkStep> {
    auto* s = AnyOf<SoundEvent>(walk, EventKind::Sound);
    if (s == nullptr) return std::nullopt;
    return On(walk.arrangement, std::make_unique<EditSoundEventNameAction>(
                                    s, walk.OneIn(3) ? L"" : L"Take " + std::to_wstring(walk.Pick(9))));
  }});
  makers.push_back({"EditSoundEventFadeAction", [](WalkContext& walk) -> std::optional<WalkStep> {
    auto* s = AnyOf<SoundEvent>(walk, EventKind::Sound);
    if (s == nullptr) return std::nullopt;
    const auto a = static_cast<std::uint8_t>(walk.Pick(101));
    const auto b = static_cast<std::uint8_t>(walk.Pick(101));
    // The first two cases pass just two curve values through a factory function, while the last
    // replaces the fade as a whole with AnyFade.
    switch (walk.Pick(3)) {
      case 0: return On(walk.arrangement, EditSoundEventFadeAction::FadeInCurve(s, a, b));
      case 1: return On(walk.arrangement, EditSoundEventFadeAction::FadeOutCurve(s, a, b));
      default: return On(walk.arrangement, std::make_unique<EditSoundEventFadeAction>(s, AnyFade(walk)));
    }
  }});
  makers.push_back({"EditCrossfadeCurvesAction", [](WalkContext& walk) -> std::optional<WalkStep> {
    auto* out = AnyOf<SoundEvent>(walk, EventKind::Sound);
    auto* in = AnyOf<SoundEvent>(walk, EventKind::Sound);
    // Two separate draws can give the same event, and a crossfade needs two different ones, so
    // such a draw makes no step.
    if (out == nullptr || in == out) return std::nullopt;
    return On(walk.arrangement,
              std::make_unique<EditCrossfadeCurvesAction>(out, in, static_cast<std::uint8_t>(walk.Pick(101)),
                                                          static_cast<std::uint8_t>(walk.Pick(101))));
  }});
  makers.push_back({"MoveEventToTrackAction", [](WalkContext& walk) -> std::optional<WalkStep> {
    // Only events that carry a track qualify. The target is drawn without regard to the event's
    // present track, so a move to the same track can occur.
    Event* e = walk.AnyEvent(walk.arrangement, [](const Event& x) { return x.HasTrack(); });
    Track* track = walk.AnyTrack();
    if (e == nullptr || track == nullptr) return std::nullopt;
    return On(walk.arrangement, std::make_unique<MoveEventToTrackAction>(e, track));
  }});
  makers.push_back({"SetCompositeTakeAction", [](WalkContext& walk) -> std::optional<WalkStep> {
    auto* s = AnyOf<SoundEvent>(walk, EventKind::Sound);
    Sound* take = walk.PickFrom(walk.Sounds());
    if (s == nullptr || take == nullptr) return std::nullopt;
    return On(walk.arrangement, std::make_unique<SetCompositeTakeAction>(s, take, walk.Pick(4) * 256,
                                                                          L"Take " + std::to_wstring(walk.Pick(9))));
  }});
  makers.push_back({"EditTrackTagsAction", [](WalkContext& walk) {
    auto action = std::make_unique<EditTrackTagsAction>();
    if (walk.OneIn(2)) {
      // The action gets both the old and the new definitions, so before must be read from the
      // arrangement as it is now. All kMaxTags slots are copied, whatever the count.
      std::array<TagDefinition, kMaxTags> before{}, after{};
      const int count = walk.arrangement.GetTagCount();
      for (int i = 0; i < kMaxTags; ++i) before[std::size_t(i)] = walk.arrangement.GetTagDefinition(i);
      // Between 0 and 4 definitions, where 0 drops them all; kMaxTags must therefore be at least
      // 4. Slots from newCount on keep their empty value.
      const int newCount = static_cast<int>(walk.Pick(5));
      for (int i = 0; i < newCount; ++i) {
        after[std::size_t(i)].name = L"Tag " + std::to_wstring(walk.Pick(20));
        after[std::size_t(i)].exclusiveGroup = walk.OneIn(3);
        after[std::size_t(i)].inherited = walk.OneIn(2);
      }
      action->SetDefinitions(count, before, newCount, after);
    }
    // Tracks are drawn independently of the definitions, so a step may change definitions, tracks,
    // both or neither.
    for (Track* t : walk.Tracks())
      if (walk.OneIn(2)) action->AddTrack(t, static_cast<std::uint32_t>(walk.Pick(16)));
    return On(walk.arrangement, std::move(action));
  }});
}

}  // namespace tarvik_test
