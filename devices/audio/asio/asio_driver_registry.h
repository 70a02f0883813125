#pragma once
// The installed ASIO drivers as the system registers them: how many there
// are, their names, and creating the driver object of a name. The windows
// build reads the driver keys of the registry and creates the driver
// through COM; the host build has no drivers; tests give a registry of
// their own.

#include <cstdint>
#include <string>

class AsioDriver;

class AsioDriverRegistry {
 public:
  virtual ~AsioDriverRegistry() = default;
  virtual std::int32_t Count() = 0;
  // The UTF-8 name of driver `index`, at most `room` - 1 bytes; false when
  // it cannot be read.
  virtual bool Name(std::int32_t index, std::size_t room, std::string& name) = 0;
  // A new driver object of the named driver, holding one reference, or
  // null when there is no such driver or it cannot be created. Not yet
  // initialised.
  virtual AsioDriver* Create(const std::string& name) = 0;
};

// The system's registry of drivers (created on first use, kept until the
// process ends).
AsioDriverRegistry& SystemAsioDriverRegistry();
// A registry without drivers: the system's outside Windows.
AsioDriverRegistry& NoAsioDriverRegistry();
