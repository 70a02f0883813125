#pragma once
// The base of the edits of a sound's sample data. The action keeps the
// version of a frame range that is not in the sound as the blocks of its
// own saved channels, one per sound channel: frame k of saved channel i
// stands for frame first + k of sound channel i. Undo and redo exchange
// blocks between the two sides, or free a range and put it back from the
// saved copy; samples are read and written only while the action is built
// and when a saved range is inserted.
//
// The sound's channels are held through watched references: a channel that
// the sound drops (a format change recreates channels) is passed over, as
// is one whose storage format no longer matches its saved channel.
//
// Samples that only the sound's file holds are read in before anything
// changes. When they cannot be read (the drive gone, the file renamed
// away) the step refuses and reports failure, every block still bound to
// the file, and the sound shows as missing: an edit never turns samples it
// could not read into silence.

#include <cstdint>
#include <memory>
#include <vector>

#include "actions/edit_action.h"
#include "core/refs/object_ref.h"

class Sound;
class SoundChannel;
class ProgressTask;

class SampleDataAction : public EditAction {
 public:
  // Frees the saved channels' blocks under the exclusive project lock.
  ~SampleDataAction() override;

  // Both directions swap the saved range in; undo also gives every channel
  // back the length it had when the action was built.
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  std::int64_t First() const noexcept { return first_; }
  std::int64_t RangeLength() const noexcept { return length_; }
  std::int32_t ChannelCount() const noexcept { return std::int32_t(channels_.size()); }
  const std::vector<std::unique_ptr<SoundChannel>>& SavedChannels() const noexcept { return saved_; }
  // False when the samples the action was to be built from could not be
  // read: it then holds no saved copy and refuses to run.
  bool HasSource() const noexcept { return hasSource_; }

 protected:
  using Step = void (SampleDataAction::*)(LockToken&, Sound&);

  // Takes the sound's present channels and the range; no saved channels yet.
  SampleDataAction(LockToken& token, Sound& sound, std::int64_t first, std::int64_t count);

  // Ways of filling the saved channels.
  // One empty saved channel per sound channel.
  void AddEmptyCopies();
  // One saved channel per sound channel, range-length frames of silence.
  void AddBlankCopies(const LockToken& token);
  // One saved channel per sound channel with a copy of the range.
  void SaveRange(const LockToken& token, ProgressTask* progress);

  // Reads in the range that the constructor is about to read; false (and
  // the action refuses to run) when it cannot be read.
  bool LoadSource(LockToken& token, Sound& sound);
  // Whether `step` may run: the action has its source, and the samples the
  // step splits or moves can be read. A swap needs the range; a step that
  // removes or inserts frames moves every block after it.
  bool CanRun(LockToken& token, Sound& sound, Step step);

  // Steps of undo and redo.
  // Exchanges the range of every channel with its saved channel. When
  // `restoring`, a channel that the exchange left longer than it was when
  // the action was built is cut back to that length: the frames past it are
  // the filler that the forward exchange added.
  void SwapIn(LockToken& token, Sound& sound, bool restoring);
  void SwapForward(LockToken& token, Sound& sound) { SwapIn(token, sound, false); }
  void SwapBack(LockToken& token, Sound& sound) { SwapIn(token, sound, true); }
  // Frees the range of every channel and closes the gap.
  void RemoveRange(LockToken& token, Sound& sound);
  // Makes room for the range in every channel and copies the saved
  // channel into it; the saved channels keep their blocks.
  void InsertSaved(LockToken& token, Sound& sound);
  // Makes room for the range in every channel, as silence.
  void InsertBlank(LockToken& token, Sound& sound);

  // The sound's channel i as the action was built, or null when the sound
  // no longer has it or holds it in another format.
  SoundChannel* LiveChannel(std::size_t i) const noexcept;
  // The sound channels as taken when the action was built (null for lost).
  std::vector<SoundChannel*> LiveChannels() const;
  std::vector<std::unique_ptr<SoundChannel>>& Saved() noexcept { return saved_; }
  std::vector<SoundChannel*> SavedPointers() const;

  static Sound& AsSound(Sequence& owner) noexcept;

 private:
  // Runs step(i, channel, progress) for each of the first `count` live
  // channels, with channel i's share of the sound's progress, then updates
  // the sound's length.
  template <class PerChannel>
  void EachChannel(LockToken& token, Sound& sound, std::size_t count, PerChannel step);
  // Creates the saved channel that mirrors sound channel i.
  SoundChannel* AddCopyOf(std::size_t i);

  std::vector<std::unique_ptr<ObjectRef>> channels_;
  std::vector<std::int32_t> formats_;
  std::vector<std::int64_t> builtLengths_;
  std::vector<std::unique_ptr<SoundChannel>> saved_;
  std::int64_t first_;
  std::int64_t length_;
  bool hasSource_ = true;
};
