// Reads a selection filter record from arbitrary bytes: a record is taken
// whole (ten bytes) or not at all.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/project_lock.h"
#include "model/tools/selection_filter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  SelectionFilter filter;
  RecordCursor cursor{data, size};
  const FileStatus status = filter.ReadData(token, cursor);
  if (status == kFileOk) {
    if (cursor.remaining != size - SelectionFilter::kRecordSize) std::abort();
  } else if (status != kFileCorrupt || cursor.remaining != size || !(filter.Settings() == SelectionFilterSettings{})) {
    std::abort();
  }
  return 0;
}
