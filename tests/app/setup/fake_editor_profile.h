#pragma once
// An editor profile for the tests: it reads and writes its Name key only.

#include <memory>
#include <string>

#include "app/setup/editor_profile_list.h"
#include "core/setup/ini_file.h"

namespace tarvik_test {

class NamedProfile : public EditorProfile {
 public:
  bool Load(IniFile& setup, std::string_view section) override {
    loadedFrom = section;
    if (auto value = setup.GetValue(section, "Name")) name = *value;
    return true;
  }
  bool Save(IniFile& setup, std::string_view section) const override { return setup.SetValue(section, "Name", name); }

  std::string name = "(default)";
  std::string loadedFrom;
};

inline EditorProfileFactory NamedProfiles() {
  return [] { return std::make_unique<NamedProfile>(); };
}

inline const NamedProfile& ProfileAt(const EditorProfileList& list, std::size_t index) {
  return static_cast<const NamedProfile&>(list.At(index));
}

}  // namespace tarvik_test
