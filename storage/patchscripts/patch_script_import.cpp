#include "storage/patchscripts/patch_script_import.h"

#include <cstring>
#include <vector>

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "core/text/utf8.h"
#include "model/devices/preset.h"
#include "model/objects/folder.h"
#include "storage/patchscripts/program_tag.h"

namespace {

constexpr std::string_view kScriptHeader = "[cubase parse file]";
constexpr std::uint64_t kShortestScript = 20;  // bytes beyond the text start
constexpr std::size_t kReadSlack = 100;
constexpr std::string_view kPlaceholderName = "[...]";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

bool EndsWithTxt(const std::wstring& path) {
  if (path.size() < 4) return false;
  const std::wstring tail = path.substr(path.size() - 4);
  return tail[0] == L'.' && (tail[1] | 0x20) == L't' && (tail[2] | 0x20) == L'x' && (tail[3] | 0x20) == L't';
}

}  // namespace

bool IsPatchScriptFile(const std::wstring& path) {
  if (!EndsWithTxt(path)) return false;
  FileHandle file(path);
  if (!Succeeded(file.Open(kFileReadOnly | kFileText))) return false;
  std::uint64_t size = 0;
  char head[kScriptHeader.size()] = {};
  bool matches = Succeeded(file.GetSize(&size)) && size > file.DataStart() + kShortestScript &&
                 size < kPatchScriptSizeLimit && Succeeded(file.Read(head, sizeof head)) &&
                 std::string_view(head, sizeof head) == kScriptHeader;
  file.Close();
  return matches;
}

FileStatus PatchScriptImport::Import(LockToken& token, Folder& parent) {
  FileStatus status = Open(kFileReadOnly | kFileText);
  if (!Succeeded(status)) return status;
  std::uint64_t size = 0;
  status = GetSize(&size);
  bool built = false;
  if (Succeeded(status) && size > DataStart() && size < kPatchScriptSizeLimit) {
    const auto length = static_cast<std::uint32_t>(size - DataStart());
    std::vector<char> buffer(length + kReadSlack, '\0');
    status = Seek(DataStart());
    if (Succeeded(status)) status = Read(buffer.data(), length);
    if (Succeeded(status)) {
      // The text ends at its first zero byte, as a text read into memory does.
      SetText(std::string(buffer.data(), strnlen(buffer.data(), length)));
      Parse(token);
      built = BuildDevice(token, parent);
    }
  }
  if (Succeeded(status) && !built) status = kFileCorrupt;
  text_.clear();
  text_.shrink_to_fit();
  return Close(status);
}

void PatchScriptImport::SetText(std::string text) {
  text_ = std::move(text);
  position_ = 0;
}

void PatchScriptImport::StartPrograms(LockToken& token) {
  programs_ = new Folder();
  programs_->SetName(token, GetText(text_id::text_folder_programs));
  levels_.fill(nullptr);
  currentProgram_ = nullptr;
}

void PatchScriptImport::Parse(LockToken& token) {
  if (programs_ == nullptr) StartPrograms(token);
  while (position_ < text_.size()) {
    while (IsBlank(At(position_)) || IsLineEnd(At(position_))) ++position_;
    if (position_ >= text_.size()) break;
    if (At(position_) == '[' && !ReadTag(token)) break;
    SkipLine();
  }
  RemoveEmptyFolders(token);
}

bool PatchScriptImport::StartsWith(std::string_view prefix) const {
  return text_.compare(position_, prefix.size(), prefix) == 0;
}

void PatchScriptImport::SkipBlanks() {
  while (IsBlank(At(position_))) ++position_;
}

void PatchScriptImport::SkipLine() {
  while (position_ < text_.size() && !IsLineEnd(text_[position_])) ++position_;
}

bool PatchScriptImport::SkipPastBracket() {
  for (std::size_t i = position_; i < text_.size() && !IsLineEnd(text_[i]); ++i) {
    if (text_[i] == ']') {
      position_ = i + 1;
      return true;
    }
  }
  return false;
}

