#pragma once
// The test ASIO driver installed under one or more names for the life of
// the object, and the registry the program finds it through. In the windows
// tree that is the system's registry: the object writes the driver keys and
// the COM server's keys into the test's Wine prefix and removes them again;
// the driver is the test driver DLL. In the host tree the registry is the
// object itself and creates the driver in the test program.

#include <memory>
#include <string>
#include <vector>

#include "devices/audio/asio/asio_driver_registry.h"
#include "tests/devices/asio/driver/test_asio_driver_control.h"

namespace tarvik_test {

inline const char kTestDriverName[] = "Tarvik Test ASIO";

class InstalledTestDriver {
 public:
  explicit InstalledTestDriver(std::vector<std::string> names = {kTestDriverName});
  ~InstalledTestDriver();
  InstalledTestDriver(const InstalledTestDriver&) = delete;
  InstalledTestDriver& operator=(const InstalledTestDriver&) = delete;

  // False when the driver could not be installed (the reason is logged).
  bool Ready() const noexcept { return control_ != nullptr; }
  AsioDriverRegistry& Registry() noexcept { return *registry_; }
  const TestAsioDriverControl& Control() const noexcept { return *control_; }
  // Settings for the drivers made from now on.
  void Configure(const TestAsioDriverSettings& settings) const { control_->configure(&settings); }

 private:
  std::vector<std::string> names_;
  std::unique_ptr<AsioDriverRegistry> ownRegistry_;
  AsioDriverRegistry* registry_ = nullptr;
  const TestAsioDriverControl* control_ = nullptr;
};

}  // namespace tarvik_test
