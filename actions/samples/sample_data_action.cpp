/*
 * Holds the shared machinery for actions that change one frame range in the channels of a sound.
 * The constructor records the channels with their formats and lengths; the copy helpers then fill
 * saved_ with one channel for each recorded one, matched by index. Redo and undo check that the
 * samples can be loaded and then swap the range with those copies. The other steps remove or
 * insert the range instead, and all of them run through EachChannel, which skips dead channels and
 * updates the sound's length at the end.
 */
#include "actions/samples/sample_data_action.h"

#include "actions/samples/progress_share.h"
#include "model/sounds/sound.h"
#include "samples/sound_channel.h"

// A negative start moves to 0 without shortening the count: first -10 with count 100 covers [0,
// 100). The three lists filled here share one index.
SampleDataAction::SampleDataAction(LockToken&, Sound& sound, std::int64_t first, std::int64_t count)
    : first_(first < 0 ? 0 : first), length_(count < 0 ? 0 : count) {
  for (SoundChannel* channel : sound.Channels()) {
    auto ref = std::make_unique<ObjectRef>();
    ref->Set(channel);
    channels_.push_back(std::move(ref));
    formats_.push_back(channel->Format());
    builtLengths_.push_back(channel->Length());
  }
}

SampleDataAction::~SampleDataAction() {
  // ReleaseBlocks needs a lock token, so the blocks are freed here, before the saved channels are
  // destroyed.
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  for (auto& channel : saved_) channel->ReleaseBlocks(token);
  saved_.clear();
}

Sound& SampleDataAction::AsSound(Sequence& owner) noexcept { return static_cast<Sound&>(owner); }

bool SampleDataAction::DoRedo(LockToken& token, Sequence& owner) {
  if (!CanRun(token, AsSound(owner), &SampleDataAction::SwapForward)) return false;
  SwapIn(token, AsSound(owner), false);
  return true;
}

bool SampleDataAction::DoUndo(LockToken& token, Sequence& owner) {
  if (!CanRun(token, AsSound(owner), &SampleDataAction::SwapBack)) return false;
  SwapIn(token, AsSound(owner), true);
  return true;
}

bool SampleDataAction::LoadSource(LockToken& token, Sound& sound) {
  // A failure sticks: once hasSource_ is false, later calls do not try to load again and CanRun
  // refuses every step.
  hasSource_ = hasSource_ && sound.LoadForEdit(token, first_, first_ + length_);
  return hasSource_;
}

bool SampleDataAction::CanRun(LockToken& token, Sound& sound, Step step) {
  if (!hasSource_) return false;
  // A swap touches just the range itself. Other steps shift the frames behind it, so everything to
  // the end must be loaded.
  const bool swap = step == &SampleDataAction::SwapForward || step == &SampleDataAction::SwapBack;
  return sound.LoadForEdit(token, first_, swap ? first_ + length_ : Sound::kToTheEnd);
}

SoundChannel* SampleDataAction::LiveChannel(std::size_t i) const noexcept {
  if (i >= channels_.size()) return nullptr;
  auto* channel = static_cast<SoundChannel*>(channels_[i]->Get());
  if (channel == nullptr || channel->Format() != formats_[i]) return nullptr;
  return channel;
}

std::vector<SoundChannel*> SampleDataAction::LiveChannels() const {
  std::vector<SoundChannel*> live;
  // Dead channels stay in the list as null, so that positions still match saved_.
  for (std::size_t i = 0; i < channels_.size(); ++i) live.push_back(LiveChannel(i));
  return live;
}

std::vector<SoundChannel*> SampleDataAction::SavedPointers() const {
  std::vector<SoundChannel*> pointers;
  for (const auto& channel : saved_) pointers.push_back(channel.get());
  return pointers;
}

SoundChannel* SampleDataAction::AddCopyOf(std::size_t i) {
  const SoundChannel* source = LiveChannel(i);
  const std::int32_t bits = source != nullptr ? source->Bits() : 16;
  const std::uint32_t speaker = source != nullptr ? source->Speaker() : 0;
  saved_.push_back(std::make_unique<SoundChannel>(speaker, std::int32_t(saved_.size()), bits));
  return saved_.back().get();
}