std::wstring PatchScriptImport::ReadLine() {
  SkipBlanks();
  const std::size_t start = position_;
  SkipLine();
  std::size_t end = position_;
  while (end > start && IsBlank(text_[end - 1])) --end;
  return FromUtf8(std::string_view(text_).substr(start, end - start));
}

bool PatchScriptImport::ReadTag(LockToken& token) {
  if (StartsWith("[device manufacturer]")) {
    position_ += std::strlen("[device manufacturer]");
    manufacturer_ = ReadLine();
  } else if (StartsWith("[device name]")) {
    position_ += std::strlen("[device name]");
    deviceName_ = ReadLine();
  } else if (StartsWith("[end]")) {
    return false;
  } else if (StartsWith("[mode")) {
    if (!SkipPastBracket()) return true;
    auto* mode = new Folder();
    mode->SetName(token, ReadLine());
    mode->AttachChild(token, *programs_, nullptr);
    levels_[0] = mode;
  } else if (StartsWith("[g") && At(position_ + 2) >= '1' && At(position_ + 2) <= '9' && At(position_ + 3) == ']') {
    const int level = At(position_ + 2) - '0';
    position_ += 4;
    auto* group = new Folder();
    group->SetName(token, ReadLine());
    Place(token, *group, level);
  } else if (StartsWith("[p") && At(position_ + 2) >= '1' && At(position_ + 2) <= '9') {
    ReadProgramTag(token, At(position_ + 2) - '0');
  } else if (StartsWith("[k")) {
    ReadKeyTag(token);
  }
  return true;
}

void PatchScriptImport::ReadProgramTag(LockToken& token, int level) {
  const std::size_t numbersStart = position_ + 3;
  if (!SkipPastBracket()) return;
  ProgramSelection selection;
  const std::string_view numbers = std::string_view(text_).substr(numbersStart, position_ - 1 - numbersStart);
  if (!ReadProgramSelection(numbers, &selection)) return;
  const std::wstring name = ReadLine();
  if (name == FromUtf8(kPlaceholderName)) return;
  auto* preset = new Preset();
  preset->SetName(token, name);
  preset->SetKind(token, selection.kind);
  preset->SetProgramNumber(token, selection.programNumber);
  Place(token, *preset, level);
  currentProgram_ = preset;
}

void PatchScriptImport::ReadKeyTag(LockToken& token) {
  if (currentProgram_ == nullptr) return;
  std::size_t used = 0;
  const std::int32_t key = ReadScriptNumber(std::string_view(text_).substr(position_ + 2), &used);
  position_ += 2 + used;
  // A key outside the MIDI range is a malformed tag: the line is ignored.
  if (key < 0 || key > 127 || !SkipPastBracket()) return;
  auto* preset = new Preset();
  preset->SetName(token, ReadLine());
  preset->SetKind(token, preset_kind::kNone);
  preset->SetProgramNumber(token, 0);
  preset->SetNoteRange(token, static_cast<std::uint8_t>(key), static_cast<std::uint8_t>(key));
  preset->AttachChild(token, *currentProgram_, nullptr);
}

DatabaseObject& PatchScriptImport::ParentForLevel(int level) const {
  for (int d = level - 1; d >= 0; --d) {
    if (levels_[d] != nullptr) return *levels_[d];
  }
  return *programs_;
}

void PatchScriptImport::Place(LockToken& token, DatabaseObject& object, int level) {
  object.AttachChild(token, ParentForLevel(level), nullptr);
  levels_[level] = &object;
}

// Folders without children are removed wherever they lie below the
// programs folder, under a group or under a program preset, in tree order:
// a folder whose only children were empty folders was seen with children
// and stays.
void PatchScriptImport::RemoveEmptyFolders(LockToken& token) {
  std::vector<DatabaseObject*> empty;
  for (DatabaseObject* o = programs_->GetFirstChild(); o != nullptr; o = DatabaseObject::NextInPreOrder(programs_, o)) {
    if (o->GetType() == ObjectType::Folder && o->GetFirstChild() == nullptr) empty.push_back(o);
  }
  for (DatabaseObject* folder : empty) folder->Delete(token);
  levels_.fill(nullptr);  // the slots may name deleted folders
}
