// Reads a value curve record from arbitrary bytes: a record is taken whole
// or not at all, and the point array always holds the count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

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
  return sum == 0x7FFFFFFF ? 1 : 0;
}
