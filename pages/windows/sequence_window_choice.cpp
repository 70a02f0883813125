/*
 * Turns an editor window's profile into a list position for the setup file and back, and picks by
 * index the window an opener takes. Profiles are matched by address, not by content.
 */
#include "pages/windows/sequence_window_choice.h"

#include <string>

#include "app/setup/editor_profile_list.h"
#include "core/setup/setup_value_forms.h"

namespace {

constexpr std::string_view kProfileNumber = "ProfileNo";

}  // namespace

std::optional<EditorProfile*> ReadProfileNumber(IniFile& setup, std::string_view section,
                                                const EditorProfileList& profiles) {
  const std::optional<std::int32_t> number = ReadSetupNumber(setup, section, kProfileNumber);
  if (!number) return std::nullopt;
  // With three profiles, 0 to 2 select one; -1 or 3 give a present but null result, which differs
  // from nullopt.
  if (*number < 0 || static_cast<std::size_t>(*number) >= profiles.Count()) return nullptr;
  return &profiles.At(static_cast<std::size_t>(*number));
}

void WriteProfileNumber(IniFile& setup, std::string_view section, const EditorProfileList& profiles,
                        const EditorProfile* profile) {
  for (std::size_t i = 0; i < profiles.Count(); ++i)
    if (&profiles.At(i) == profile) {
      setup.SetValue(section, kProfileNumber, std::to_string(i));
      return;
    }
}

int PickEditorWindow(const std::vector<const EditorProfile*>& windowProfiles, int except,
                     const EditorProfile* chosen) {
  const int count = static_cast<int>(windowProfiles.size());
  for (int i = 0; i < count; ++i)
    if (windowProfiles[static_cast<std::size_t>(i)] == chosen) return i;
  if (count == 0) return -1;
  // An except of -1 excludes nothing, so index 0 is taken. With except 0, two windows give 1 and a
  // single window gives -1.
  if (except != 0) return 0;
  return count > 1 ? 1 : -1;
}
