#include "core/setup/ini_file.h"

#include <algorithm>
#include <cwctype>
#include <utility>

#include "core/files/file_handle.h"
#include "core/files/temporary_save.h"
#include "core/files/whole_file.h"
#include "core/text/utf8.h"

namespace {

bool IsPrintableAscii(char c) { return c >= 0x20 && c <= 0x7E; }

bool HoldsLineBreakOrZero(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool EndsWithIniExtension(std::wstring_view path) {
  constexpr std::wstring_view kExtension = L".ini";
  if (path.size() < kExtension.size()) return false;
  const std::wstring_view tail = path.substr(path.size() - kExtension.size());
  return std::equal(tail.begin(), tail.end(), kExtension.begin(), [](wchar_t a, wchar_t b) {
    return std::towlower(static_cast<wint_t>(a)) == static_cast<wint_t>(b);
  });
}

}  // namespace

IniFile::IniFile(std::wstring path) : path_(std::move(path)) {}

IniFile::~IniFile() {
  if (modified_) Save();
}

void IniFile::EnsureParsed() {
  if (!parsePending_) return;
  parsePending_ = false;
  Parse(ReadWholeTextFile(path_, kLargestFile).value_or(std::string()));
}

void IniFile::Parse(std::string_view text) {
  Section* current = nullptr;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ParseLine(line, current);
  }
}

void IniFile::ParseLine(std::string_view line, Section*& current) {
  if (line.size() <= 1) return;
  if (!IsPrintableAscii(line.front())) {
    // Kept as it stands so that saving loses nothing, but never looked up.
    if (current != nullptr) current->entries.push_back(Entry{std::string(line), {}, true});
    return;
  }
  const std::size_t mark = line.find_first_of("[=");
  if (mark == std::string_view::npos) return;
  if (line[mark] == '=') {
    if (current != nullptr) {
      current->entries.push_back(Entry{std::string(line.substr(0, mark)), std::string(line.substr(mark + 1))});
    }
    return;
  }
  const std::size_t close = line.find(']', mark + 1);
  if (close == std::string_view::npos) return;
  sections_.push_back(Section{std::string(line.substr(mark + 1, close - mark - 1)), {}});
  current = &sections_.back();
}

IniFile::Section* IniFile::FindSection(std::string_view section) {
  EnsureParsed();
  const auto found = std::find_if(sections_.begin(), sections_.end(),
                                  [&](const Section& candidate) { return candidate.name == section; });
  return found != sections_.end() ? &*found : nullptr;
}

IniFile::Entry* IniFile::FindEntry(std::string_view section, std::string_view key) {
  Section* found = FindSection(section);
  if (found == nullptr) return nullptr;
  for (Entry& entry : found->entries) {
    if (!entry.verbatim && entry.key == key) return &entry;
  }
  return nullptr;
}

bool IniFile::HasSection(std::string_view section) { return FindSection(section) != nullptr; }

std::vector<IniFile::KeyValue> IniFile::AllEntries() {
  EnsureParsed();
  std::vector<KeyValue> all;
  for (const Section& section : sections_)
    for (const Entry& entry : section.entries)
      if (!entry.verbatim) all.push_back({section.name, entry.key, entry.value});
  return all;
}

std::vector<IniFile::KeyValue> IniFile::SectionEntries(std::string_view section) {
  std::vector<KeyValue> entries;
  const Section* found = FindSection(section);
  if (found == nullptr) return entries;
  for (const Entry& entry : found->entries)
    if (!entry.verbatim) entries.push_back({{}, entry.key, entry.value});
  return entries;
}

std::optional<std::string> IniFile::GetValue(std::string_view section, std::string_view key) {
  const Entry* entry = FindEntry(section, key);
  if (entry == nullptr) return std::nullopt;
  return entry->value;
}

std::optional<std::string> IniFile::GetUnquotedValue(std::string_view section, std::string_view key) {
  const Entry* entry = FindEntry(section, key);
  if (entry == nullptr) return std::nullopt;
  const std::string& value = entry->value;
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::nullopt;
  return value.substr(1, value.size() - 2);
}

bool IniFile::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  if (HoldsLineBreakOrZero(section) || HoldsLineBreakOrZero(key) || HoldsLineBreakOrZero(value) ||
      key.find_first_of("=[") != std::string_view::npos || section.find(']') != std::string_view::npos) {
    return false;
  }
  // The parser keeps a line that starts with anything but printable ASCII
  // without looking it up.
  if (!key.empty() && !IsPrintableAscii(key.front())) return false;
  modified_ = true;
  if (Entry* entry = FindEntry(section, key); entry != nullptr) {
    entry->value = value;
    return true;
  }
  auto found = std::find_if(sections_.begin(), sections_.end(),
                            [&](const Section& candidate) { return candidate.name == section; });
  if (found == sections_.end()) {
    sections_.push_back(Section{std::string(section), {}});
    found = sections_.end() - 1;
  }
  found->entries.push_back(Entry{std::string(key), std::string(value)});
  return true;
}

bool IniFile::SetInt(std::string_view section, std::string_view key, std::int64_t number) {
  return SetValue(section, key, std::to_string(number));
}

void IniFile::Clear() {
  sections_.clear();
  parsePending_ = false;
  modified_ = true;
}

std::string IniFile::Serialize() const {
  std::string text;
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += '[';
    text += sections_[i].name;
    text += "]\r\n";
    for (const Entry& entry : sections_[i].entries) {
      text += entry.key;
      if (!entry.verbatim) {
        text += '=';
        text += entry.value;
      }
      text += "\r\n";
    }
  }
  return text;
}

bool IniFile::Save() {
  // Saving what was never read writes back what the file holds.
  EnsureParsed();
  const std::string text = Serialize();
  return Succeeded(SaveBytesReplacing(path_, text.data(), static_cast<std::uint32_t>(text.size())));
}

bool IniFile::IsSetupFileOf(std::wstring_view applicationName) {
  if (!EndsWithIniExtension(path_)) return false;
  const std::optional<std::string> name = GetValue("Identity", "ApplicationName");
  return name.has_value() && *name == ToUtf8(applicationName);
}
