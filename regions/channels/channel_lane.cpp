/*
 * Ties one audio channel to its label button and its waveform area. Bind sets the channel and
 * text; Layout then places both parts, so it should follow Bind for the highlight to match the new
 * channel's selection. Layout also stores its measurements, which the speaker diagram reads later.
 * A label click changes the selection in the sound, signals the change and posts a rebuild of the
 * whole pane.
 */
#include "regions/channels/channel_lane.h"

#include <algorithm>

#include "model/sounds/sound.h"
#include "regions/channels/channels_region.h"
#include "samples/sound_channel.h"

ChannelLane::ChannelLane(ChannelsRegion& region) : region_(region) {
  label_.Init(kLabelId, this);
  label_.image = nullptr;
  label_.highlightImage = nullptr;
  label_.acceptsRightClick = false;
  label_.ClearImages();
  label_.SetShown(false);
}

ChannelLane::~ChannelLane() = default;

void ChannelLane::Bind(SoundChannel* channel, std::wstring label) {
  channel_.Set(channel);
  // An unchanged text is not set again.
  if (label != label_.label) label_.SetLabel(label);
}

SoundChannel* ChannelLane::Channel() const noexcept { return static_cast<SoundChannel*>(channel_.Get()); }

void ChannelLane::Layout(int leftPaneWidth, int buttonSize, int margin, bool stereo, bool mono) {
  const int width = stereo ? buttonSize : std::max(buttonSize, 30);
  // Stereo is tested first and always shows the label; mono hides it. Otherwise the label needs
  // room: button size 20 and margin 4 give a width of 30 and need a left pane of at least 38.
  const bool shown = stereo || (!mono && leftPaneWidth >= width + 2 * margin);
  leftPaneWidth_ = leftPaneWidth;
  buttonSize_ = buttonSize;
  margin_ = margin;
  multichannel_ = !stereo && !mono;
  label_.SetShown(shown);
  label_.SetRect({margin, (RectRef().height - buttonSize) / 2, width, buttonSize});
  const SoundChannel* channel = Channel();
  const bool lit = channel != nullptr && channel->IsSelected();
  if (lit != label_.IsHighlighted()) {
    label_.SetHighlighted(lit);
    label_.InvalidateAll();
  }
  const Rect wave{leftPaneWidth, 0, std::max(RectRef().width - leftPaneWidth, 0), RectRef().height};
  painter.SetRect(wave);
}

bool ChannelLane::GetSpeakerDiagram(SpeakerDiagram& diagram) const {
  const SoundChannel* channel = Channel();
  // The flag is false until the first Layout, so no diagram exists before it.
  if (!multichannel_ || !label_.IsShown() || channel == nullptr || channel->Speaker() == 0) return false;
  diagram = PlaceSpeakerDiagram(leftPaneWidth_, RectRef().height, label_.RectRef().width, buttonSize_, margin_,
                                channel->Speaker());
  return true;
}

void ChannelLane::ClickLabel(bool shift) {
  {
    // Selection is model state, so the lock is exclusive; its scope closes before the rebuild is
    // posted.
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    Sound* sound = region_.EditedSound(token);
    SoundChannel* mine = Channel();
    if (sound == nullptr || mine == nullptr) return;
    if (shift) {
      // Shift also clears the other channels, and selects this one even if it was already
      // selected.
      for (SoundChannel* channel : sound->Channels()) channel->SetSelected(channel == mine);
    } else {
      mine->SetSelected(!mine->IsSelected());
    }
    sound->Changed.Emit();
  }
  region_.rebuildCallback.Post();
}

bool ChannelLane::HandleEvent(WidgetEvent& event) {
  if (event.data1 != reinterpret_cast<std::uintptr_t>(&label_)) return false;
  // The press is consumed without effect; only the completed click acts.
  if (event.code == kEventControlPressed) return true;
  if (event.code != kEventControlClicked) return false;
  ClickLabel((event.flags & kEventShift) != 0);
  return true;
}
