#pragma once
// One stroke of the waveform pencil on one channel of a sound. The stroke's
// action is pushed first (its first redo does nothing) and then extended by
// DrawLine for every mouse step. Before a step writes, the 512-frame-aligned
// span it touches is added to the action's backup channel, which always
// holds the old samples of [saved first, saved first + saved length); undo
// and redo exchange that range's blocks with the backup.
//
// A stroke may lengthen the channel: the backup never reaches past the
// channel's length, undo cuts the channel back to the length it had when
// the stroke began, and redo brings the drawn frames back.

#include <cstdint>
#include <memory>

#include "actions/edit_action.h"
#include "core/refs/object_ref.h"

class Sound;
class SoundChannel;

class EditWaveformAction : public EditAction {
 public:
  explicit EditWaveformAction(SoundChannel& channel);
  // Frees the backup's blocks under the exclusive project lock.
  ~EditWaveformAction() override;

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  // Draws the line from (x0, y0) toward (x1, y1): positions in frames,
  // values in signed 32-bit full scale. False, with nothing drawn, when the
  // samples around the line cannot be read from the sound's file.
  bool DrawLine(LockToken& token, Sound& sound, std::int64_t x0, std::int32_t y0, std::int64_t x1, std::int32_t y1);

  std::int64_t SavedFirst() const noexcept { return savedFirst_; }
  std::int64_t SavedLength() const noexcept { return savedLength_; }
  const SoundChannel& Backup() const noexcept { return *backup_; }

 private:
  SoundChannel* Channel() const noexcept;
  bool Exchange(LockToken& token, Sound& sound, bool restoring);
  // Adds the old samples of [lo, end) to the backup.
  void SaveSpan(LockToken& token, SoundChannel& channel, std::int64_t lo, std::int64_t end);
  void WriteLine(LockToken& token, SoundChannel& channel, std::int64_t xl, std::int32_t yl, std::int64_t xr,
                 std::int32_t yr);

  ObjectRef channel_;
  std::int32_t format_;
  std::unique_ptr<SoundChannel> backup_;
  std::int64_t startLength_;
  std::int64_t savedFirst_ = 0;
  std::int64_t savedLength_ = 0;
};
