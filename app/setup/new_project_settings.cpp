#include "app/setup/new_project_settings.h"

#include <optional>

#include "app/setup/path_placeholders.h"
#include "core/setup/setup_value_forms.h"
#include "core/setup/ini_file.h"

namespace {

constexpr std::string_view kNewProjectSection = "NewProject";
// The stored words by value. "0" is what the "don't" choices are saved as,
// and it loads back as that choice.
constexpr std::string_view kPluginWords[] = {"0", "Load", "Build", "Update"};
constexpr std::string_view kArrangementWords[] = {"0", "Default", "Dialog"};

template <std::size_t N>
std::optional<std::int32_t> ReadWord(IniFile& setup, std::string_view key, const std::string_view (&words)[N]) {
  const auto text = setup.GetValue(kNewProjectSection, key);
  if (!text) return std::nullopt;
  for (std::size_t value = 0; value < N; ++value)
    if (*text == words[value]) return std::int32_t(value);
  return std::nullopt;
}

template <std::size_t N>
std::string_view Word(std::int32_t value, const std::string_view (&words)[N]) {
  return value >= 0 && std::size_t(value) < N ? words[value] : words[0];
}

}  // namespace

bool NewProjectSettings::SetTemplateFile(std::wstring_view path) {
  if (templateFile == path) return false;
  templateFile = path;
  return true;
}

bool NewProjectSettings::Load(IniFile& setup, const PlaceholderFolders& folders) {
  bool changed = TakeSetupValue(ReadSetupBool(setup, kNewProjectSection, "Stereo"), stereo);
  changed |= TakeSetupValue(ReadSetupBool(setup, kNewProjectSection, "Surround"), surround);
  if (auto path = ReadSetupText(setup, kNewProjectSection, "TemplateFile"))
    changed |= SetTemplateFile(ExpandPathPlaceholders(folders, *path));
  changed |= TakeSetupValue(ReadWord(setup, "Plugin", kPluginWords), plugin);
  changed |= TakeSetupValue(ReadWord(setup, "Arrangement", kArrangementWords), arrangement);
  return changed;
}

void NewProjectSettings::Save(IniFile& setup, const PlaceholderFolders& folders) const {
  WriteSetupBool(setup, kNewProjectSection, "Stereo", stereo);
  WriteSetupBool(setup, kNewProjectSection, "Surround", surround);
  WriteSetupText(setup, kNewProjectSection, "TemplateFile", CompressPathPlaceholders(folders, templateFile));
  setup.SetValue(kNewProjectSection, "Plugin", Word(plugin, kPluginWords));
  setup.SetValue(kNewProjectSection, "Arrangement", Word(arrangement, kArrangementWords));
}
