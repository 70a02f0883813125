// The guide reader on arbitrary files: the catalogue takes the guide's texts
// and descriptions, and the help of every element is then built from them.
#include <cstddef>
#include <cstdint>

#include "core/catalogue/markdown_text.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_table.h"
#include "fuzz/support/fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tarvik_fuzz::FuzzInputFile input(".md");
  static TextCatalogue catalogue;
  catalogue.LoadGuide(input.Write(data, size));
  for (const TextRecord& record : kTextTable) {
    catalogue.GetHelpMarkdown(record.id, (record.id & 1) != 0);
    StripMarkdown(catalogue.GetDescription(record.id));
  }
  return 0;
}
