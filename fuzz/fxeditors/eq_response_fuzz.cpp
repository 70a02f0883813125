// The equaliser's response record as a plug-in may hand it over: its point
// count, its magnitudes and phases (any floats) reach the check and the
// plot at any plot size. Input: 2 bytes of columns, 2 of rows, 1 of
// flags, then the record's count (4 bytes) and floats.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "fxeditors/eq_curve_plot.h"
#include "fxeditors/eq_response_reader.h"
#include "devices/hosting/hosted_device.h"

namespace {

// A device whose curve request answers with the fuzzed record.
class RecordDevice : public HostedDevice {
 public:
  explicit RecordDevice(EqResponseCurve* record) : HostedDevice(kHostedVstPlugin), record_(record) {}
  void Process(const AudioBlock&) override {}
  VstIntPtr VendorSpecific(VstInt32 index, VstIntPtr, void*) override {
    return index == kEqRequestResponseCurve ? reinterpret_cast<VstIntPtr>(record_) : 1;
  }

 private:
  EqResponseCurve* record_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 9) return 0;
  const std::int32_t columns = (data[0] | data[1] << 8) % 2049;
  const std::int32_t rows = (data[2] | data[3] << 8) % 1025;
  const bool withPhase = (data[4] & 1) != 0;
  std::int32_t count = 0;
  std::memcpy(&count, data + 5, 4);
  std::vector<float> floats((size - 9) / 4 + 1, 0.0f);
  std::memcpy(floats.data(), data + 9, ((size - 9) / 4) * 4);
  // The arrays the record points to hold at least what it claims, so that
  // an accepted count is safe to copy from.
  if (floats.size() < 2 * kEqResponseCapacity) floats.resize(2 * kEqResponseCapacity, 0.0f);
  EqResponseCurve record;
  record.pointCount = count;
  record.magnitude = floats.data();
  record.phase = floats.data() + kEqResponseCapacity;
  RecordDevice device(&record);
  auto snapshot = std::make_unique<EqResponseSnapshot>();
  if (!ReadEqResponse(device, withPhase, *snapshot)) return 0;
  EqCurvePlot plot;
  plot.SetSize(columns, rows);
  plot.Compute(EqCurvePlot::kLowestFrequency, 22050.0f, EqCurvePlot::kLowestLevel, EqCurvePlot::kHighestLevel,
               snapshot->pointCount, snapshot->magnitude.data(), snapshot->hasPhase ? snapshot->phase.data() : nullptr);
  for (std::int32_t row : plot.magnitudeRows)
    if (rows > 0 && (row < 0 || row >= rows)) __builtin_trap();
  return 0;
}
