#include "devices/surfaces/mackie_device_link.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr std::uint8_t kHeader[4] = {0xF0, 0x00, 0x00, 0x66};
constexpr std::size_t kIdentifyingLength = 8;
constexpr std::size_t kModelAt = 4;
constexpr std::size_t kIdAt = 5;
constexpr std::size_t kSerialAt = 6;

bool IsKnownModel(std::uint8_t model) {
  return std::find(kMackieQueryModels.begin(), kMackieQueryModels.end(), model) != kMackieQueryModels.end();
}

}  // namespace

MackieDeviceLink::Event MackieDeviceLink::HandleSysEx(const std::uint8_t* data, std::size_t length) {
  if (length < kIdentifyingLength || std::memcmp(data, kHeader, 4) != 0 || !IsKnownModel(data[kModelAt]))
    return Event::None;
  if (!IsIdentified()) {
    model_.store(data[kModelAt], std::memory_order_release);
    identified_.store(true, std::memory_order_release);
  }
  switch (data[kIdAt]) {
    case kConnectionRequest:
      // Shorter requests would have the serial and the challenge read from
      // past the message.
      if (length < kConnectionRequestLength) return Event::None;
      std::memcpy(serial_.data(), data + kSerialAt, serial_.size());
      std::memcpy(challenge_.data(), data + kSerialAt + serial_.size(), challenge_.size());
      haveSerial_ = true;
      replyDue_.store(true, std::memory_order_release);
      return Event::ConnectionRequested;
    case kConnectionConfirm:
      if (length < kConnectionConfirmLength || !haveSerial_) return Event::None;
      if (std::memcmp(data + kSerialAt, serial_.data(), serial_.size()) != 0) return Event::None;
      return Event::ConnectionConfirmed;
    default:
      return Event::None;
  }
}

std::vector<std::uint8_t> MackieDeviceLink::Message(std::uint8_t id) const {
  return {kHeader[0], kHeader[1], kHeader[2], kHeader[3], Model(), id};
}

bool MackieDeviceLink::TakeQueriesDue() noexcept { return queriesDue_.exchange(false, std::memory_order_acq_rel); }

std::vector<std::uint8_t> MackieDeviceLink::Query(std::uint8_t model) {
  return {kHeader[0], kHeader[1], kHeader[2], kHeader[3], model, kQuery, 0xF7};
}

bool MackieDeviceLink::TakeReplyDue() noexcept { return replyDue_.exchange(false, std::memory_order_acq_rel); }

std::vector<std::uint8_t> MackieDeviceLink::ConnectionReply() const {
  std::vector<std::uint8_t> reply = Message(kConnectionReply);
  reply.insert(reply.end(), serial_.begin(), serial_.end());
  reply.insert(reply.end(), challenge_.begin(), challenge_.end());
  reply.push_back(0xF7);
  return reply;
}