void SampleDataAction::AddEmptyCopies() {
  for (std::size_t i = 0; i < channels_.size(); ++i) AddCopyOf(i);
}

void SampleDataAction::AddBlankCopies(const LockToken& token) {
  for (std::size_t i = 0; i < channels_.size(); ++i) AddCopyOf(i)->ExtendTo(token, length_);
}

void SampleDataAction::SaveRange(const LockToken& token, ProgressTask* progress) {
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    // The copy is added before the null check to keep the indexes aligned. Its frame 0 corresponds
    // to first_ in the source.
    SoundChannel* saved = AddCopyOf(i);
    SoundChannel* source = LiveChannel(i);
    if (source == nullptr) continue;
    ProgressShare share(progress, i, channels_.size());
    saved->CopyRange(token, 0, length_, *source, first_, share.Task());
  }
}

template <class PerChannel>
void SampleDataAction::EachChannel(LockToken& token, Sound& sound, std::size_t count, PerChannel step) {
  ProgressTask* progress = sound.currentProgress;
  for (std::size_t i = 0; i < count; ++i) {
    SoundChannel* channel = LiveChannel(i);
    if (channel == nullptr) continue;
    // With two channels, channel 1 reports into 0.5 to 1.0 of the current range.
    ProgressShare share(progress, i, count);
    step(i, *channel, share.Task());
  }
  sound.UpdateLength(token);
}

// Exchanging twice restores the first state, so redo and undo differ just in the cut. That cut
// follows the exchange, once the copy has taken the frames beyond the old length, and precedes the
// overviews, which must describe the final samples.
void SampleDataAction::SwapIn(LockToken& token, Sound& sound, bool restoring) {
  EachChannel(token, sound, saved_.size(), [&](std::size_t i, SoundChannel& channel, ProgressTask* progress) {
    channel.ExchangeRange(token, first_, length_, *saved_[i]);
    if (restoring) channel.TruncateTo(token, builtLengths_[i]);
    channel.ComputeOverviews(token, progress);
    sound.NotifyDataChanged(&channel, first_, first_ + length_);
  });
}

void SampleDataAction::RemoveRange(LockToken& token, Sound& sound) {
  EachChannel(token, sound, saved_.size(), [&](std::size_t, SoundChannel& channel, ProgressTask* progress) {
    // Read before the removal, so the notice also covers frames that vanish at the end: taking
    // [200, 300) out of 1000 frames reports 200 to 1000, although 900 remain.
    const std::int64_t length = channel.Length();
    channel.RemoveRange(token, first_, length_);
    channel.ComputeOverviews(token, progress);
    sound.NotifyDataChanged(&channel, first_, length);
  });
}

void SampleDataAction::InsertSaved(LockToken& token, Sound& sound) {
  EachChannel(token, sound, saved_.size(), [&](std::size_t i, SoundChannel& channel, ProgressTask* progress) {
    // Makes room first; copying straight in would overwrite the frames that have to move back.
    channel.InsertSilence(token, first_, length_);
    {
      // Copying fills the first 80% of the channel's share. The inner scope ends that range before
      // the overviews open theirs.
      ProgressShare copying(progress, 0.0, 0.8);
      channel.CopyRange(token, first_, length_, *saved_[i], 0, copying.Task());
    }
    ProgressShare peaks(progress, 0.8, 1.0);
    channel.ComputeOverviews(token, peaks.Task());
    sound.NotifyDataChanged(&channel, first_, channel.Length());
  });
}

void SampleDataAction::InsertBlank(LockToken& token, Sound& sound) {
  // Counts the recorded channels rather than the copies, as blank frames need nothing saved.
  EachChannel(token, sound, channels_.size(), [&](std::size_t, SoundChannel& channel, ProgressTask* progress) {
    channel.InsertSilence(token, first_, length_);
    channel.ComputeOverviews(token, progress);
    sound.NotifyDataChanged(&channel, first_, channel.Length());
  });
}
