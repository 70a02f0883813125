// Mixing a source block into a destination block with the destination
// node's volume and pan, channel mapping and pan law.

#include <algorithm>
#include <cstring>

#include "engine/kernels/kernel_tables.h"
#include "engine/streams/stream_buffer.h"

namespace {

struct MixContext {
  const SampleConverterTable& table;
  // Channel 0 of the mix, field by field: each channel's kernel arguments
  // are written from these one by one, never copied whole from a record
  // that was itself just written field by field (such a copy waits for
  // those stores to land).
  std::int32_t frames;
  const std::uint8_t* source;
  std::int32_t sourceFormat;
  std::uint32_t sourceStride;
  std::uint8_t* destination;
  std::int32_t destinationFormat;
  std::uint32_t destinationStride;
  float* peaks;
  std::int32_t mode;
  const RampBuffer& volume;
  const RampBuffer& pan;
  std::int32_t skip;
  // Whether peaks are those of the products, for a node the mix passes
  // through, rather than those of the destination's samples.
  bool productPeaks = false;

  std::int32_t Index(std::int32_t mode) const noexcept {
    return KernelIndex(mode, sourceFormat, destinationFormat);
  }
  const float* Gains() const noexcept { return volume.Frames() + skip; }
  const float* Pans() const noexcept { return pan.Frames() + skip; }

  // Runs a table's kernel for the format pair. A pair the table has no
  // kernel for mixes nothing; a destination it would replace gets zeros.
  // The destination's peaks taken before an addition into the same samples
  // no longer hold.
  void Run(const SampleKernel* kernels, std::int32_t index, std::int32_t kernelMode, const KernelArgs& k) const noexcept {
    if (k.peaks != nullptr && kernelMode == kKernelModeAdd && !productPeaks) {
      std::fill_n(k.peaks, k.channels, -1.0f);
      KernelArgs withoutPeaks = k;
      withoutPeaks.peaks = nullptr;
      Launch(kernels[index], kernelMode, withoutPeaks);
      return;
    }
    Launch(kernels[index], kernelMode, k);
  }
  static void Launch(SampleKernel kernel, std::int32_t kernelMode, const KernelArgs& k) noexcept {
    if (kernel != nullptr) {
      kernel(k);
    } else if (kernelMode == kKernelModeReplace) {
      ZeroChannels(k);
    }
  }
  // A gain of exactly 1 copies or adds through the plain kernels, unless
  // the products' peaks are wanted, which only the gain kernels take.
  bool Plain(float gain) const noexcept { return gain == 1.0f && !(productPeaks && peaks != nullptr); }
  static void ZeroChannels(const KernelArgs& k) noexcept {
    const std::size_t bytes = std::size_t(k.frames) * std::size_t(BytesPerSample(k.destinationFormat));
    for (std::int32_t c = 0; c < k.channels; ++c) {
      std::memset(static_cast<std::uint8_t*>(k.destination) + std::size_t(c) * k.destinationStride, 0, bytes);
    }
  }

  KernelArgs Channel(std::int32_t sourceChannel, std::int32_t destinationChannel, std::int32_t channels) const noexcept {
    KernelArgs k;
    k.frames = frames;
    k.channels = channels;
    k.source = source + std::size_t(sourceChannel) * sourceStride;
    k.destination = destination + std::size_t(destinationChannel) * destinationStride;
    k.sourceFormat = sourceFormat;
    k.destinationFormat = destinationFormat;
    k.sourceStride = sourceStride;
    k.destinationStride = destinationStride;
    if (peaks != nullptr) k.peaks = peaks + destinationChannel;
    return k;
  }

  // Channels at the node's volume: the ramp, or one constant gain, or the
  // plain copy or add at exactly 1.
  void AtVolume(KernelArgs& k, std::int32_t kernelMode) const noexcept {
    if (volume.active) {
      k.gains = Gains();
      Run(table.GainRampKernels, Index(kernelMode), kernelMode, k);
    } else if (Plain(volume.value)) {
      Run(table.PlainKernels, Index(kernelMode), kernelMode, k);
    } else {
      k.gain = volume.value;
      Run(table.GainKernels, Index(kernelMode), kernelMode, k);
    }
  }

