/*
 * Checks how NextSysExMessage cuts a raw byte stream into complete F0 to F7 messages. The helper
 * calls it until it returns an empty result, and each row compares the messages collected that way
 * with the expected ones.
 */
#include "model/devices/sysex_messages.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::vector<Bytes> Messages(const Bytes& bytes) {
  std::vector<Bytes> found;
  std::size_t at = 0;
  // The call moves at past what it has consumed, so an empty result must mean that the input is
  // used up, which the check below confirms.
  for (auto m = NextSysExMessage(bytes, at); !m.empty(); m = NextSysExMessage(bytes, at)) found.emplace_back(m.begin(), m.end());
  EXPECT_EQ(at, bytes.size());
  return found;
}

TEST(SysExMessagesTest, OneMessagePerTerminatedRun) {
  struct Case {
    const char* what;
    Bytes bytes;
    std::vector<Bytes> messages;
  } cases[] = {
      {"two messages", {0xF0, 1, 2, 0xF7, 0xF0, 3, 0xF7}, {{0xF0, 1, 2, 0xF7}, {0xF0, 3, 0xF7}}},
      {"bytes between messages are passed over", {5, 0x90, 0xF0, 0xF7, 7}, {{0xF0, 0xF7}}},
      {"a status byte ends a message unfinished", {0xF0, 1, 0x90, 0xF0, 2, 0xF7}, {{0xF0, 2, 0xF7}}},
      {"the next F0 ends one too", {0xF0, 1, 0xF0, 2, 0xF7}, {{0xF0, 2, 0xF7}}},
      {"a message open at the end is dropped", {0xF0, 1, 0xF7, 0xF0, 1, 2}, {{0xF0, 1, 0xF7}}},
      {"a lone F0 at the end", {0xF0}, {}},
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Messages(c.bytes), c.messages) << c.what;
}

}  // namespace
