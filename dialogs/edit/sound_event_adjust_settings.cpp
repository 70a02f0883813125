/*
 * Loads and saves the settings by walking the field table, so keys, ranges and defaults come from
 * one place. Adjusted applies the settings to an event's fade block, and TakeFrom fills them from
 * one. Fade times are tenths of a millisecond here and samples in the block, so both directions
 * need the sample rate.
 */
#include "dialogs/edit/sound_event_adjust_settings.h"

#include <algorithm>
#include <cmath>

#include "core/setup/ini_file.h"
#include "core/setup/setup_value_forms.h"

namespace {

constexpr const char* kAdjustSoundEventsSection = "AdjustSoundEvents1";

// Tenths of a millisecond to samples and back, each rounded to the nearest.
std::int64_t FadeSamples(std::int32_t tenths, std::int32_t rate) {
  // At 44100 Hz, 50 tenths (5 ms) are 220.5 samples and become 221. Adding a half rounds correctly
  // because fade times are not negative.
  return static_cast<std::int64_t>(static_cast<double>(tenths) * rate / 10000 + 0.5);
}

std::int32_t FadeTenths(std::int64_t samples, std::int32_t rate) {
  // Avoids a division by zero when there is no usable rate.
  if (rate <= 0) return 0;
  const double tenths = static_cast<double>(samples) / rate * 10000 + 0.5;
  // Held to the range before the cast, since a very long fade would not fit 32 bits.
  return static_cast<std::int32_t>(std::clamp(tenths, 0.0, static_cast<double>(kLongestFade)));
}

}  // namespace

void SoundEventAdjustSettings::Load(IniFile& file) {
  if (const auto on = ReadSetupBool(file, kAdjustSoundEventsSection, "Clipboard")) clipboard = *on;
  for (const SoundEventAdjustField& field : kSoundEventAdjustFields) {
    const auto number = ReadSetupNumber(file, kAdjustSoundEventsSection, field.key);
    // The range is applied on loading too, so an edited file cannot bring in a strength of 500; it
    // becomes 100.
    this->*field.member = number ? std::clamp(*number, field.minimum, field.maximum) : field.defaultValue;
    // The second curve point has no enable key of its own; it follows the flag loaded with the
    // first.
    if (field.enableKey != nullptr) this->*field.enabled = ReadSetupBool(file, kAdjustSoundEventsSection, field.enableKey).value_or(false);
  }
}

void SoundEventAdjustSettings::Save(IniFile& file) const {
  WriteSetupBool(file, kAdjustSoundEventsSection, "Clipboard", clipboard);
  for (const SoundEventAdjustField& field : kSoundEventAdjustFields)
    if (field.enableKey != nullptr) WriteSetupBool(file, kAdjustSoundEventsSection, field.enableKey, this->*field.enabled);
  for (const SoundEventAdjustField& field : kSoundEventAdjustFields) file.SetInt(kAdjustSoundEventsSection, field.key, this->*field.member);
}

SoundEventFade SoundEventAdjustSettings::Adjusted(const SoundEventFade& old, std::int32_t sampleRate) const {
  SoundEventFade fade = old;
  std::int32_t level = old.gain;
  // A weighted mean in whole numbers: level -1200, target 0 and strength 50 give -600. Strength
  // 100 lands on the target, and a negative one moves away from it: -50 gives -1800.
  if (strength != 0) level = ((100 - strength) * level + strength * gain) / 100;
  // The offset counts even at strength 0. The clamp comes before the cast, so the sum fits 16
  // bits.
  fade.gain = static_cast<std::int16_t>(std::clamp(level + offset, kGainFloor, kGainCeiling));
  if (panOn) fade.pan = static_cast<std::int8_t>(pan);
  if (fadeInTimeOn) fade.fadeIn = FadeSamples(fadeInTime, sampleRate);
  if (fadeOutTimeOn) fade.fadeOut = FadeSamples(fadeOutTime, sampleRate);
  if (fadeInCurveOn) {
    fade.fadeInCurve[0] = static_cast<std::uint8_t>(fadeInX1);
    fade.fadeInCurve[1] = static_cast<std::uint8_t>(fadeInX2);
  }
  if (fadeOutCurveOn) {
    fade.fadeOutCurve[0] = static_cast<std::uint8_t>(fadeOutX1);
    fade.fadeOutCurve[1] = static_cast<std::uint8_t>(fadeOutX2);
  }
  return fade;
}

// The values are held to the field ranges, so they load again unchanged after saving. The enable
// flags stay as they are; taking a pan does not switch it on.
void SoundEventAdjustSettings::TakeFrom(const SoundEventFade& copied, std::int32_t sampleRate) {
  gain = std::clamp<std::int32_t>(copied.gain, kGainFloor, kGainCeiling);
  pan = std::clamp<std::int32_t>(copied.pan, -100, 100);
  fadeInTime = FadeTenths(copied.fadeIn, sampleRate);
  fadeOutTime = FadeTenths(copied.fadeOut, sampleRate);
  fadeInX1 = std::min<std::int32_t>(copied.fadeInCurve[0], 100);
  fadeInX2 = std::min<std::int32_t>(copied.fadeInCurve[1], 100);
  fadeOutX1 = std::min<std::int32_t>(copied.fadeOutCurve[0], 100);
  fadeOutX2 = std::min<std::int32_t>(copied.fadeOutCurve[1], 100);
}
