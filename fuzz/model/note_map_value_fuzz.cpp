// One [NoteMap] value of a note map file, read, written back and read again:
// what was read must come back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/tracks/note_map_file_form.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const NoteMapFileEntry read = ParseNoteMapValue(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::optional<std::string> written = NoteMapValue(read);
  const NoteMapFileEntry again = ParseNoteMapValue(written ? *written : std::string_view());
  if (!(again == read)) std::abort();
  return 0;
}
