// An editor window's "ProfileNo" on arbitrary setup files: the read gives
// nothing, no profile or one of the list's profiles, and what is written
// back reads back as the same profile.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

#include "app/setup/editor_profile_list.h"
#include "core/setup/ini_file.h"
#include "editor/profiles/editor_profile.h"
#include "fuzz/support/fuzz_input_file.h"
#include "pages/windows/sequence_window_choice.h"

namespace {

bool Listed(const EditorProfileList& profiles, const EditorProfile* profile) {
  for (std::size_t i = 0; i < profiles.Count(); ++i)
    if (&profiles.At(i) == profile) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tarvik_fuzz::FuzzInputFile input(".ini");
  static EditorProfileList profiles{[] { return std::make_unique<EditorProfile>(); }};
  if (profiles.Count() == 0)
    for (int i = 0; i < 4; ++i) profiles.Append();
  IniFile file(input.Write(data, size));
  const std::optional<EditorProfile*> read = ReadProfileNumber(file, "Window1", profiles);
  if (read && *read != nullptr && !Listed(profiles, *read)) std::abort();
  if (read && *read != nullptr) {
    IniFile written(L"");
    WriteProfileNumber(written, "Window1", profiles, *read);
    if (ReadProfileNumber(written, "Window1", profiles) != read) std::abort();
  }
  file.DiscardChanges();
  return 0;
}
