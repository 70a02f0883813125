#include "actions/samples/sample_process_action.h"

#include <algorithm>

#include "actions/samples/progress_share.h"
#include "actions/samples/sample_arithmetic.h"
#include "actions/samples/sample_frame_walk.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/sounds/sound.h"

using namespace sample_arithmetic;

SampleProcessAction::SampleProcessAction(LockToken& token, Sound& sound, std::int64_t first, std::int64_t count,
                                         std::wstring name)
    : SampleDataAction(token, sound, first, count) {
  SetName(std::move(name));
}

template <class F>
void SampleProcessAction::Transform(LockToken& token, Sound& sound, ProgressTask* progress, F f) {
  if (!LoadSource(token, sound)) return;
  AddBlankCopies(token);
  const std::int32_t format = sound.GetSampleFormat();
  WalkFrames(token, LiveChannels(), SavedPointers(), First(), RangeLength(), progress,
             [&](const void* source, void* destination, std::int32_t frames, std::int64_t k) {
               WithSampleType(format, [&](auto zero) {
                 using T = decltype(zero);
                 const auto* s = static_cast<const T*>(source);
                 auto* d = static_cast<T*>(destination);
                 for (std::int32_t j = 0; j < frames; ++j) d[j] = f(s[j], k + j);
               });
             });
}

std::unique_ptr<SampleProcessAction> SampleProcessAction::MakeSilence(LockToken& token, Sound& sound,
                                                                      std::int64_t first, std::int64_t count) {
  std::unique_ptr<SampleProcessAction> action(
      new SampleProcessAction(token, sound, first, count, GetText(text_id::edit_Silence)));
  // Blank saved channels hold no samples: they already read as silence.
  action->AddBlankCopies(token);
  return action;
}

std::unique_ptr<SampleProcessAction> SampleProcessAction::MakeNormalize(LockToken& token, Sound& sound,
                                                                        std::int64_t first, std::int64_t count) {
  std::unique_ptr<SampleProcessAction> action(
      new SampleProcessAction(token, sound, first, count, GetText(text_id::edit_Normalize)));
  ProgressTask* progress = sound.currentProgress;
  const std::int32_t format = sound.GetSampleFormat();
  const std::int32_t bits = sound.GetBits();
  if (!action->LoadSource(token, sound)) return action;
  Extremes extremes;
  {
    ProgressShare scanning(progress, 0.0, 0.3);
    ScanFrames(token, action->LiveChannels(), action->First(), action->RangeLength(), scanning.Task(),
               [&](const void* samples, std::int32_t frames) {
                 WithSampleType(format, [&](auto zero) {
                   using T = decltype(zero);
                   const auto* s = static_cast<const T*>(samples);
                   for (std::int32_t j = 0; j < frames; ++j) extremes.Take(double(s[j]));
                 });
               });
  }
  ProgressShare writing(progress, 0.3, 1.0);
  if (NothingToNormalize(format, bits, extremes)) {
    action->SaveRange(token, writing.Task());
    return action;
  }
  const Normalizer scale(bits, extremes);
  action->Transform(token, sound, writing.Task(), [&](auto sample, std::int64_t) { return scale(sample); });
  return action;
}

template <class Gain>
std::unique_ptr<SampleProcessAction> SampleProcessAction::MakeFade(LockToken& token, Sound& sound,
                                                                   std::int64_t first, std::int64_t count,
                                                                   std::wstring name, Gain gain) {
  std::unique_ptr<SampleProcessAction> action(new SampleProcessAction(token, sound, first, count, std::move(name)));
  const std::int64_t n = action->RangeLength();
  const std::int32_t bits = sound.GetBits();
  action->Transform(token, sound, sound.currentProgress,
                    [&](auto sample, std::int64_t k) { return sample_arithmetic::Gain(sample, gain(k, n), bits); });
  return action;
}

std::unique_ptr<SampleProcessAction> SampleProcessAction::MakeFadeIn(LockToken& token, Sound& sound,
                                                                     std::int64_t first, std::int64_t count) {
  return MakeFade(token, sound, first, count, L"Fade-in", FadeInGain);
}

std::unique_ptr<SampleProcessAction> SampleProcessAction::MakeFadeOut(LockToken& token, Sound& sound,
                                                                      std::int64_t first, std::int64_t count) {
  return MakeFade(token, sound, first, count, L"Fade-out", FadeOutGain);
}

std::unique_ptr<SampleProcessAction> SampleProcessAction::MakeReverse(LockToken& token, Sound& sound,
                                                                      std::int64_t first, std::int64_t count) {
  std::unique_ptr<SampleProcessAction> action(
      new SampleProcessAction(token, sound, first, count, GetText(text_id::edit_Reverse)));
  if (!action->LoadSource(token, sound)) return action;
  action->AddBlankCopies(token);
  WalkFramesReversed(token, action->LiveChannels(), action->SavedPointers(), action->First(), action->RangeLength(),
                     sound.currentProgress);
  return action;
}

std::unique_ptr<SampleProcessAction> SampleProcessAction::MakeInvertPhase(LockToken& token, Sound& sound,
                                                                          std::int64_t first, std::int64_t count) {
  std::unique_ptr<SampleProcessAction> action(
      new SampleProcessAction(token, sound, first, count, GetText(text_id::edit_InvertPhase)));
  const std::int32_t bits = sound.GetBits();
  action->Transform(token, sound, sound.currentProgress,
                    [&](auto sample, std::int64_t) { return Invert(sample, bits); });
  return action;
}

std::unique_ptr<SampleProcessAction> SampleProcessAction::MakeRotateChannels(LockToken& token, Sound& sound,
                                                                             std::int64_t first, std::int64_t count) {
  std::unique_ptr<SampleProcessAction> action(
      new SampleProcessAction(token, sound, first, count, GetText(text_id::edit_RotateChannels)));
  if (!action->LoadSource(token, sound)) return action;
  action->SaveRange(token, sound.currentProgress);
  auto& saved = action->Saved();
  if (saved.size() > 1) std::rotate(saved.begin(), saved.end() - 1, saved.end());
  return action;
}
