// The first-start setup file written over whatever file was there before
// (the fuzz input after the first four bytes, which give the screen size):
// the built-in text comes out byte for byte, and the main window's place
// read back from the file fits the screen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/setup/default_setup_file.h"
#include "app/setup/default_setup_text.h"
#include "core/setup/ini_file.h"
#include "fuzz/support/fuzz_input_file.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

std::string Contents(const std::wstring& path) {
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Every run writes and replaces a file: in memory where the system has it.
  std::error_code error;
  if (std::getenv("TMPDIR") == nullptr && std::filesystem::is_directory("/dev/shm", error)) setenv("TMPDIR", "/dev/shm", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  std::int16_t sides[2];
  std::memcpy(sides, data, sizeof sides);
  const ScreenSize screen{sides[0], sides[1]};
  static tarvik_fuzz::FuzzInputFile setupFile(".ini");
  const std::wstring& path = setupFile.Write(data + 4, size - 4);

  Check(WriteDefaultSetupText(path));
  Check(Contents(path) == DefaultSetupText());

  setupFile.Write(data + 4, size - 4);
  WriteDefaultSetupFile(path, screen);
  IniFile setup(path);
  Check(setup.GetValue("AppWindow", "WindowPos") == DefaultWindowPosText(screen));
  return 0;
}
