#include <gtest/gtest.h>

#include "core/text/utf8.h"
#include "devices/hosting/scan/quarantine_list.h"

namespace {

TEST(QuarantineListCase, EveryLetterMatchesWhateverItsCase) {
  const QuarantineSet set{L"C:\\Plug-ins\\\u00c9cho\\\u0416uk.dll", L"D:\\\u03a3\u03bf\u03c6\u03af\u03b1.dll"};
  struct Case {
    const wchar_t* path;
    std::size_t found;
  };
  const Case cases[] = {
      {L"c:\\plug-ins\\\u00e9cho\\\u0436uk.DLL", 1},  // É é, Ж ж
      {L"C:\\PLUG-INS\\\u00c9CHO\\\u0416UK.DLL", 1},
      {L"d:\\\u03c3\u03bf\u03c6\u03af\u03b1.dll", 1},  // Σ σ
      {L"D:\\\u03a3\u039f\u03a6\u038a\u0391.DLL", 1},  // ί Ί
      {L"c:\\plug-ins\\echo\\\u0436uk.dll", 0},       // é is not e
      {L"c:\\plug-ins\\\u00e9cho\\\u0436uk.dl", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(set.count(c.path), c.found) << ToUtf8(c.path);
}

}  // namespace
