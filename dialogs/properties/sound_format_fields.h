#pragma once
// What the Sound Properties decide about a sound's format: the speaker
// layout list, the channel count and speaker boxes working on one layout,
// and the length shown in samples and in seconds.

#include <cstdint>
#include <span>

#include "model/devices/channel_layout.h"

struct SpeakerLayoutChoice {
  const wchar_t* name;
  ChannelLayout layout;
};

// "Mono" to "7.1 Surround", then "Custom setup" (layout 0: any other).
std::span<const SpeakerLayoutChoice> SpeakerLayoutChoices();
// The row of a layout; the last row ("Custom setup") for any other.
int SpeakerLayoutRow(ChannelLayout layout);
// The speaker bits of the eleven boxes, FL to SR.
std::span<const std::uint32_t> SpeakerBoxBits();

inline constexpr int kMaximumSoundChannels = 32;

// The layout for a channel count: fewer channels than speakers keep the
// lowest speakers; more keep every speaker.
ChannelLayout LayoutWithChannelCount(ChannelLayout layout, int channels);
// A speaker box switched on or off: a speaker added to anything but mono
// adds a channel (at most 32), one removed takes one away (never below
// one).
ChannelLayout LayoutWithSpeaker(ChannelLayout layout, std::uint32_t bit, bool on);

// The length in seconds; none (NaN) for a sound without a rate.
double SecondsOfFrames(std::int64_t frames, std::int64_t rate);
// The same cut to whole milliseconds, as the dialog opens with it.
double WholeMillisecondsOfFrames(std::int64_t frames, std::int64_t rate);
// The frames of a length in seconds, the seconds clamped first so that the
// frames stay within 0..maximumFrames; 0 for a rate or length that is not
// a number.
std::int64_t FramesOfSeconds(double seconds, std::int64_t rate, std::int64_t maximumFrames);
