// Steps of the sample-data actions on sounds: range edits, processing,
// pasting copied samples and the waveform pencil.
#include "actions/samples/edit_waveform_action.h"
#include "actions/samples/sample_crop_segment_action.h"
#include "actions/samples/sample_delete_segment_action.h"
#include "actions/samples/sample_insert_blank_action.h"
#include "actions/samples/sample_paste_segment_action.h"
#include "actions/samples/sample_process_action.h"
#include "tests/actions/walk/step_makers.h"

namespace tarvik_test {
namespace {

using SampleRange = std::unique_ptr<EditAction> (*)(LockToken&, Sound&, std::int64_t, std::int64_t);

// Gives a constructor the SampleRange signature. The result is converted to a pointer to
// EditAction here, so actions of different types fit in one table.
template <class Action>
std::unique_ptr<EditAction> Range(LockToken& token, Sound& sound, std::int64_t first, std::int64_t count) {
  return std::make_unique<Action>(token, sound, first, count);
}
// Does the same for factory functions. These return a pointer to SampleProcessAction, so their
// addresses do not match SampleRange; with Make as a template argument each instance is a plain
// function that does.
template <std::unique_ptr<SampleProcessAction> (*Make)(LockToken&, Sound&, std::int64_t, std::int64_t)>
std::unique_ptr<EditAction> Process(LockToken& token, Sound& sound, std::int64_t first, std::int64_t count) {
  return Make(token, sound, first, count);
}

// Each row becomes one step maker under the name given, so a new action on a frame range needs
// only a row here.
const std::pair<const char*, SampleRange> kRangeActions[] = {
    {"SampleDeleteSegmentAction", Range<SampleDeleteSegmentAction>},
    {"SampleCutSegmentAction", Range<SampleCutSegmentAction>},
    {"SampleInsertBlankAction", Range<SampleInsertBlankAction>},
    {"SampleCropSegmentAction", Range<SampleCropSegmentAction>},
    {"SampleProcessAction silence", Process<SampleProcessAction::MakeSilence>},
    {"SampleProcessAction normalize", Process<SampleProcessAction::MakeNormalize>},
    {"SampleProcessAction fade in", Process<SampleProcessAction::MakeFadeIn>},
    {"SampleProcessAction fade out", Process<SampleProcessAction::MakeFadeOut>},
    {"SampleProcessAction reverse", Process<SampleProcessAction::MakeReverse>},
    {"SampleProcessAction invert phase", Process<SampleProcessAction::MakeInvertPhase>},
    {"SampleProcessAction rotate channels", Process<SampleProcessAction::MakeRotateChannels>},
};

// A frame range inside the sound (sometimes reaching past a block edge).
std::pair<std::int64_t, std::int64_t> AnyFrames(WalkContext& walk, const Sound& sound) {
  // The lower bound of 1 keeps the argument of Pick above zero for an empty sound. The count is
  // limited both by the frames left and by 70000: in a sound of 100000 frames, first 90000 allows
  // up to 10000 and first 10000 up to 70000.
  const std::int64_t frames = std::max<std::int64_t>(sound.GetEndPosition(), 1);
  const std::int64_t first = walk.Pick(frames);
  return {first, 1 + walk.Pick(std::min<std::int64_t>(frames - first, 70000))};
}

// Copies a range of a sound and pastes it into the same sound. The position is drawn from the end
// position plus 1, so pasting right at the end is possible.
template <class Action>
StepMaker PasteSamples(const char* name) {
  return {name, [](WalkContext& walk) -> std::optional<WalkStep> {
            Sound* sound = walk.PickFrom(walk.Sounds());
            if (sound == nullptr) return std::nullopt;
            const auto [first, count] = AnyFrames(walk, *sound);
            walk.clipboard.CopySoundRange(walk.token, *sound, first, count, 0, nullptr);
            auto action = std::make_unique<Action>(walk.token, walk.clipboard, *sound,
                                                   walk.Pick(sound->GetEndPosition() + 1), 0);
            // The clipboard is emptied before the step is returned, so the action has to take what
            // it needs from it in its constructor.
            walk.clipboard.Clear(walk.token);
            return On(*sound, std::move(action));
          }};
}

}  // namespace

void AddSampleStepMakers(StepMakers& makers) {
  // The init-capture copies the function pointer, so a maker does not depend on the loop's binding
  // after the loop ends.
  for (const auto& [name, make] : kRangeActions)
    makers.push_back({name, [make = make](WalkContext& walk) -> std::optional<WalkStep> {
      Sound* sound = walk.PickFrom(walk.Sounds());
      if (sound == nullptr) return std::nullopt;
      const auto [first, count] = AnyFrames(walk, *sound);
      return On(*sound, make(walk.token, *sound, first, count));
    }});
  makers.push_back(PasteSamples<SamplePasteSegmentAction>("SamplePasteSegmentAction"));
  makers.push_back(PasteSamples<SampleInsertSegmentAction>("SampleInsertSegmentAction"));
  makers.push_back({"EditWaveformAction", [](WalkContext& walk) -> std::optional<WalkStep> {
    Sound* sound = walk.PickFrom(walk.Sounds());
    // The channel test comes first because Pick below needs at least one channel to choose from.
    if (sound == nullptr || sound->GetChannelCount() == 0) return std::nullopt;
    SoundChannel& channel = *sound->GetChannel(static_cast<std::int32_t>(walk.Pick(sound->GetChannelCount())));
    struct Line {
      std::int64_t x0, x1;
      std::int32_t y0, y1;
    };
    std::vector<Line> lines;
    std::int64_t x = walk.Pick(std::max<std::int64_t>(sound->GetEndPosition(), 1));
    for (std::int64_t n = walk.Between(1, 4); n > 0; --n) {
      // Each line starts at the x where the one before ended and moves by -400 to 799 frames. Only
      // the low side is clamped: from x 100, a Pick of 50 gives -250, which becomes 0. The heights
      // are drawn anew for each line, so neighbouring lines need not meet in y.
      const std::int64_t to = std::max<std::int64_t>(0, x + walk.Pick(1200) - 400);
      lines.push_back({x, to, static_cast<std::int32_t>(walk.random()), static_cast<std::int32_t>(walk.random())});
      x = to;
    }
    // The lines are copied into the callback because the vector ends with the maker. They are
    // drawn in order on one action, so later lines go over earlier ones where they overlap.
    return Live(*sound, std::make_unique<EditWaveformAction>(channel), [&walk, sound, lines](EditWaveformAction& a) {
      for (const Line& l : lines) a.DrawLine(walk.token, *sound, l.x0, l.y0, l.x1, l.y1);
    });
  }});
}

}  // namespace tarvik_test
