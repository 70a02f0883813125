// Build-time tool: writes the documents folder's default files (the device
// definitions through the project-file writer, the colour themes and the
// note map as the program carries them) into a folder, with the resource
// script that builds them into the program as RCDATA.
//
//   make_default_files OUTPUT-FOLDER
#include <cstdio>
#include <string>

#include "app/documents/default_file_table.h"
#include "app/documents/gm_drum_kit_note_map.h"
#include "core/catalogue/text_catalogue.h"
#include "core/files/file_handle.h"
#include "core/files/path_utils.h"
#include "core/text/utf8.h"
#include "gui/controls/built_in_color_themes.h"
#include "model/devices/device_definition.h"
#include "resources/defaults/default_device_definitions.h"
#include "storage/projectfile/project_save.h"

namespace {

bool WriteBytes(const std::wstring& path, const std::string& bytes) {
  FileHandle file(path);
  FileStatus status = file.Create(0);
  if (Succeeded(status)) status = file.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  return Succeeded(file.Close(status));
}

bool WriteDefaultFile(int row, const std::wstring& path) {
  if (row < kDefaultDeviceDefinitionCount) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    DeviceDefinition* definition = MakeDefaultDeviceDefinition(token, row, kDefaultFiles[row].fileName);
    const FileStatus status = SaveProjectFile(token, *definition, path);
    definition->Delete(token);
    return Succeeded(status);
  }
  const int theme = row - kDefaultDeviceDefinitionCount + 1;
  return WriteBytes(path, theme <= kBuiltInColorThemeCount ? BuiltInColorThemeText(theme) : GmDrumKitNoteMapText());
}

// The script names the files by their full paths with forward slashes.
std::string ScriptPath(const std::wstring& path) {
  std::string text = ToUtf8(path);
  for (char& c : text)
    if (c == '\\') c = '/';
  return text;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_default_files OUTPUT-FOLDER\n");
    return 2;
  }
  TextCatalogue catalogue;  // the standard folder and preset names
  catalogue.LoadDefaults();
  SetTextCatalogue(&catalogue);
  const std::wstring folder = argv[1];
  std::string script = "// The documents folder's default files (made by make_default_files).\n";
  int row = 0;
  for (const DefaultFileResource& file : kDefaultFiles) {
    const std::wstring path = JoinPath(folder, file.fileName);
    if (!WriteDefaultFile(row++, path)) {
      std::fprintf(stderr, "make_default_files: could not write %s\n", ToUtf8(path).c_str());
      return 1;
    }
    script += std::to_string(file.resourceId) + " RCDATA \"" + ScriptPath(path) + "\"\n";
  }
  if (!WriteBytes(JoinPath(folder, L"default_files.rc"), script)) return 1;
  return 0;
}
