#include "core/files/shell_operations.h"

FileStatus StatusFromShellOperation(int result, bool aborted) {
  if (result != 0) return kFileFailed;
  return aborted ? kFileCancelled : kFileOk;
}
