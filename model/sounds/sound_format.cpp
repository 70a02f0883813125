// A sound's format and channel set, and its length bookkeeping.

#include <algorithm>
#include <bit>

#include "model/events/event_edit_scope.h"
#include "model/sounds/sound.h"

namespace {

// Negative depths are floating point, positive ones integer: -40 becomes -64, -1 becomes -32, 0
// becomes 8, 48 becomes 32, while 12 stays 12.
std::int32_t NormalisedBits(std::int32_t bits) noexcept {
  if (bits < -32) return -64;
  if (bits < 0) return -32;
  if (bits < 8) return 8;
  return std::min(bits, 32);
}

}  // namespace

// Returns false only when the samples needed cannot be loaded, and then format, channels and
// length are unchanged. Otherwise the channel set is matched first, then every channel is brought
// to the new depth and length.
bool Sound::SetFormat(LockToken& token, ChannelLayout layout, std::int32_t bits, std::int64_t frames) {
  bits = NormalisedBits(bits);
  frames = std::max<std::int64_t>(frames, 0);
  const bool sameLengths = std::all_of(channels_.begin(), channels_.end(),
                                       [&](const SoundChannel* c) { return c->Length() == frames; });
  if (layout == layout_ && bits == bits_ && sameLengths) return true;
  // What the change reads: every frame it converts, and the block it cuts
  // at `frames`.
  const bool converting = FormatFromBits(bits) != sampleFormat_ || (bits > 0 && bits_ > 0 && bits < bits_);
  // Converting needs all frames that stay; a mere cut needs only the block around the last one.
  // Going from 24 to 16 bits counts as converting.
  if (!LoadForEdit(token, converting ? 0 : frames - 1, frames)) return false;

  // Comes after the load, so that a failed call keeps the undo history and the running players.
  History().Clear();
  StopPlayers(token);
  MatchChannels(token, layout, bits);
  // Frames past the cut were not loaded, so they have to go before the conversion. Extending last
  // creates the added frames at the new depth.
  for (SoundChannel* channel : channels_) {
    channel->TruncateTo(token, frames);
    channel->ChangeBits(token, bits);
    channel->ExtendTo(token, frames);
  }
  // Compared before the members are overwritten two lines down.
  const bool formatChanged = layout != layout_ || bits != bits_;
  layout_ = layout;
  bits_ = bits;
  sampleFormat_ = FormatFromBits(bits);
  if (formatChanged) FormatChanged.Emit();
  UpdateLength(token);
  if (channels_.size() == 1 && !channels_.front()->IsSelected()) {
    channels_.front()->SetSelected(true);
    SelectionRangeChanged.Emit();
  }
  SetContentDirtyFlag(true);
  return true;
}

// Reuses channels so that their samples survive a change of layout. With a mask of 0x3 and a
// single channel of speaker 0, that channel is set aside, then takes bit 1, and a new channel is
// made for bit 2.
void Sound::MatchChannels(LockToken& token, ChannelLayout layout, std::int32_t bits) {
  const std::uint32_t mask = channel_layout::SpeakerMask(layout);
  std::vector<SoundChannel*> kept;
  std::vector<SoundChannel*> aside;
  for (SoundChannel* channel : channels_) {
    const std::uint32_t speaker = channel->Speaker();
    // A channel keeps its place only if it names exactly one speaker and the new layout has that
    // speaker.
    if (speaker == 0 || (speaker & mask) == 0 || !std::has_single_bit(speaker)) {
      aside.push_back(channel);
    } else {
      kept.push_back(channel);
    }
  }
  // Hands out set-aside channels in their old order, relabelled but with their samples, and makes
  // a new one only when none is left.
  auto takeAside = [&](std::uint32_t speaker, std::int32_t index) {
    if (aside.empty()) return new SoundChannel(speaker, index, bits);
    SoundChannel* channel = aside.front();
    aside.erase(aside.begin());
    channel->SetSpeaker(token, speaker, index);
    return channel;
  };
  std::vector<SoundChannel*> ordered;
  // Takes the speaker bits from lowest to highest, which fixes the channel order: a mask of 0x5
  // gives 1, then 4.
  for (std::uint32_t rest = mask; rest != 0; rest &= rest - 1) {
    const std::uint32_t bit = rest & (~rest + 1);
    auto found = std::find_if(kept.begin(), kept.end(), [&](const SoundChannel* c) { return c->Speaker() == bit; });
    if (found != kept.end()) {
      ordered.push_back(*found);
      kept.erase(found);
    } else {
      ordered.push_back(takeAside(bit, std::int32_t(ordered.size())));
    }
  }
  // Two channels claiming one speaker: the later ones count as set aside.
  aside.insert(aside.end(), kept.begin(), kept.end());
  // A layout may count more channels than its mask has bits; the extra ones get speaker 0.
  while (std::int32_t(ordered.size()) < channel_layout::ChannelCount(layout))
    ordered.push_back(takeAside(0, std::int32_t(ordered.size())));
  // What no place could use is deleted along with its samples.
  for (SoundChannel* channel : aside) DeleteChannel(token, channel);
  channels_ = std::move(ordered);
}

// Only lengthens. The |= runs ExtendTo on every channel, where a short-circuiting || would stop
// after the first that grew.
void Sound::ResizeChannels(LockToken& token, std::int64_t frames) {
  bool grew = false;
  for (SoundChannel* channel : channels_) grew |= channel->ExtendTo(token, frames);
  if (grew) UpdateLength(token);
}

// The sound is as long as its longest channel. The end position moves out when the sound outgrows
// it, but moves in only if it stood exactly at the old length; an end set elsewhere is left alone.
void Sound::UpdateLength(LockToken& token) {
  std::int64_t longest = 0;
  for (const SoundChannel* channel : channels_) longest = std::max(longest, channel->Length());
  const std::int64_t old = length_;
  if (longest == old) return;
  length_ = longest;
  if (longest > old) {
    if (GetEndPosition() < longest) {
      SetEndPosition(token, longest);
      LengthChanged.Emit();
    }
  } else if (GetEndPosition() == old) {
    EventEditScope scope(token, *this);
    // Events can hold the end further out: shrinking from 1000 to 400 with a computed end of 700
    // puts the end at 700.
    const std::int64_t end = std::max(longest, scope.ComputeEnd());
    if (end != GetEndPosition()) {
      Sequence::SetEndPosition(token, end);
      LengthChanged.Emit();
    }
  }
  BumpDataStamp();
  // The frames that came or went, in either direction: 1000 to 400 reports 400 to 1000. The signal
  // carries no arguments, so range and channel are set before each Emit.
  changedFirst_ = std::min(old, longest);
  changedLast_ = std::max(old, longest);
  for (SoundChannel* channel : channels_) {
    changedChannel_.Set(channel);
    DataChanged.Emit();
  }
}
