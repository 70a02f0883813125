// The record of the open projects on arbitrary setup files: any text loads
// (the keys end at the first missing "File{}"), and what a save writes
// loads back as the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "app/openprojects/saved_open_projects.h"
#include "app/setup/path_placeholders.h"
#include "core/setup/ini_file.h"
#include "fuzz/support/fuzz_input_file.h"

namespace {

const PlaceholderFolders kRecordFolders{L"/tmp/Docs", L"/tmp/Program/", L"/tmp/AppData"};

bool SameRecord(const SavedOpenProjects& a, const SavedOpenProjects& b) {
  if (a.items.size() != b.items.size() || a.currentFile != b.currentFile) return false;
  for (std::size_t i = 0; i < a.items.size(); ++i)
    if (a.items[i].projectFilePath != b.items[i].projectFilePath || a.items[i].editorName != b.items[i].editorName)
      return false;
  return true;
}

SavedOpenProjects SavedAndLoaded(const SavedOpenProjects& record, tarvik_fuzz::FuzzInputFile& scratch) {
  const std::wstring& path = scratch.Write(nullptr, 0);
  {
    IniFile file(path);
    record.Save(file, kRecordFolders);
    if (!file.Save()) std::abort();
  }
  IniFile file(path);
  SavedOpenProjects read;
  read.Load(file, kRecordFolders);
  return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tarvik_fuzz::FuzzInputFile input(".ini");
  static tarvik_fuzz::FuzzInputFile scratch(".saved.ini");
  SavedOpenProjects record;
  {
    IniFile file(input.Write(data, size));
    if (!record.Load(file, kRecordFolders)) std::abort();
  }
  // A value the setup file cannot hold (a line end inside it) may change at
  // the first save; from then on the record must stay as it is.
  const SavedOpenProjects first = SavedAndLoaded(record, scratch);
  if (!SameRecord(SavedAndLoaded(first, scratch), first)) std::abort();
  return 0;
}
