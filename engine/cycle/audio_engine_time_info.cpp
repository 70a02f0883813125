// The VST time information of the block being rendered, from the tempo and
// time-signature schedules as the cycle published them, the loop range and
// the transport.

#include <cmath>

#include "devices/hosting/vst_host_answers.h"
#include "engine/cycle/audio_engine.h"

void AudioEngine::FillTimeInfo(VstTimeInfo& info, VstInt32 requested, std::int32_t offset) noexcept {
  constexpr VstInt32 kTransportBits = kVstTransportPlaying | kVstTransportCycleActive | kVstTransportRecording;
  const VstInt32 previous = info.flags;
  const PointsInForce points = schedules_.InForce(blockSize_, offset);
  const std::int64_t p = points.blockStart;
  VstInt32 flags = 0;

  if (points.hasTempo) {
    const TempoPoint* tempo = &points.tempo;
    const std::int64_t since = p + offset - tempo->streamTime;
    flags = kVstTimeSigValid | kVstTempoValid;
    info.samplePos = double(tempo->songPosition + since);
    double quarterNotes = 0.0;
    if ((requested & (kVstPpqPosValid | kVstBarsValid)) != 0) {
      quarterNotes = tempo->quarterNotes;
      if (tempo->playing != 0) quarterNotes += double(since) * tempo->tempo / 60.0 / sampleRate_;
      flags |= kVstPpqPosValid;
    }
    info.ppqPos = quarterNotes;
    info.tempo = tempo->tempo;
    const bool bars = (requested & kVstBarsValid) != 0;
    if (points.hasSignature) {
      const SignaturePoint* signature = &points.signature;
      info.timeSigNumerator = signature->numerator;
      info.timeSigDenominator = signature->denominator;
      double barStart = 0.0;
      if (bars) {
        const double into = quarterNotes - signature->quarterNotes;
        barStart = signature->quarterNotes;
        if (signature->barLength > 0.0 && signature->barLength <= into)
          barStart += std::floor(into / signature->barLength) * signature->barLength;
        flags |= kVstBarsValid;
      }
      info.barStartPos = barStart;
    } else {
      info.timeSigNumerator = 4;
      info.timeSigDenominator = 4;
      info.barStartPos = quarterNotes > 0.0 ? std::floor(quarterNotes * 0.25) * 4.0 : 0.0;
      if (bars) flags |= kVstBarsValid;
    }
    if (tempo->playing != 0) flags |= kVstTransportPlaying;
  } else {
    FillDefaultTimeInfo(info);
    flags = info.flags;
  }

  const double loopStart = loopStart_.load(std::memory_order_relaxed);
  if (loopStart >= 0.0) {
    info.cycleStartPos = loopStart;
    info.cycleEndPos = loopEnd_.load(std::memory_order_relaxed);
    flags |= kVstCyclePosValid;
  } else {
    info.cycleStartPos = 0.0;
    info.cycleEndPos = 0.0;
  }
  if (loopActive_.load(std::memory_order_relaxed)) flags |= kVstTransportCycleActive;
  if (((flags ^ previous) & kTransportBits) != 0) flags |= kVstTransportChanged;
  info.flags = flags;
}
