#pragma once
// A waveform's columns on an editor view's time axis: the view's visible
// range is the key, and a drawn sound event places its sound in the
// edited object.

#include "gui/waveform/waveform_mapping.h"

class EditorView;
class Sequence;

class EditorWaveformMapping final : public WaveformMapping {
 public:
  void SetView(const EditorView* view) noexcept { view_ = view; }
  // The drawn events lie in the view's outer object (their times are view
  // times) instead of the edited object.
  void SetOuterAxis(bool outer) noexcept { outerAxis_ = outer; }

  Key CurrentKey() const override;
  int ColumnOfFrame(LockToken& token, std::int64_t frame, const SoundEvent* event) const override;
  std::int64_t FrameOfColumn(LockToken& token, int x, const SoundEvent* event) const override;

 private:
  Sequence* EventsObject(LockToken& token) const;

  const EditorView* view_ = nullptr;
  bool outerAxis_ = false;
};
