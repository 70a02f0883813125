/*
 * Fetches a device's response curve and copies it into the caller's snapshot. ReadEqResponse hands
 * a ReadRequest through ReadVendorAnswer to ReadRecord, which checks the fields, copies them and
 * sets accepted. After a false result the snapshot may hold old data or a partial copy and must
 * not be used.
 */
#include "fxeditors/eq_response_reader.h"

#include <algorithm>

#include "devices/hosting/hosted_device.h"

namespace {

bool IsAligned(const void* p, std::uintptr_t alignment) {
  // The mask works for powers of two, which alignof always yields: with alignment 4, an address
  // ending in 6 leaves 2 and is refused.
  return (reinterpret_cast<std::uintptr_t>(p) & (alignment - 1)) == 0;
}

struct ReadRequest {
  EqResponseSnapshot* snapshot;
  bool withPhase;
  bool accepted;
};

// Runs inside the guarded call: copies into storage the caller owns and
// holds nothing that would need releasing.
void ReadRecord(VstIntPtr answer, void* context) {
  ReadRequest& request = *static_cast<ReadRequest*>(context);
  const auto* record = reinterpret_cast<const EqResponseCurve*>(answer);
  if (record == nullptr || !IsAligned(record, alignof(EqResponseCurve))) return;
  // Count and pointers are loaded once into locals, so the values checked are the ones the copies
  // use.
  const std::int32_t count = record->pointCount.load(std::memory_order_acquire);
  const float* magnitude = record->magnitude;
  const float* phase = record->phase;
  // An unwanted phase is passed as null, so a bad phase pointer cannot reject a magnitude-only
  // read.
  if (!IsAcceptableEqRecord(record, count, magnitude, request.withPhase ? phase : nullptr)) return;
  EqResponseSnapshot& s = *request.snapshot;
  s.serial = record->serial.load(std::memory_order_acquire);
  s.parametersChanged = record->parametersChanged.load(std::memory_order_acquire) != 0;
  s.magnitudeDirty = record->magnitudeDirty.load(std::memory_order_acquire) != 0;
  s.phaseDirty = record->phaseDirty.load(std::memory_order_acquire) != 0;
  s.pointCount = count;
  std::copy(magnitude, magnitude + count, s.magnitude.begin());
  s.hasPhase = request.withPhase && phase != nullptr;
  if (s.hasPhase) std::copy(phase, phase + count, s.phase.begin());
  request.accepted = true;
}

}  // namespace

bool IsAcceptableEqRecord(const void* record, std::int32_t pointCount, const float* magnitude, const float* phase) {
  if (record == nullptr || !IsAligned(record, alignof(EqResponseCurve))) return false;
  if (pointCount != 128 && pointCount != 256 && pointCount != 512) return false;
  if (magnitude == nullptr || !IsAligned(magnitude, alignof(float))) return false;
  return phase == nullptr || IsAligned(phase, alignof(float));
}

bool ReadEqResponse(HostedDevice& device, bool withPhase, EqResponseSnapshot& snapshot) {
  ReadRequest read{&snapshot, withPhase, false};
  if (!device.ReadVendorAnswer(kEqRequestResponseCurve, 0, nullptr, &ReadRecord, &read)) return false;
  return read.accepted && !device.IsFailed();
}
