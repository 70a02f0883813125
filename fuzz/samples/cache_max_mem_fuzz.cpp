// The cache's memory setting read from arbitrary setup files: any text
// gives a value, and a plain decimal number within 32 bits reads as itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/setup/ini_file.h"
#include "fuzz/support/fuzz_input_file.h"
#include "samples/sample_cache_startup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tarvik_fuzz::FuzzInputFile input(".ini");
  IniFile setup(input.Write(data, size));
  const std::int32_t megabytes = ReadCacheMaxMemMB(setup);
  const std::optional<std::string> text = setup.GetValue("Settings", "CacheMaxMemMB");
  if (text && !text->empty() && text->size() <= 9 && text->find_first_not_of("0123456789") == std::string::npos &&
      megabytes != std::stoi(*text)) {
    std::abort();
  }
  return 0;
}
