// The start-up check of an existing setup file on arbitrary bytes: a file
// it passes is UTF-8 text without zero bytes that holds what every written
// setup file holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/setup/setup_file_check.h"
#include "core/setup/ini_file.h"
#include "core/text/utf8.h"
#include "fuzz/support/fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tarvik_fuzz::FuzzInputFile input(".ini");
  const std::wstring& path = input.Write(data, size);
  const SetupFileDamage damage = FindSetupFileDamage(path);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool empty = bytes.empty() || bytes == "\xEF\xBB\xBF";
  if (empty != (damage == SetupFileDamage::kEmpty)) std::abort();
  if (damage != SetupFileDamage::kNone) return 0;
  if (bytes.find('\0') != std::string_view::npos || !IsValidUtf8(bytes)) std::abort();
  IniFile setup(path);
  if (!setup.GetValue("Identity", "ApplicationName") || !setup.GetValue("Settings", "WindowCount")) std::abort();
  return 0;
}
