/*
 * Restores remembered entries that a finished save left out. Remember has to run at load and
 * WriteMissing after the save's own writes, since it judges by what the file then holds.
 */
#include "program/application/kept_setup_entries.h"

#include <set>
#include <string_view>

namespace {

// At least one digit must follow the prefix: "Window12" matches, "Window" and "Window1a" do not.
bool IsWindowSection(std::string_view name) {
  constexpr std::string_view kPrefix = "Window";
  if (name.size() <= kPrefix.size() || name.substr(0, kPrefix.size()) != kPrefix) return false;
  for (char c : name.substr(kPrefix.size()))
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

void KeptSetupEntries::WriteMissing(IniFile& setup) const {
  // The sections are listed before anything is restored. Checked live, a missing section would
  // exist after its first restored key, and its other keys would be lost.
  std::set<std::string, std::less<>> written;
  for (const IniFile::KeyValue& entry : setup.AllEntries()) written.insert(entry.section);
  for (const IniFile::KeyValue& entry : entries_) {
    if (IsWindowSection(entry.section)) continue;
    const bool sectionMissing = !written.contains(entry.section);
    const bool settingMissing = entry.section == "Settings" && !setup.GetValue(entry.section, entry.key);
    if (sectionMissing || settingMissing) setup.SetValue(entry.section, entry.key, entry.value);
  }
}
