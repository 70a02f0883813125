#pragma once
// The keys of a setup section that its reader does not know, kept as read
// so that writing the section again keeps them (the setup file is rebuilt
// whole at every save).

#include <functional>
#include <string_view>
#include <vector>

#include "core/setup/ini_file.h"

class OtherSetupKeys {
 public:
  using KnownKey = std::function<bool(std::string_view key)>;

  // Replaces what was kept with the section's keys that `known` refuses; of
  // two equal keys the first, the one a reader sees.
  void Remember(IniFile& setup, std::string_view section, const KnownKey& known);
  void Write(IniFile& setup, std::string_view section) const;

 private:
  std::vector<IniFile::KeyValue> entries_;
};
