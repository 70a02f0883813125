// A node's volume and pan for one block, from its automation messages.

#include <algorithm>

#include "engine/kernels/kernel_tables.h"
#include "engine/kernels/ramp_fill.h"
#include "engine/streams/stream_buffer.h"

namespace {

bool IsWithdrawn(const EngineMessage& m) noexcept {
  return m.state.load(std::memory_order_acquire) == kMessageWithdrawn;
}

// Whether a message's value changes from frame to frame. A ramp by 0 (a
// fade step between equal values, a hold) gives the same value in every
// frame, so the block takes it as a constant and mixes with the cheaper
// constant-gain kernels.
bool Moves(const EngineMessage& m) noexcept { return m.ramp && m.increment != 0.0; }

// The value a message holds for every frame when it does not move. A ramp
// by 0 computes value + distance × 0 per frame, which turns -0 into +0;
// adding 0 keeps that, so the constant is the same as every frame's value.
double HeldValue(const EngineMessage& m) noexcept { return m.ramp ? m.payload.value + 0.0 : m.payload.value; }

// Fills `count` frames from a message's value on, the first frame `offset`
// frames after the message's sample time: a held value, or the ramp's
// values through `fill`, which `shape` gives for one value.
template <class Shape>
void FillSegment(const EngineMessage& m, std::int64_t offset, std::int32_t count, float* out, double base, RampFill fill,
                 Shape shape) noexcept {
  if (!m.ramp) {
    std::fill_n(out, count, shape(base, m.payload.value));
    return;
  }
  RampRun run;
  run.value = m.payload.value;
  run.increment = m.increment;
  run.first = double(offset);
  run.base = base;
  fill(run, count, out);
}

// The messages of one ramp (volume, or pan) and how a message's value
// becomes the ramp's value.
struct VolumeFamily {
  float base;
  static bool Has(const EngineMessage& m) noexcept { return m.IsVolume(); }
  static double Neutral() noexcept { return 1.0; }
  float Base() const noexcept { return base; }
  float Value(const EngineMessage& m, double v) const noexcept {
    return m.kind == kMessageLevel ? LevelOf(base, v) : GainOf(base, v);
  }
  void Fill(const EngineMessage& m, std::int64_t offset, std::int32_t count, float* out) const noexcept {
    const SampleConverterTable& table = SampleKernels();
    if (m.kind == kMessageLevel) {
      FillSegment(m, offset, count, out, base, table.LevelRampFill, &LevelOf);
    } else {
      FillSegment(m, offset, count, out, base, table.GainRampFill, &GainOf);
    }
  }
};

// Pan messages carry 1 − pan; their values (and the neutral one) are
// compared as stored and turned back into a pan around the base pan.
struct PanFamily {
  float base;
  static bool Has(const EngineMessage& m) noexcept { return m.kind == kMessagePan; }
  static double Neutral() noexcept { return EngineMessage::StoredPan(0.5); }
  float Base() const noexcept { return std::clamp(base, 0.0f, 1.0f); }
  float Value(const EngineMessage&, double v) const noexcept { return PanOf(base, v); }
  void Fill(const EngineMessage& m, std::int64_t offset, std::int32_t count, float* out) const noexcept {
    FillSegment(m, offset, count, out, base, SampleKernels().PanRampFill, &PanOf);
  }
};

// The next message of the family after `after` (or from the list's start)
// that applies before t1.
template <class Family>
EngineMessage* NextOfFamily(EngineMessageList& list, EngineMessage* after, std::int64_t t1) noexcept {
  for (EngineMessage* m = after != nullptr ? list.Next(after) : list.First(); m != nullptr; m = list.Next(m)) {
    if (m->sampleTime >= t1) return nullptr;
    if (Family::Has(*m) && !IsWithdrawn(*m)) return m;
  }
  return nullptr;
}

// What the messages before a block's end [t0, t1) settle for one family:
// the message in force (`current`) and whether the block needs a per-frame
// ramp. Messages at or before t0 supersede each other (the older ones are
// freed). A message inside the block that holds the value in force (the
// neutral one before any message) needs no ramp; without a current message
// the first such one becomes it, unless an earlier one inside the block
// already changed the value: the ramp then starts from that one, and the
// later message only ends it.
struct SettledFamily {
  EngineMessage* current = nullptr;
  bool ramp = false;

