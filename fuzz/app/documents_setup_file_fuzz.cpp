// A file found where the documents folder's setup file may lie: whether it
// counts as this program's setup file, which takes it under 1 MiB and with
// the program's name in its [Identity] section.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "app/documents/documents_folder.h"
#include "core/setup/ini_file.h"
#include "fuzz/support/fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tarvik_fuzz::FuzzInputFile setupFile(".ini");
  const std::wstring& path = setupFile.Write(data, size);
  const bool setup = DocumentsFolder::IsSetupFile(path);
  if (setup && size >= 1048576) std::abort();
  if (setup) {
    IniFile file(path);
    if (file.GetValue("Identity", "ApplicationName") != "Tarvik") std::abort();
  }
  return 0;
}
