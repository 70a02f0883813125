// The setup-file parser on arbitrary files: reading entries, changing one
// and writing the file back, which must read back with the change.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/setup/ini_file.h"
#include "fuzz/support/fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tarvik_fuzz::FuzzInputFile input(".ini");
  const std::wstring& path = input.Write(data, size);
  // The first line names the section and key that are looked up and set.
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::size_t feed = text.find('\n');
  const std::string head = text.substr(0, feed == std::string::npos ? 0 : feed);
  const std::size_t split = head.find('=');
  const std::string section = head.substr(0, split == std::string::npos ? 0 : split);
  const std::string key = split == std::string::npos ? head : head.substr(split + 1);
  bool set = false;
  {
    IniFile file(path);
    file.GetValue(section, key);
    file.GetUnquotedValue(section, key);
    file.GetValue("Identity", "ApplicationName");
    file.IsSetupFileOf(L"Tarvik");
    set = file.SetValue(section, key, "fuzzed value");
    if (set && !file.Save()) std::abort();
  }
  if (set) {
    IniFile again(path);
    const auto value = again.GetValue(section, key);
    if (!value || *value != "fuzzed value") std::abort();  // a set entry must read back
  }
  return 0;
}
