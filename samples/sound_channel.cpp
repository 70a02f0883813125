#include "samples/sound_channel.h"

#include <algorithm>
#include <cstring>

#include "core/change_stamp.h"
#include "core/progress_task.h"
#include "engine/kernels/kernel_tables.h"
#include "engine/kernels/sample_format.h"
#include "samples/sample_block_cache.h"
#include "samples/speaker_names.h"

std::int32_t FormatFromBits(std::int32_t bits) noexcept {
  if (bits == -32) return kFloat32;
  if (bits == -64) return kFloat64;
  if (bits <= 8) return kInt8;
  if (bits <= 16) return kInt16;
  return kInt32;
}

SoundChannel::SoundChannel(std::uint32_t speaker, std::int32_t index, std::int32_t bits)
    : bits_(bits), format_(FormatFromBits(bits)) {
  speaker_ = speaker;
  name_ = SpeakerName(speaker, index);
  Changed();
}

SoundChannel::~SoundChannel() { blocks_.UnlinkAll(); }

void SoundChannel::SetSpeaker(const LockToken&, std::uint32_t speaker, std::int32_t index) {
  speaker_ = speaker;
  name_ = SpeakerName(speaker, index);
}

void SoundChannel::Changed() noexcept { changeCounter_ = NextChangeStamp(changeCounter_); }

std::int32_t SoundChannel::BlockCount() const noexcept {
  std::int32_t count = 0;
  for (const SampleBlock* b = blocks_.First(); b != nullptr; b = blocks_.Next(b)) ++count;
  return count;
}

std::int64_t SoundChannel::Length() const noexcept {
  const SampleBlock* last = blocks_.Last();
  return last != nullptr ? last->End() : 0;
}

SampleBlock* SoundChannel::FindBlock(std::int64_t position) const noexcept {
  for (SampleBlock* b = blocks_.First(); b != nullptr; b = blocks_.Next(b)) {
    if (position < b->End()) return position >= b->Start() ? b : nullptr;
  }
  return nullptr;
}

SampleBlock* SoundChannel::FirstBlockFrom(std::int64_t position) const noexcept {
  for (SampleBlock* b = blocks_.First(); b != nullptr; b = blocks_.Next(b)) {
    if (b->Start() >= position) return b;
  }
  return nullptr;
}

void SoundChannel::InsertBlockBefore(SampleBlock* block, SampleBlock* before) noexcept {
  BlockList::Unlink(block);
  blocks_.Insert(block, before);
}

void SoundChannel::LinkSilence(std::int64_t start, std::int64_t count, SampleBlock* before) {
  while (count > 0) {
    const auto frames = std::int32_t(std::min<std::int64_t>(count, SampleBlock::kMaxFrames));
    auto* block = new SampleBlock(start, frames, format_);
    block->Restamp();
    blocks_.Insert(block, before);
    start += frames;
    count -= frames;
  }
}

bool SoundChannel::ExtendTo(const LockToken&, std::int64_t frames) {
  const std::int64_t length = Length();
  if (length >= frames) return false;
  LinkSilence(length, frames - length, nullptr);
  Changed();
  return true;
}

void SoundChannel::SplitAt(const LockToken& token, std::int64_t position) {
  SampleBlock* old = nullptr;
  for (SampleBlock* b = blocks_.First(); b != nullptr; b = blocks_.Next(b)) {
    if (b->End() >= position) {
      old = b;
      break;
    }
  }
  if (old == nullptr || position <= old->Start() || position >= old->End()) return;

  SampleBlockCache& cache = *SampleBlockCache::Current();
  const auto head = std::int32_t(position - old->Start());
  auto* first = new SampleBlock(old->Start(), head, old->Format());
  auto* second = new SampleBlock(position, old->Frames() - head, old->Format());
  {
    SampleCacheLock hold(cache.Mutex());
    const auto* samples = static_cast<const std::uint8_t*>(old->BeginRead(token));
    std::memcpy(first->BeginWrite(token), samples, first->SampleBytes());
    std::memcpy(second->BeginWrite(token), samples + first->SampleBytes(), second->SampleBytes());
    first->EndAccess(token, false);
    second->EndAccess(token, false);
    old->EndAccess(token, false);
  }
  blocks_.Insert(second, old);
  blocks_.Insert(first, second);
  cache.FreeBlock(token, old);
  Changed();
}

void SoundChannel::InsertSilence(const LockToken& token, std::int64_t position, std::int64_t count) {
  SplitAt(token, position);
  SampleBlock* later = FirstBlockFrom(position);
  ExtendTo(token, position);
  LinkSilence(position, count, later);
  Changed();
  for (SampleBlock* b = later; b != nullptr; b = blocks_.Next(b)) b->SetStart(token, b->Start() + count);
}

