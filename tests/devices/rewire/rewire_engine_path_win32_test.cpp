#include <gtest/gtest.h>

#include <cstdlib>

#include "devices/rewire/rewire_engine.h"

TEST(ReWireEnginePath, TakesTheCommonFilesFolderAsTheSystemNamesIt) {
  const wchar_t* saved = _wgetenv(L"CommonProgramFiles");
  const std::wstring before = saved != nullptr ? saved : L"";
  // A folder name outside ASCII, as on a localised system.
  ASSERT_EQ(_wputenv_s(L"CommonProgramFiles", L"C:\\Gemeinsame Dateien \u00e4\u0416"), 0);
  EXPECT_EQ(DefaultReWireEnginePath(), L"C:\\Gemeinsame Dateien \u00e4\u0416\\ReWire\\ReWire.dll");
  _wputenv_s(L"CommonProgramFiles", before.c_str());
}
