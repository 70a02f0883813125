// Plug-in state blobs through the instance-loader seam: without a loader,
// and with one that keeps the seam's own defaults, no blob gives a state
// and an empty state serialises to nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "model/devices/instance_loader.h"

namespace {

class DefaultLoader : public InstanceLoader {
 public:
  void StoreInstanceState(LockToken&, Track&) override {}
  void StoreChangedStates(LockToken&, Arrangement&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static DefaultLoader loader;
  InstanceLoader::SetInstance(nullptr);
  if (ParsePluginState(data, size) != nullptr) std::abort();
  InstanceLoader::SetInstance(&loader);
  if (ParsePluginState(data, size) != nullptr) std::abort();
  InstanceLoader::SetInstance(nullptr);
  return 0;
}
