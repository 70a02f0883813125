#include <gtest/gtest.h>

#include "core/files/shell_operations.h"

namespace {

TEST(ShellOperations, FailuresComeBackFromTheShellsOwnResult) {
  EXPECT_EQ(StatusFromShellOperation(0, false), kFileOk);
  EXPECT_EQ(StatusFromShellOperation(0, true), kFileCancelled);
  EXPECT_EQ(StatusFromShellOperation(2, false), kFileFailed) << "not 0, whatever the thread's last error says";
  EXPECT_EQ(StatusFromShellOperation(0x7C, true), kFileFailed);
}

}  // namespace
