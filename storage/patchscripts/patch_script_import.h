#pragma once
// Importing a patch-name script: a text file that lists a MIDI device's
// program names in bracketed tags, beginning with "[cubase parse file]".
// The import builds, under a folder the caller provides, a device definition
// with the programs as presets, a "Parameters" folder of MIDI parameters and
// a folder of device maps (one audio map and one per MIDI channel).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/files/file_handle.h"
#include "core/project_lock.h"

class DatabaseObject;
class Folder;
class Preset;

// Scripts are this size or larger are not patch-name scripts.
inline constexpr std::uint64_t kPatchScriptSizeLimit = 0x80000;

// True when the name ends in ".txt" and the text, after any byte-order mark,
// begins with "[cubase parse file]" and fits the size bounds of a script.
bool IsPatchScriptFile(const std::wstring& path);

class PatchScriptImport : public FileHandle {
 public:
  explicit PatchScriptImport(std::wstring path) : FileHandle(std::move(path)) {}

  // Reads and parses the file and builds the objects under parent. A file
  // that is empty, too large or names no program builds nothing and is
  // refused as corrupt; on a failure the caller deletes its folder.
  FileStatus Import(LockToken& token, Folder& parent);

  // The value of a tag: from the position to the end of the line, without
  // leading and trailing blanks, decoded from UTF-8. The line end is left.
  std::wstring ReadLine();
  // Reads every tag from the position to "[end]" or the end of the text.
  void Parse(LockToken& token);


 private:
  static constexpr int kLevels = 10;

  void SetText(std::string text);
  void StartPrograms(LockToken& token);
  void RemoveEmptyFolders(LockToken& token);
  // False when the script named no program: nothing is built.
  bool BuildDevice(LockToken& token, Folder& parent);
  // Returns false at "[end]".
  bool ReadTag(LockToken& token);
  void ReadProgramTag(LockToken& token, int level);
  void ReadKeyTag(LockToken& token);
  DatabaseObject& ParentForLevel(int level) const;
  void Place(LockToken& token, DatabaseObject& object, int level);
  bool StartsWith(std::string_view prefix) const;
  // Moves the position past the next "]" of the line; false when there is none.
  bool SkipPastBracket();
  void SkipBlanks();
  void SkipLine();
  char At(std::size_t index) const { return index < text_.size() ? text_[index] : '\0'; }

  std::string text_;
  std::size_t position_ = 0;
  std::wstring manufacturer_;
  std::wstring deviceName_;
  Folder* programs_ = nullptr;
  std::array<DatabaseObject*, kLevels> levels_{};
  Preset* currentProgram_ = nullptr;
};
