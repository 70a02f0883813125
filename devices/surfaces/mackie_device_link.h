#pragma once
// The connection with a Mackie-protocol device: the queries the host sends
// once, the device's identification (manufacturer 00 00 66 and one of the
// models 0x10, 0x11, 0x14, 0x15) and the host-connection exchange: the
// device asks with its serial number and a challenge (0x01), the host
// replies (0x02), the device confirms with its serial number (0x03).
//
// The reply's four response bytes are the device's challenge handed back;
// devices that check them against a computed answer will not confirm.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

class MackieDeviceLink {
 public:
  enum class Event : std::uint8_t { None, ConnectionRequested, ConnectionConfirmed };

  // Byte 5 of a device message.
  static constexpr std::uint8_t kQuery = 0x00;
  static constexpr std::uint8_t kConnectionRequest = 0x01;
  static constexpr std::uint8_t kConnectionReply = 0x02;
  static constexpr std::uint8_t kConnectionConfirm = 0x03;
  static constexpr std::uint8_t kGoOffline = 0x08;
  static constexpr std::uint8_t kLcdText = 0x12;
  static constexpr std::uint8_t kMeterMode = 0x20;
  // The whole request: header, model, id, 7 serial and 4 challenge bytes, F7.
  static constexpr std::size_t kConnectionRequestLength = 18;
  // The whole confirmation: header, model, id, 7 serial bytes, F7.
  static constexpr std::size_t kConnectionConfirmLength = 14;

  // A device SysEx message from F0 to F7.
  Event HandleSysEx(const std::uint8_t* data, std::size_t length);

  bool IsIdentified() const noexcept { return identified_.load(std::memory_order_acquire); }
  std::uint8_t Model() const noexcept { return model_.load(std::memory_order_acquire); }

  // The header and model of the identified device, then `id`.
  std::vector<std::uint8_t> Message(std::uint8_t id) const;

  // Once after creation: the queries for models 0x14, 0x15, 0x10, 0x11.
  bool TakeQueriesDue() noexcept;
  static std::vector<std::uint8_t> Query(std::uint8_t model);
  // When a request waits: the 18-byte reply.
  bool TakeReplyDue() noexcept;
  std::vector<std::uint8_t> ConnectionReply() const;

 private:
  // Written by the GUI thread's update, read by the sending MIDI thread.
  std::atomic<bool> identified_{false};
  std::atomic<std::uint8_t> model_{0};
  std::array<std::uint8_t, 7> serial_{};
  std::array<std::uint8_t, 4> challenge_{};
  bool haveSerial_ = false;
  std::atomic<bool> queriesDue_{true};
  std::atomic<bool> replyDue_{false};
};

// The models that identify a device, in the order the host queries them.
inline constexpr std::array<std::uint8_t, 4> kMackieQueryModels = {0x14, 0x15, 0x10, 0x11};
