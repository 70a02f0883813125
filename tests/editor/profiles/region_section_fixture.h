#pragma once
// A region descriptor read from a section text and the text it writes back.

#include <string>

#include "editor/profiles/region_type.h"
#include "tests/app/setup/setup_file_fixture.h"

namespace tarvik_test {

class RegionSectionTest : public SetupFileTest {
 protected:
  // Reads the lines (CR LF separated) as the section [R] into the region.
  void LoadFrom(RegionType& region, const std::string& lines) {
    auto setup = SetupWith("[R]\r\n" + lines);
    region.LoadSettings(*setup, "R");
    region.KeepOtherKeys(*setup, "R");
  }
  // The lines the region writes into [R], without the section line.
  std::string Written(const RegionType& region) {
    const std::string text = SavedText([&](IniFile& setup) {
      region.SaveSettings(setup, "R");
      region.SaveOtherKeys(setup, "R");
    });
    return text.substr(std::string("[R]\r\n").size());
  }
};

}  // namespace tarvik_test
