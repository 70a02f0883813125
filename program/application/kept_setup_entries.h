#pragma once
// The setup file is rebuilt whole at every save. Sections whose owner is not
// in the program (or not running) would be lost by that; the application
// keeps what the last load read and writes back the sections the save did
// not write at all, and the [Settings] keys it did not write, so that a save
// never drops a user's settings. The window sections "Window{n}" are the
// window layout's: the windows open now decide them.

#include <string>
#include <vector>

#include "core/setup/ini_file.h"

class KeptSetupEntries {
 public:
  // Remembers every entry of the file (replacing what was kept before).
  void Remember(IniFile& setup) { entries_ = setup.AllEntries(); }
  void WriteMissing(IniFile& setup) const;

 private:
  std::vector<IniFile::KeyValue> entries_;
};
