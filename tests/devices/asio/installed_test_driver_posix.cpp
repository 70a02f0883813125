/*
 * Serves as the driver registry inside the test program: it lists the given names and makes a
 * driver directly for any of them, without a DLL or system registry. Drivers and control table
 * therefore share one state.
 */
#include <algorithm>

#include "tests/devices/asio/driver/test_asio_driver.h"
#include "tests/devices/asio/installed_test_driver.h"

namespace tarvik_test {
namespace {

// The test driver under each of the names, made in this program.
class ListedTestDrivers final : public AsioDriverRegistry {
 public:
  explicit ListedTestDrivers(std::vector<std::string> names) : names_(std::move(names)) {}
  std::int32_t Count() override { return std::int32_t(names_.size()); }
  bool Name(std::int32_t index, std::size_t room, std::string& name) override {
    if (index < 0 || std::size_t(index) >= names_.size() || room == 0) return false;
    // The room includes a terminating zero: room for 5 yields at most 4 characters.
    name = names_[std::size_t(index)].substr(0, room - 1);
    return true;
  }
  AsioDriver* Create(const std::string& name) override {
    if (std::find(names_.begin(), names_.end(), name) == names_.end()) return nullptr;
    // The caller owns the one reference a new driver starts with.
    return new TestAsioDriver();
  }

 private:
  std::vector<std::string> names_;
};

}  // namespace

InstalledTestDriver::InstalledTestDriver(std::vector<std::string> names) : names_(std::move(names)) {
  ownRegistry_ = std::make_unique<ListedTestDrivers>(names_);
  registry_ = ownRegistry_.get();
  control_ = TestAsioDriverControlTable();
  // Clears settings and captures left by an earlier test.
  Configure(TestAsioDriverSettings{});
}

InstalledTestDriver::~InstalledTestDriver() = default;

}  // namespace tarvik_test