  // One channel at the node's volume times a side gain.
  void AtSideGain(KernelArgs& k, float sideGain, std::int32_t kernelMode) const noexcept {
    k.channels = 1;
    if (volume.active) {
      k.gains = Gains();
      if (sideGain >= 1.0f) {
        Run(table.GainRampKernels, Index(kernelMode), kernelMode, k);
      } else {
        k.gain = sideGain;
        Run(table.ScaledGainRampKernels, Index(kernelMode), kernelMode, k);
      }
      return;
    }
    const float gain = volume.value * std::min(sideGain, 1.0f);
    if (Plain(gain)) {
      Run(table.PlainKernels, Index(kernelMode), kernelMode, k);
    } else {
      k.gain = gain;
      Run(table.GainKernels, Index(kernelMode), kernelMode, k);
    }
  }

  void StereoPanRamp(KernelArgs& l, KernelArgs& r) const noexcept {
    l.pans = r.pans = Pans();
    if (volume.active) {
      l.gains = r.gains = Gains();
      Run(table.StereoPanLeftKernels, Index(mode), mode, l);
      Run(table.StereoPanRightKernels, Index(mode), mode, r);
    } else {
      l.gain = r.gain = volume.value;
      Run(table.StereoPanLeftConstKernels, Index(mode), mode, l);
      Run(table.StereoPanRightConstKernels, Index(mode), mode, r);
    }
  }
};

// The ramps of a mix into a block that belongs to no node: unity volume.
const RampBuffer gUnitRamp{1.0f};

void StereoIntoFrontPair(const MixContext& m) noexcept {
  if (m.pan.active || m.pan.value != 0.5f) {
    KernelArgs left = m.Channel(0, 0, 1);
    KernelArgs right = m.Channel(1, 1, 1);
    if (m.pan.active) {
      m.StereoPanRamp(left, right);
    } else {
      m.AtSideGain(left, 2.0f * (1.0f - m.pan.value), m.mode);
      m.AtSideGain(right, 2.0f * m.pan.value, m.mode);
    }
  } else {
    KernelArgs both = m.Channel(0, 0, 2);
    m.AtVolume(both, m.mode);
  }
}

void StereoIntoMono(const MixContext& m) noexcept {
  for (std::int32_t c = 0; c < 2; ++c) {
    KernelArgs k = m.Channel(c, 0, 1);
    const std::int32_t mode = c == 0 ? m.mode : kKernelModeAdd;
    if (m.volume.active) {
      k.gains = m.Gains();
      k.gain = 0.5f;
      m.Run(m.table.ScaledGainRampKernels, m.Index(mode), mode, k);
    } else {
      k.gain = m.volume.value * 0.5f;
      m.Run(m.table.GainKernels, m.Index(mode), mode, k);
    }
  }
}

void MonoIntoFrontPair(const MixContext& m, float centreGain, float a, float b) noexcept {
  KernelArgs left = m.Channel(0, 0, 1);
  KernelArgs right = m.Channel(0, 1, 1);
  if (m.pan.active) {
    if (centreGain == 1.0f) {
      m.StereoPanRamp(left, right);
      return;
    }
    // The pan-law kernels add; a replaced destination was zeroed first.
    const std::int32_t pair = FormatPairIndex(m.sourceFormat, m.destinationFormat);
    KernelArgs& l = left;
    KernelArgs& r = right;
    l.pans = r.pans = m.Pans();
    l.panLaw = r.panLaw = a;
    if (m.volume.active) {
      l.gains = r.gains = m.Gains();
      m.Run(m.table.MonoPanLawLeftKernels, pair, kKernelModeAdd, l);
      m.Run(m.table.MonoPanLawRightKernels, pair, kKernelModeAdd, r);
    } else {
      l.gain = r.gain = m.volume.value;
      m.Run(m.table.MonoPanLawLeftConstKernels, pair, kKernelModeAdd, l);
      m.Run(m.table.MonoPanLawRightConstKernels, pair, kKernelModeAdd, r);
    }
    return;
  }
  const auto sideGain = [&](float h) {
    if (m.pan.value == 0.5f) return centreGain;
    if (centreGain != 1.0f) return (a * h + b) * h;
    return h < 0.5f ? 2.0f * h : 1.0f;
  };
  m.AtSideGain(left, sideGain(1.0f - m.pan.value), m.mode);
  m.AtSideGain(right, sideGain(m.pan.value), m.mode);
}

void CommonSpeakers(const MixContext& m, ChannelLayout source, ChannelLayout destination) noexcept {
  const std::uint32_t common = LayoutSpeakers(source) & LayoutSpeakers(destination);
  for (std::uint32_t bits = common; bits != 0; bits &= bits - 1) {
    const std::uint32_t speaker = bits & (~bits + 1);
    const std::int32_t from = SpeakerChannel(source, speaker);
    const std::int32_t to = SpeakerChannel(destination, speaker);
    if (from >= 0 && to >= 0) {
      KernelArgs k = m.Channel(from, to, 1);
      m.AtVolume(k, m.mode);
    }
  }
}

// Whether a mono source mixed into a stereo destination that it replaces
// writes both channels itself (every way but the pan-law kernels for a pan
// ramp, which add), so that nothing needs zeroing first.
bool MonoReplacesFrontPair(const PullRequest& request, const RampBuffer& pan, float centreGain) noexcept {
  return request.sourceLayout == kLayoutMono && request.destinationLayout == kLayoutStereo &&
         !(pan.active && centreGain != 1.0f);
}

}  // namespace

