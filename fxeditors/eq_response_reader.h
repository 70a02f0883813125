#pragma once
// Reads the equaliser's response record into a copy of the host's own. The
// record comes from a plug-in, so nothing in it is taken on trust: the
// address must be set and aligned, the point count one the plug-in is known
// to use, the arrays set and aligned, and the record and its floats are
// copied inside the guarded call that asked for them.

#include <array>
#include <cstdint>

#include "plugins/vst2/eq_response_curve.h"

class HostedDevice;

struct EqResponseSnapshot {
  std::int32_t serial = 0;
  bool parametersChanged = false;
  bool magnitudeDirty = false;
  bool phaseDirty = false;
  std::int32_t pointCount = 0;
  bool hasPhase = false;
  std::array<float, kEqResponseCapacity> magnitude{};
  std::array<float, kEqResponseCapacity> phase{};
};

// Whether the record's fields are ones the host accepts (the pointers are
// not followed).
bool IsAcceptableEqRecord(const void* record, std::int32_t pointCount, const float* magnitude, const float* phase);

// Asks for the record (kEqRequestResponseCurve) and copies it, the phase
// only when asked for; false when the device answered nothing acceptable or
// failed while it was read.
bool ReadEqResponse(HostedDevice& device, bool withPhase, EqResponseSnapshot& snapshot);
