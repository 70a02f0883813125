// Start-up's answer to whatever file stands where the setup file lies: a
// sound file is left byte for byte as it was; a damaged one is kept beside
// under a backup name with its bytes unchanged, and a sound default setup
// file takes its place.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "app/setup/damaged_setup_file.h"
#include "app/setup/setup_file_check.h"
#include "fuzz/support/fuzz_input_file.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

std::string Contents(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tarvik_fuzz::FuzzInputFile setupFile(".ini", "damaged-setup");
  const std::wstring& path = setupFile.Write(data, size);
  const std::filesystem::path setup(path);
  const std::string before(reinterpret_cast<const char*>(data), size);

  const bool message = ReplaceDamagedSetupFile(path, ScreenSize{1280, 1024}).has_value();
  if (!message) {
    Check(Contents(setup) == before);
  } else {
    Check(FindSetupFileDamage(path) == SetupFileDamage::kNone);
    // The one other file in the folder is the backup, holding the input.
    int backups = 0;
    for (const auto& entry : std::filesystem::directory_iterator(setup.parent_path())) {
      if (entry.path() == setup) continue;
      Check(Contents(entry.path()) == before);
      ++backups;
      std::error_code ignored;
      std::filesystem::remove(entry.path(), ignored);
    }
    Check(backups == 1);
  }
  return 0;
}
