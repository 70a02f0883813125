#pragma once
// Processing of a frame range of a sound: the processed samples are
// computed into the action's saved channels when it is built, while the
// sound still holds the old ones; performing the action swaps them in and
// undo swaps the old blocks back. Each maker builds the action over
// [first, first + count) and returns it for the sound's history; frames of
// the range past a channel's end count as zeros.

#include <cstdint>
#include <memory>
#include <string>

#include "actions/samples/sample_data_action.h"

class SampleProcessAction : public SampleDataAction {
 public:
  static std::unique_ptr<SampleProcessAction> MakeSilence(LockToken& token, Sound& sound, std::int64_t first,
                                                          std::int64_t count);
  // The loudest sample of the range, over all channels, goes to full scale
  // of its sign; a range already there (or silent) is saved unchanged.
  static std::unique_ptr<SampleProcessAction> MakeNormalize(LockToken& token, Sound& sound, std::int64_t first,
                                                            std::int64_t count);
  // Gain 1 - ((n - k) / n)^2 for frame k of n.
  static std::unique_ptr<SampleProcessAction> MakeFadeIn(LockToken& token, Sound& sound, std::int64_t first,
                                                         std::int64_t count);
  // Gain 1 - (k / n)^2 for frame k of n.
  static std::unique_ptr<SampleProcessAction> MakeFadeOut(LockToken& token, Sound& sound, std::int64_t first,
                                                          std::int64_t count);
  static std::unique_ptr<SampleProcessAction> MakeReverse(LockToken& token, Sound& sound, std::int64_t first,
                                                          std::int64_t count);
  static std::unique_ptr<SampleProcessAction> MakeInvertPhase(LockToken& token, Sound& sound, std::int64_t first,
                                                              std::int64_t count);
  // Channel i takes the range of channel i - 1, the first that of the last.
  static std::unique_ptr<SampleProcessAction> MakeRotateChannels(LockToken& token, Sound& sound,
                                                                 std::int64_t first, std::int64_t count);

 private:
  SampleProcessAction(LockToken& token, Sound& sound, std::int64_t first, std::int64_t count, std::wstring name);

  // Blank saved channels filled with f(sample, k) of every frame k.
  template <class F>
  void Transform(LockToken& token, Sound& sound, ProgressTask* progress, F f);
  template <class Gain>
  static std::unique_ptr<SampleProcessAction> MakeFade(LockToken& token, Sound& sound, std::int64_t first,
                                                       std::int64_t count, std::wstring name, Gain gain);
};
