// A note map file as the Note Map dialog loads it, written back and read
// again: what was read must come back the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/setup/ini_file.h"
#include "dialogs/edit/note_map_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "tarvik-note-map-fuzz.ini";
  const std::filesystem::path again = std::filesystem::temp_directory_path() / "tarvik-note-map-fuzz-again.ini";
  if (std::FILE* f = std::fopen(path.string().c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }
  NoteMapFileContent map;
  {
    IniFile file(path.wstring());
    if (!ReadNoteMapFile(file, map)) return 0;
  }
  std::filesystem::remove(again);
  {
    IniFile file(again.wstring());
    WriteNoteMapFile(file, map);
    if (!file.Save()) return 0;
  }
  NoteMapFileContent read;
  IniFile file(again.wstring());
  if (!ReadNoteMapFile(file, read) || !(read == map)) std::abort();
  return 0;
}