bool StreamBuffer::MixPassesThrough(std::int32_t sourceFormat, const RampBuffer& pan) const noexcept {
  if (MixPeaksFor(*block_) == nullptr) return true;
  // The meter takes the products' peaks, which only the gain kernels give;
  // a pan ramp goes through kernels of its own.
  const SampleConverterTable& table = SampleKernels();
  return !pan.active && table.GainKernelsTakePeaks[KernelIndex(kKernelModeReplace, sourceFormat, kFloat32)] != 0 &&
         table.GainKernelsTakePeaks[KernelIndex(kKernelModeAdd, sourceFormat, kFloat32)] != 0;
}

void StreamBuffer::NoteOwnBlockMix(const PullRequest& request) noexcept {
  if (blockMixes_ < 2) ++blockMixes_;
  const std::int32_t first = request.destinationFirstChannel;
  const std::int32_t end = std::min(block_->channels, first + LayoutChannels(request.destinationLayout));
  if (writtenFirst_ >= writtenEnd_) {
    writtenFirst_ = first;
    writtenEnd_ = end;
  } else {
    writtenFirst_ = std::min(writtenFirst_, first);
    writtenEnd_ = std::max(writtenEnd_, end);
  }
}

bool StreamBuffer::AddsPlainly(const PullRequest& request) const noexcept {
  return request.sourceLayout == request.destinationLayout && !request.destination->silent &&
         !volumeRamp_.active && volumeRamp_.value == 1.0f && !panRamp_.active && panRamp_.value == 0.5f;
}

void StreamBuffer::AddPlainly(const KernelArgs& args, std::int32_t skip, const PullRequest& request) noexcept {
  AudioBlock& d = *request.destination;
  if (TracksWrittenChannels(d)) NoteOwnBlockMix(request);
  KernelArgs k;
  k.frames = args.frames;
  k.channels = LayoutChannels(request.sourceLayout);
  k.source = args.source;
  k.destination = d.Channel(request.destinationFirstChannel) + std::size_t(skip) * d.bytesPerSample;
  k.sourceFormat = args.sourceFormat;
  k.destinationFormat = d.format;
  k.sourceStride = args.sourceStride;
  k.destinationStride = d.channelStride;
  if (SampleKernel kernel = SampleKernels().PlainKernels[KernelIndex(kKernelModeAdd, k.sourceFormat, k.destinationFormat)])
    kernel(k);
}

void StreamBuffer::Mix(const KernelArgs& args, std::int32_t skip, const PullRequest& request, const RampBuffer* volume,
                       const RampBuffer* pan) noexcept {
  const AudioBlock& d = *request.destination;
  if (d.data == nullptr || args.frames <= 0) return;
  StreamBuffer* to = request.destinationNode;
  if (request.via == nullptr && volume == nullptr && pan == nullptr && to != nullptr && to->AddsPlainly(request)) {
    to->AddPlainly(args, skip, request);
    return;
  }
  MixThroughContext(args, skip, request, volume, pan);
}