  bool NeedsRamp() const noexcept { return ramp || (current != nullptr && Moves(*current)); }
};

// Takes in one message of the family before t1, in time order.
template <class Family>
void SettleMessage(EngineMessage* m, std::int64_t t0, SettledFamily& settled) noexcept {
  EngineMessage*& current = settled.current;
  if (m->sampleTime <= t0) {
    if (current != nullptr) FreeEngineMessage(current);
    current = m;
  } else if (Moves(*m) || HeldValue(*m) != (current != nullptr ? HeldValue(*current) : Family::Neutral())) {
    settled.ramp = true;
  } else if (current == nullptr && !settled.ramp) {
    current = m;
  }
}

// Fills the block segment by segment: the frames up to the next message's
// sample time follow the current message (the base before it applies).
template <class Family>
void FillRamp(EngineMessageList& list, const Family& family, EngineMessage* current, std::int64_t t0,
              std::int32_t frames, float* out) noexcept {
  const std::int64_t t1 = t0 + frames;
  EngineMessage* next = NextOfFamily<Family>(list, current, t1);
  std::int64_t t = t0;
  while (t < t1) {
    while (next != nullptr && next->sampleTime <= t) {
      if (current != nullptr) FreeEngineMessage(current);
      current = next;
      next = NextOfFamily<Family>(list, current, t1);
    }
    const std::int64_t end = next != nullptr ? next->sampleTime : t1;
    float* at = out + (t - t0);
    if (current == nullptr || t < current->sampleTime) {
      const std::int64_t until = current != nullptr ? std::min(end, current->sampleTime) : end;
      std::fill(at, at + (until - t), family.Base());
      t = until;
      continue;
    }
    family.Fill(*current, t - current->sampleTime, static_cast<std::int32_t>(end - t), at);
    t = end;
  }
}

// The block's ramp of one family from what its messages settled.
template <class Family>
void ApplySettled(EngineMessageList& list, const Family& family, const SettledFamily& settled, std::int64_t t0,
                  std::int32_t frames, RampBuffer& ramp) noexcept {
  if (!settled.NeedsRamp()) {
    ramp.active = 0;
    ramp.value = settled.current != nullptr ? family.Value(*settled.current, HeldValue(*settled.current))
                                            : family.Base();
    return;
  }
  ramp.active = 1;
  FillRamp(list, family, settled.current, t0, frames, ramp.Frames());
}

}  // namespace

void StreamBuffer::BuildRamps(const AudioBlock& block, std::int32_t frames) noexcept {
  frames = std::clamp(frames, 0, RampCapacity());
  const VolumeFamily volume{baseVolume_.load(std::memory_order_relaxed)};
  const PanFamily pan{basePan_.load(std::memory_order_relaxed)};
  if (queue_ == nullptr) {
    volumeRamp_.active = panRamp_.active = 0;
    volumeRamp_.value = volume.Base();
    panRamp_.value = pan.Base();
    return;
  }
  // One walk over the messages frees the withdrawn ones and settles both
  // families.
  EngineMessageList& list = queue_->Automation();
  const std::int64_t t0 = block.position;
  const std::int64_t t1 = t0 + frames;
  SettledFamily settledVolume;
  SettledFamily settledPan;
  for (EngineMessage* m = list.First(); m != nullptr;) {
    EngineMessage* next = list.Next(m);
    if (IsWithdrawn(*m)) {
      FreeEngineMessage(m);
    } else if (m->sampleTime < t1) {
      if (VolumeFamily::Has(*m)) {
        SettleMessage<VolumeFamily>(m, t0, settledVolume);
      } else if (PanFamily::Has(*m)) {
        SettleMessage<PanFamily>(m, t0, settledPan);
      }
    }
    m = next;
  }
  ApplySettled(list, volume, settledVolume, t0, frames, volumeRamp_);
  ApplySettled(list, pan, settledPan, t0, frames, panRamp_);
}

void CombineVolume(RampBuffer& own, const RampBuffer& destination, std::int32_t frames) noexcept {
  float* mine = own.Frames();
  const float* theirs = destination.Frames();
  if (own.active && destination.active) {
    for (std::int32_t i = 0; i < frames; ++i) mine[i] *= theirs[i];
  } else if (destination.active) {
    for (std::int32_t i = 0; i < frames; ++i) mine[i] = theirs[i] * own.value;
    own.active = 1;
  } else if (own.active) {
    for (std::int32_t i = 0; i < frames; ++i) mine[i] *= destination.value;
  } else {
    own.value *= destination.value;
  }
}

void CombinePan(RampBuffer& own, const RampBuffer& destination, std::int32_t frames) noexcept {
  const auto combine = [](float x, float y) { return std::clamp(x + y - 0.5f, 0.0f, 1.0f); };
  float* mine = own.Frames();
  const float* theirs = destination.Frames();
  if (own.active && destination.active) {
    for (std::int32_t i = 0; i < frames; ++i) mine[i] = combine(mine[i], theirs[i]);
  } else if (destination.active) {
    for (std::int32_t i = 0; i < frames; ++i) mine[i] = combine(own.value, theirs[i]);
    own.active = 1;
  } else if (own.active) {
    for (std::int32_t i = 0; i < frames; ++i) mine[i] = combine(mine[i], destination.value);
  } else {
    own.value = combine(own.value, destination.value);
  }
}
