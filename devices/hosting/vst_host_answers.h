#pragma once
// The answers of the host callback, opcode by opcode, for a request from
// `module` (null for an effect the host does not know).

#include <cstdint>
#include <span>

#include "devices/hosting/hosted_engine.h"
#include "plugins/vst2/vst2.h"

class VstHost;
class VstModule;

VstIntPtr AnswerHostRequest(VstHost& host, VstModule* module, AEffect* effect, VstInt32 opcode, VstInt32 index,
                            VstIntPtr value, void* ptr, float opt);

// Tempo × 10000 at `position`; entries count at their position minus
// `timeOffset`. 120 beats per minute before the first entry.
VstIntPtr TempoAtPosition(std::span<const TempoMapEntry> tempoMap, std::int64_t position, std::int32_t timeOffset);

// Position 0 at 120 beats per minute in 4/4, the quarter-note position,
// tempo, bars and signature valid (flags 0x2E00): the answer before any
// tempo is known.
void FillDefaultTimeInfo(VstTimeInfo& info) noexcept;

// The time information without an engine: position 0 at 120 beats per
// minute in 4/4, transport changed when the previous flags had playing,
// cycle or recording set.
void FillIdleTimeInfo(VstTimeInfo& info) noexcept;
