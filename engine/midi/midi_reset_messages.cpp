/*
 * Compares a whole SysEx message, F0 and F7 included, byte for byte with a short list of known
 * reset messages.
 */
#include "engine/midi/midi_reset_messages.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

constexpr std::uint8_t kGmSystemOn[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
constexpr std::uint8_t kXgSystemOn[] = {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
constexpr std::uint8_t kGsReset[] = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
constexpr std::uint8_t kGsModeSet[] = {0xF0, 0x41, 0x10, 0x42, 0x11, 0x48, 0x00, 0x00, 0x00, 0x1D, 0x10, 0x0B, 0xF7};

constexpr std::array<std::span<const std::uint8_t>, 4> kResets = {kGmSystemOn, kXgSystemOn, kGsReset, kGsModeSet};

}  // namespace

bool IsDeviceResetMessage(const std::uint8_t* bytes, std::size_t length) noexcept {
  if (bytes == nullptr) return false;
  return std::any_of(kResets.begin(), kResets.end(), [&](std::span<const std::uint8_t> reset) {
    // The length is compared first, so no byte past the end of the message is read, and a message
    // with extra bytes does not match.
    return reset.size() == length && std::equal(reset.begin(), reset.end(), bytes);
  });
}
