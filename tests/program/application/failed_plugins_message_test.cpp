/*
 * Checks the message about failed plugins as one whole string: a header chosen by the count, the
 * list unchanged, then fixed advice.
 */
#include "program/application/failed_plugins_message.h"

#include <gtest/gtest.h>

#include <string>


namespace {

// The leading newline leaves a blank line after the header or the list, which end in one
// themselves.
const std::wstring kFailedPluginAdvice =
    L"\nThis may have caused memory corruption in Tarvik.\n"
    L"It is recommended that you save any changes to your project as a new file\n"
    L"to avoid overwriting your original project file with potentially corrupted data.\n"
    L"Finally you should restart Tarvik to avoid further instability in your system.";

TEST(FailedPluginsMessage, HeaderFollowsTheCount) {
  const std::wstring one = L"Morbrix - Ambrel  (Ambrel.dll)\n";
  struct Case {
    std::int32_t count;
    std::wstring list;
    std::wstring expected;
  };
  // Zero shares the singular wording but ends in a full stop, as no list follows; 12 with a
  // one-line list shows the number comes from the count, not the list.
  const Case cases[] = {
      {0, L"", L"A plugin has performed an illegal action.\n" + kFailedPluginAdvice},
      {1, one, L"A plugin has performed an illegal action:\n\n" + one + kFailedPluginAdvice},
      {12, one, L"12 plugins have performed illegal actions:\n\n" + one + kFailedPluginAdvice},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(FailedPluginsMessage(c.list, c.count), c.expected);
  }
}

}  // namespace
