#include "app/setup/setup_file_check.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "app/setup/editor_profile_list.h"
#include "core/files/path_utils.h"
#include "core/files/whole_file.h"
#include "core/platform/native_file.h"
#include "core/setup/ini_file.h"
#include "core/setup/setup_value_forms.h"
#include "core/text/utf8.h"
#include "editor/profiles/editor_profile.h"
#include "gui/windows/window_layout_reading.h"

namespace {

constexpr int kMaxBackups = 999;

SetupFileDamage DamageOfBytes(std::string_view bytes) {
  if (bytes.empty()) return SetupFileDamage::kEmpty;
  if (bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF')))
    return SetupFileDamage::kUtf16;
  if (bytes.find('\0') != std::string_view::npos || !IsValidUtf8(bytes)) return SetupFileDamage::kBinary;
  return SetupFileDamage::kNone;
}

// A count of the file, cut to what the readers take, names sections up to
// that number: the last of them must be there. last: that section's name.
bool HasCountedSections(IniFile& setup, std::string_view section, std::string_view countKey, int limit,
                        std::string_view pattern, std::string* last) {
  const std::optional<std::int32_t> count = ReadSetupNumber(setup, section, countKey);
  if (!count || *count <= 0) return true;
  const std::string name = NumberedSetupKey(pattern, std::min(*count, limit));
  if (last != nullptr) *last = name;
  return setup.HasSection(name);
}

bool IsCutShort(IniFile& setup) {
  if (!setup.GetValue("Identity", "ApplicationName") || !setup.GetValue("Settings", "WindowCount")) return true;
  if (!HasCountedSections(setup, "Settings", "WindowCount", kMaxRestoredWindows, "Window{}", nullptr)) return true;
  const bool current = ReadSetupNumber(setup, "Settings", "EditorCount").value_or(0) != 0;
  std::string lastProfile;
  if (!HasCountedSections(setup, "Settings", current ? "EditorCount" : "SeqProfileCount", kMaxEditorProfiles,
                          current ? "Editor{}" : "SeqProfile{}", &lastProfile))
    return true;
  if (lastProfile.empty()) return false;
  const std::string regions = lastProfile + "Region{}";
  return !HasCountedSections(setup, lastProfile, "RegionCount", EditorProfile::kMaxRegions, regions, nullptr);
}

}  // namespace

SetupFileDamage FindSetupFileDamage(const std::wstring& path) {
  FileAttributes attributes;
  if (FileSystemCalls().attributes(path, &attributes) != FileError::None || !attributes.exists ||
      attributes.directory)
    return SetupFileDamage::kNone;
  if (attributes.size > IniFile::kLargestFile) return SetupFileDamage::kTooLarge;
  const std::optional<std::string> bytes = ReadWholeTextFile(path, IniFile::kLargestFile);
  if (!bytes) return SetupFileDamage::kNone;  // not readable: nothing to judge, nothing that could be kept
  if (const SetupFileDamage damage = DamageOfBytes(*bytes); damage != SetupFileDamage::kNone) return damage;
  IniFile setup(path);
  if (setup.AllEntries().empty()) return SetupFileDamage::kNoEntries;
  return IsCutShort(setup) ? SetupFileDamage::kCutShort : SetupFileDamage::kNone;
}

std::wstring KeepDamagedSetupFile(const std::wstring& path) {
  const std::wstring name = GetFileNamePart(path);
  const std::wstring folder = path.substr(0, path.size() - name.size());
  const std::size_t dot = name.rfind(L'.');
  const std::wstring stem = dot == std::wstring::npos ? name : name.substr(0, dot);
  const std::wstring extension = dot == std::wstring::npos ? L"" : name.substr(dot);
  for (int number = 1; number <= kMaxBackups; ++number) {
    std::wstring digits = std::to_wstring(number);
    digits.insert(0, 3 - digits.size(), L'0');
    const std::wstring backup = folder + stem + L" Damaged " + digits + extension;
    const FileError error = FileSystemCalls().move(path, backup);
    if (error == FileError::None) return backup;
    if (error != FileError::AlreadyExists) return {};
  }
  return {};
}
