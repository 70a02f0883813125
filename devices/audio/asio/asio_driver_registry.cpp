#include "devices/audio/asio/asio_driver_registry.h"

namespace {

class NoAsioDrivers final : public AsioDriverRegistry {
 public:
  std::int32_t Count() override { return 0; }
  bool Name(std::int32_t, std::size_t, std::string&) override { return false; }
  AsioDriver* Create(const std::string&) override { return nullptr; }
};

}  // namespace

AsioDriverRegistry& NoAsioDriverRegistry() {
  static NoAsioDrivers registry;
  return registry;
}
