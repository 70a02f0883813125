#pragma once
// The tempo and time signature in force at a position of an arrangement, as
// the audio engine's transport schedule takes them.

#include <cstdint>

#include "core/project_lock.h"

class Arrangement;
class AudioEngine;

// At stream frame `sampleTime`: the signature entry in force (4/4 from 0
// without one) when `withSignature`, then the tempo entry in force (120
// without one) with the position's song frames and quarter notes.
void PostArrangementTempo(LockToken& token, AudioEngine& engine, const Arrangement& arrangement,
                          std::int64_t position, std::int64_t sampleTime, bool playing, bool withSignature);