// Kept out of line, so that the plain addition above needs none of the
// frame this one sets up.
[[gnu::noinline]] void StreamBuffer::MixThroughContext(const KernelArgs& args, std::int32_t skip,
                                                       const PullRequest& request, const RampBuffer* volume,
                                                       const RampBuffer* pan) noexcept {
  AudioBlock& d = *request.destination;
  StreamBuffer* via = request.via;
  if (via != nullptr) {
    if (!via->MixPassesThrough(args.sourceFormat, pan != nullptr ? *pan : via->panRamp_)) {
      // The node's own block takes the mix after all, and the node mixes
      // it on as usual.
      PullRequest own = request;
      own.via = nullptr;
      own.destinationNode = via;
      own.destination = via->block_;
      own.destinationFirstChannel = 0;
      Mix(args, skip, own, volume, pan);
      return;
    }
    via->passedThrough_ = 1;
  }
  StreamBuffer* node = request.destinationNode;
  StreamBuffer* rampNode = request.RampNode();
  // Whether d is the node's own block, whose written channels it tracks.
  const bool tracked = node != nullptr && node->TracksWrittenChannels(d);
  const RampBuffer& volumeRamp = volume != nullptr ? *volume : rampNode != nullptr ? rampNode->volumeRamp_ : gUnitRamp;
  const RampBuffer& panRamp = pan != nullptr ? *pan : rampNode != nullptr ? rampNode->panRamp_ : gUnitRamp;
  std::int32_t mode = kKernelModeAdd;
  bool coversAll = false;
  if (d.silent) {
    coversAll = args.frames == d.frames && LayoutChannels(request.destinationLayout) == d.channels &&
                (request.destinationLayout == request.sourceLayout ||
                 (node != nullptr && MonoReplacesFrontPair(request, panRamp, rampNode->panLawCentre_)));
    if (!coversAll) {
      if (tracked) {
        ZeroAudioChannels(d, node->writtenFirst_, node->writtenEnd_);
        node->writtenFirst_ = node->writtenEnd_ = 0;
      } else {
        ZeroAudioBlock(d, 0, d.frames);
      }
    }
    d.silent = 0;
    mode = kKernelModeReplace;
  }
  if (tracked) node->NoteOwnBlockMix(request);
  const SampleConverterTable& table = SampleKernels();
  float* peaks = nullptr;
  bool productPeaks = false;
  if (via != nullptr) {
    // The node passed through meters what its own block would have held.
    productPeaks = true;
    peaks = via->MixPeaksFor(*via->block_);
  } else if (tracked && coversAll) {
    // A mix that replaces the whole own block of a metered node takes the
    // meter's peaks as it writes, where its kernels can.
    if (float* own = node->MixPeaksFor(d)) peaks = own + request.destinationFirstChannel;
  }
  const MixContext m{table,
                     args.frames,
                     static_cast<const std::uint8_t*>(args.source),
                     args.sourceFormat,
                     args.sourceStride,
                     d.Channel(request.destinationFirstChannel) + std::size_t(skip) * d.bytesPerSample,
                     d.format,
                     d.channelStride,
                     peaks,
                     mode,
                     volumeRamp,
                     panRamp,
                     skip,
                     productPeaks};
  const ChannelLayout source = request.sourceLayout;
  const ChannelLayout destination = request.destinationLayout;
  if (node == nullptr) {
    const KernelArgs all = m.Channel(0, 0, LayoutChannels(source));
    m.Run(table.PlainKernels, m.Index(mode), mode, all);
    return;
  }
  if (source == kLayoutStereo && HasFrontPair(destination)) {
    StereoIntoFrontPair(m);
  } else if (source == kLayoutStereo && destination == kLayoutMono) {
    StereoIntoMono(m);
  } else if (source == kLayoutMono && HasFrontPair(destination)) {
    MonoIntoFrontPair(m, rampNode->panLawCentre_, rampNode->panLawA_, rampNode->panLawB_);
  } else if (source != destination && LayoutSpeakers(source) != 0 && LayoutSpeakers(destination) != 0) {
    CommonSpeakers(m, source, destination);
  } else {
    KernelArgs k = m.Channel(0, 0, std::min(LayoutChannels(source), LayoutChannels(destination)));
    m.AtVolume(k, m.mode);
  }
}
