// The SysEx messages of arbitrary bytes (a dropped .syx file): every
// message found lies inside the bytes after the previous one, starts with
// F0, ends with F7 and holds only data bytes between; no complete message
// is passed over.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "model/devices/sysex_messages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  std::size_t at = 0;
  std::size_t previousEnd = 0;
  for (auto message = NextSysExMessage(bytes, at); !message.empty(); message = NextSysExMessage(bytes, at)) {
    const std::size_t start = static_cast<std::size_t>(message.data() - data);
    if (start < previousEnd || start + message.size() != at || at > size) std::abort();
    if (message.size() < 2 || message.front() != 0xF0 || message.back() != 0xF7) std::abort();
    for (std::size_t i = 1; i + 1 < message.size(); ++i)
      if (message[i] >= 0x80) std::abort();
    // Between two messages no complete one was left out.
    for (std::size_t i = previousEnd; i < start; ++i) {
      if (data[i] != 0xF0) continue;
      std::size_t j = i + 1;
      while (j < start && data[j] < 0x80) ++j;
      if (j < start && data[j] == 0xF7) std::abort();
    }
    previousEnd = at;
  }
  if (at != size) std::abort();
  return 0;
}
