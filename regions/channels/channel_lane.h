#pragma once
// One lane of the Channels pane: one audio channel of the edited sound
// drawn as a waveform over the pane's value range, with a percent scale and
// a label button in the left pane. A click on the label toggles the
// channel's selection; with Shift only this channel stays selected.

#include <cstdint>
#include <string>

#include "core/project_lock.h"
#include "core/refs/object_ref.h"
#include "gui/controls/button_control.h"
#include "gui/widgets/widget.h"
#include "gui/waveform/waveform_painter.h"
#include "regions/channels/channel_lane_layout.h"
#include "regions/tracks/editor_waveform_mapping.h"

class ChannelsRegion;
class Sound;
class SoundChannel;

class ChannelLane final : public Widget {
 public:
  static constexpr std::int32_t kLabelId = 65687;

  explicit ChannelLane(ChannelsRegion& region);
  ~ChannelLane() override;

  void Bind(SoundChannel* channel, std::wstring label);
  SoundChannel* Channel() const noexcept;
  const std::wstring& LabelText() const noexcept { return label_.label; }
  bool LabelShown() const noexcept { return label_.IsShown(); }
  bool LabelLit() const noexcept { return label_.IsHighlighted(); }

  // Places the label and the waveform for the lane's size and the editor's
  // left pane width.
  void Layout(int leftPaneWidth, int buttonSize, int margin, bool stereo, bool mono);
  // Clicks the label as the user would (Shift: only this channel).
  void ClickLabel(bool shift);

  // The speaker diagram of a lane whose label shows and whose sound is
  // neither mono nor stereo; false for the others.
  bool GetSpeakerDiagram(SpeakerDiagram& diagram) const;

  void Paint(Painter& painter, const Rect& clip) override;
  bool HandleEvent(WidgetEvent& event) override;

  WaveformPainter painter;
  EditorWaveformMapping mapping;
  int weight = 1000;

 private:
  void PaintScale(Painter& painter, const Rect& clip);
  void PaintSpeakerDiagram(Painter& painter, const Rect& clip);
  void PaintProfilingNote(Painter& painter, const SoundChannel& channel, const Rect& clip);

  ChannelsRegion& region_;
  ObjectRef channel_;
  ButtonControl label_;
  // What the last layout was for.
  int leftPaneWidth_ = 0;
  int buttonSize_ = 0;
  int margin_ = 0;
  bool multichannel_ = false;
};
