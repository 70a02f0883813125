/*
 * Applies one pencil stroke to a channel and makes it reversible by trading sample ranges with a
 * backup channel. DrawLine loads the samples around a step, lengthens the channel if needed, lets
 * SaveSpan copy the old samples and then has WriteLine overwrite them. Redo and undo share
 * Exchange, which swaps the saved range between channel and backup, so the same call serves both
 * directions. The saved first frame and length tie the two together: backup frame 0 is the
 * channel's frame savedFirst_.
 */
#include "actions/samples/edit_waveform_action.h"

#include <algorithm>

#include "actions/samples/pencil_value.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/sounds/sound.h"
#include "samples/sample_block_cache.h"
#include "samples/sound_channel.h"

namespace {

constexpr std::int64_t kSpan = 512;

// Frame 1000 gives 1000 - 488 = 512. The frame must not be negative, as the remainder would then
// round it up toward 0; DrawLine clamps its positions first.
std::int64_t SpanStart(std::int64_t frame) { return frame - frame % kSpan; }

}  // namespace

EditWaveformAction::EditWaveformAction(SoundChannel& channel)
    : format_(channel.Format()),
      backup_(std::make_unique<SoundChannel>(channel.Speaker(), 0, channel.Bits())),
      startLength_(channel.Length()) {
  SetName(GetText(text_id::edit_EditWaveform));
  channel_.Set(&channel);
}

EditWaveformAction::~EditWaveformAction() {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  backup_->ReleaseBlocks(token);
}

SoundChannel* EditWaveformAction::Channel() const noexcept {
  auto* channel = static_cast<SoundChannel*>(channel_.Get());
  // A channel whose format has changed counts as gone, because the saved samples no longer match
  // its storage.
  return channel != nullptr && channel->Format() == format_ ? channel : nullptr;
}

bool EditWaveformAction::DoRedo(LockToken& token, Sequence& owner) {
  return Exchange(token, static_cast<Sound&>(owner), false);
}

bool EditWaveformAction::DoUndo(LockToken& token, Sequence& owner) {
  return Exchange(token, static_cast<Sound&>(owner), true);
}

bool EditWaveformAction::Exchange(LockToken& token, Sound& sound, bool restoring) {
  SoundChannel* channel = Channel();
  // Nothing is saved yet when the action is pushed, so that first redo succeeds without touching
  // the sound. A channel that is gone is a success too.
  if (savedLength_ == 0 || channel == nullptr) return true;
  if (!sound.LoadForEdit(token, savedFirst_, savedFirst_ + savedLength_)) return false;
  channel->ExchangeRange(token, savedFirst_, savedLength_, *backup_);
  // The cut comes after the exchange: by then the backup holds the drawn frames past the old end,
  // which redo needs.
  if (restoring) channel->TruncateTo(token, startLength_);
  sound.NotifyDataChanged(channel, savedFirst_, savedFirst_ + savedLength_);
  sound.UpdateLength(token);
  return true;
}

// Copies just the frames outside the saved span, since those inside it may already carry drawn
// values. With [1024, 1536) saved, a step at 512 moves the backup's samples up by 512 and fills
// the gap in front.
void EditWaveformAction::SaveSpan(LockToken& token, SoundChannel& channel, std::int64_t lo, std::int64_t end) {
  if (end <= lo) return;
  if (savedLength_ == 0) {
    backup_->CopyRange(token, 0, end - lo, channel, lo, nullptr);
    savedFirst_ = lo;
    savedLength_ = end - lo;
    return;
  }
  // Strokes run on from the saved span, so one side grows at a time; a
  // jump grows it over the frames between as well.
  if (lo < savedFirst_) {
    const std::int64_t added = savedFirst_ - lo;
    backup_->InsertSilence(token, 0, added);
    backup_->CopyRange(token, 0, added, channel, lo, nullptr);
    savedFirst_ = lo;
    savedLength_ += added;
  }
  const std::int64_t savedEnd = savedFirst_ + savedLength_;
  if (end > savedEnd) {
    backup_->CopyRange(token, savedLength_, end - savedEnd, channel, savedEnd, nullptr);
    savedLength_ = end - savedFirst_;
  }
}

void EditWaveformAction::WriteLine(LockToken& token, SoundChannel& channel, std::int64_t xl, std::int32_t yl,
                                   std::int64_t xr, std::int32_t yr) {
  // Counting both ends keeps the divisor at 1 or more, even for a single frame. The right end
  // stays one step short of yr: frames 10 to 13 from 0 to 400 get 0, 100, 200 and 300.
  const std::int64_t n = xr - xl + 1;
  // 64 bits, since the difference of two full-scale values can overflow 32.
  const std::int64_t rise = std::int64_t{yr} - yl;
  SampleBlockCache& cache = *SampleBlockCache::Current();
  SampleCacheLock hold(cache.Mutex());
  std::int64_t at = xl;
  for (SampleBlock* block = channel.FindBlock(xl); block != nullptr && at <= xr; block = channel.NextBlock(block)) {
    void* samples = block->BeginWrite(token);
    const std::int64_t stop = std::min(block->End(), xr + 1);
    for (; at < stop; ++at) {
      const std::int64_t i = at - xl;
      const auto value = std::int32_t(yl + (i * rise) / n);
      pencil_value::Store(samples, at - block->Start(), channel.Format(), channel.Bits(), value);
    }
    block->EndAccess(token, false);
  }
}

bool EditWaveformAction::DrawLine(LockToken& token, Sound& sound, std::int64_t x0, std::int32_t y0,
                                  std::int64_t x1, std::int32_t y1) {
  SoundChannel* channel = Channel();
  if (channel == nullptr) return false;
  x0 = std::max<std::int64_t>(x0, 0);
  x1 = std::max<std::int64_t>(x1, 0);
  const bool forward = x0 <= x1;
  const std::int64_t xl = forward ? x0 : x1;
  const std::int64_t xr = forward ? x1 : x0;
  const std::int32_t yl = forward ? y0 : y1;
  const std::int32_t yr = forward ? y1 : y0;

  // The span saved and the blocks written.
  if (!sound.LoadForEdit(token, SpanStart(xl), SpanStart(xr) + kSpan)) return false;
  // Extending must precede SaveSpan, whose end is limited by the new length: a 1000-frame channel
  // drawn to frame 1100 becomes 1101 long, and the span ends at 1101, not 1536.
  channel->ExtendTo(token, xr + 1);
  // The span never reaches past the channel: frames beyond it did not exist
  // before the stroke, and undo removes them by cutting the channel back.
  SaveSpan(token, *channel, SpanStart(xl), std::min(SpanStart(xr) + kSpan, channel->Length()));
  WriteLine(token, *channel, xl, yl, xr, yr);
  sound.NotifyDataChanged(channel, xl, xr + 1);
  sound.UpdateLength(token);
  return true;
}