bool SoundChannel::CopyRange(const LockToken& token, std::int64_t to, std::int64_t count,
                             SoundChannel& source, std::int64_t from, ProgressTask* progress) {
  if (count <= 0) return true;
  ExtendTo(token, to + count);
  SampleBlockCache& cache = *SampleBlockCache::Current();
  const SampleKernel convert = SampleKernels().FileConvertKernels[FormatPairIndex(source.format_, format_)];
  KernelArgs args;
  args.sourceFormat = source.format_;
  args.destinationFormat = format_;
  args.sourceExtra = source.bits_ > 0 ? source.bits_ : 0;
  args.destinationExtra = bits_ > 0 ? bits_ : 0;

  const std::int64_t end = to + count;
  std::int64_t at = to;
  std::int64_t read = from;
  SampleBlock* target = FindBlock(at);
  SampleBlock* origin = source.FindBlock(read);
  auto report = [&] {
    if (progress != nullptr) progress->SetProgress(double(at - to) / double(count));
  };
  while (origin != nullptr && at < end) {
    const std::int64_t piece = std::min({target->End() - at, origin->End() - read, end - at});
    {
      SampleCacheLock hold(cache.Mutex());
      auto* d = static_cast<std::uint8_t*>(target->BeginWrite(token)) +
                std::size_t(at - target->Start()) * target->BytesPerSample();
      if (origin->Residence() != BlockResidence::Empty) {
        const auto* s = static_cast<const std::uint8_t*>(origin->BeginRead(token)) +
                        std::size_t(read - origin->Start()) * origin->BytesPerSample();
        const bool readable = origin->Residence() != BlockResidence::Stored;
        if (readable) {
          args.frames = std::int32_t(piece);
          args.source = s;
          args.destination = d;
          convert(args);
        }
        origin->EndAccess(token, false);
        if (!readable) {
          target->EndAccess(token, false);
          return false;
        }
      } else {
        std::memset(d, 0, std::size_t(piece) * target->BytesPerSample());
      }
      target->EndAccess(token, false);
    }
    at += piece;
    read += piece;
    if (at == target->End()) target = blocks_.Next(target);
    if (read == origin->End()) origin = source.blocks_.Next(origin);
    report();
  }
  while (at < end && target != nullptr) {
    const std::int64_t piece = std::min(target->End() - at, end - at);
    {
      SampleCacheLock hold(cache.Mutex());
      auto* d = static_cast<std::uint8_t*>(target->BeginWrite(token)) +
                std::size_t(at - target->Start()) * target->BytesPerSample();
      std::memset(d, 0, std::size_t(piece) * target->BytesPerSample());
      target->EndAccess(token, false);
    }
    at += piece;
    target = blocks_.Next(target);
    report();
  }
  return true;
}

void SoundChannel::ExchangeRange(const LockToken& token, std::int64_t at, std::int64_t count, SoundChannel& other) {
  ExtendTo(token, at + count);
  other.ExtendTo(token, count);
  SplitAt(token, at);
  SplitAt(token, at + count);
  other.SplitAt(token, 0);
  other.SplitAt(token, count);

  auto move = [&token](SampleBlock* block, std::int64_t start) {
    if (start == block->Start()) {
      block->Restamp();
    } else {
      block->SetStart(token, start);
    }
  };
  // Both ranges are known before anything moves.
  SampleBlock* ownFirst = FirstBlockFrom(at);
  SampleBlock* ownAfter = FirstBlockFrom(at + count);
  SampleBlock* otherAfter = other.FirstBlockFrom(count);

  for (SampleBlock* b = other.blocks_.First(); b != otherAfter;) {
    SampleBlock* next = other.blocks_.Next(b);
    InsertBlockBefore(b, ownFirst);
    move(b, b->Start() + at);
    b = next;
  }
  for (SampleBlock* b = ownFirst; b != ownAfter;) {
    SampleBlock* next = blocks_.Next(b);
    other.InsertBlockBefore(b, otherAfter);
    move(b, b->Start() - at);
    b = next;
  }
  Changed();
  other.Changed();
}

void SoundChannel::ComputeOverviews(const LockToken& token, ProgressTask* progress) {
  const std::int64_t length = Length();
  for (SampleBlock* b = blocks_.First(); b != nullptr; b = blocks_.Next(b)) {
    if (b->IsOverviewValid()) continue;
    b->ComputeOverview(token);
    if (progress != nullptr && length > 0) progress->SetProgress(double(b->End()) / double(length));
  }
}
