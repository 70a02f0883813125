#pragma once
// The reader and writer of setup-format text files: sections of key=value
// lines, kept in file order and written back the same way. Names, keys and
// values are byte strings, UTF-8 by convention; this layer does not convert
// them. The file is read on first access and saved when the object is
// destroyed after a change.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IniFile {
 public:
  // Setup files are small; a larger file is not one and reads as empty.
  static constexpr std::uint64_t kLargestFile = 64u << 20;

  explicit IniFile(std::wstring path);
  ~IniFile();
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  // The value of the first entry with exactly that key in the first section
  // with exactly that name.
  std::optional<std::string> GetValue(std::string_view section, std::string_view key);
  // For a value written as "text" (in double quotes), the text between them.
  std::optional<std::string> GetUnquotedValue(std::string_view section, std::string_view key);
  // Whether a section of exactly that name is there, with or without entries.
  bool HasSection(std::string_view section);

  // Sets the first matching entry, appending a missing section or key at the
  // end. Refuses (false, nothing changes) texts that would not read back as
  // the same entry: line ends or zeros anywhere, "=" or "[" in a key, a key
  // that starts with anything but printable ASCII, "]" in a section name.
  bool SetValue(std::string_view section, std::string_view key, std::string_view value);
  bool SetInt(std::string_view section, std::string_view key, std::int64_t number);

  // Every entry that reads as key=value, section by section in file order:
  // (section, key, value).
  struct KeyValue {
    std::string section, key, value;
  };
  std::vector<KeyValue> AllEntries();
  // The entries that read as key=value in the first section with exactly
  // that name, in file order (section left empty).
  std::vector<KeyValue> SectionEntries(std::string_view section);

  // Removes every section; the file counts as read and modified.
  void Clear();

  // Writes the whole file through a temporary file that then replaces it;
  // false when anything failed (the old file is then untouched).
  bool Save();

  // True when the path ends with ".ini" in any case and [Identity]
  // ApplicationName is exactly the given name.
  bool IsSetupFileOf(std::wstring_view applicationName);

  bool IsModified() const { return modified_; }
  // Forgets that anything changed: the destructor then writes nothing.
  void DiscardChanges() { modified_ = false; }
  const std::wstring& Path() const { return path_; }

 private:
  struct Entry {
    std::string key;
    std::string value;
    bool verbatim = false;  // a line the parser could not read, written back as it stood
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };

  void EnsureParsed();
  void Parse(std::string_view text);
  void ParseLine(std::string_view line, Section*& current);
  Section* FindSection(std::string_view section);
  Entry* FindEntry(std::string_view section, std::string_view key);
  std::string Serialize() const;

  const std::wstring path_;
  std::vector<Section> sections_;
  bool parsePending_ = true;
  bool modified_ = false;
};
