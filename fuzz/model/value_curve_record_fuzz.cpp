// Reads a value curve record from arbitrary bytes: a record is taken whole
// or not at all, the point array always holds the count, and the transfer
// table the curve applies stays within 0..1000.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "actions/tools/tool_object_actions.h"
#include "core/project_lock.h"
#include "model/tools/value_curve.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  ValueCurve curve;
  RecordCursor cursor{data, size};
  const FileStatus status = curve.ReadData(token, cursor);
  if (status == kFileOk) {
    if (size - cursor.remaining != ValueCurve::kHeaderSize + std::size_t{curve.Count()} * ValueCurve::kPointSize)
      std::abort();
  } else if (status != kFileCorrupt || cursor.remaining != size || curve.Count() != 2) {
    std::abort();
  }
  if (curve.Capacity() < curve.Count()) std::abort();
  // Touch every counted point so that a short array shows under the sanitizers.
  long sum = 0;
  for (std::uint16_t i = 0; i < curve.Count(); ++i) sum += curve.Points()[i].input + curve.Points()[i].output;
  // Whatever the record holds, the curve it applies maps into 0..1000.
  for (std::int16_t out : BuildTransferTable(TransferCurveOf(curve)))
    if (out < 0 || out > 1000) std::abort();
  return sum == 0x7FFFFFFF ? 1 : 0;
}
