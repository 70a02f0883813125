#pragma once
// The SysEx messages after which a port's device has forgotten its state:
// GM System On, XG System On, GS Reset, and the GS mode set message.

#include <cstddef>
#include <cstdint>

bool IsDeviceResetMessage(const std::uint8_t* bytes, std::size_t length) noexcept;
