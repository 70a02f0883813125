/*
 * Reads the arrangement's entries in force at a tick position and posts them to the audio engine
 * in its own units, quarter notes and song samples, all stamped with the caller's stream frame.
 */
#include "engine/players/arrangement_tempo.h"

#include "engine/cycle/audio_engine.h"
#include "engine/players/engine_time.h"
#include "model/arrangement/arrangement.h"

void PostArrangementTempo(LockToken& token, AudioEngine& engine, const Arrangement& arrangement,
                          std::int64_t position, std::int64_t sampleTime, bool playing, bool withSignature) {
  constexpr double kTicksPerQuarter = 16384.0;
  if (withSignature) {
    const SignatureEntry* signature = arrangement.FindSignatureSegment(position);
    engine.PostTimeSignature(sampleTime, signature != nullptr ? double(signature->start) / kTicksPerQuarter : 0.0,
                             signature != nullptr ? signature->numerator : 4,
                             signature != nullptr ? signature->denominator : 4);
  }
  const TempoEntry* tempo = arrangement.FindTempoEntry(position);
  const std::int32_t rate = engine.SampleRate();
  // Goes through microseconds because a tick's length depends on the tempo: at a steady 120, tick
  // 65536 is 2,000,000 microseconds, or 96,000 samples at 48 kHz.
  const std::int64_t songSamples = engine_time::MicrosecondsToFrames(arrangement.ToMicroseconds(token, position), rate);
  engine.PostTempo(sampleTime, songSamples, double(position) / kTicksPerQuarter, playing ? 1 : 0,
                   tempo != nullptr ? tempo->tempo : 120.0);
}
