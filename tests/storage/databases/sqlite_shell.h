#pragma once
// Changes and questions put to a database file from outside the program.
// In the host tree they go through the sqlite3 command-line program, which
// also serves as the independent reader of what the program wrote; under
// Wine that program is out of reach, and a connection of the test's own
// stands in for it.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "core/text/utf8.h"

namespace tarvik_test {

#ifndef _WIN32
// Runs the script with the sqlite3 program; its output, rows as "a|b".
inline std::string SqliteShell(const std::wstring& database, const std::string& script) {
  const std::string path = ToUtf8(database);
  const std::string scriptPath = path + ".sql";
  {
    std::ofstream out(scriptPath, std::ios::binary);
    out << script << "\n";
  }
  const std::string command = "sqlite3 -batch -bail '" + path + "' < '" + scriptPath + "' 2>&1";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    EXPECT_EQ(pclose(pipe), 0) << script << "\n" << output;
  } else {
    ADD_FAILURE() << "sqlite3 cannot be started";
  }
  std::remove(scriptPath.c_str());
  return output;
}
#else
inline std::string SqliteShell(const std::wstring& database, const std::string& script) {
  sqlite3* handle = nullptr;
  std::string output;
  if (sqlite3_open(ToUtf8(database).c_str(), &handle) == SQLITE_OK) {
    char* error = nullptr;
    const auto row = [](void* sink, int count, char** values, char**) {
      std::string& text = *static_cast<std::string*>(sink);
      for (int i = 0; i < count; ++i) {
        if (i > 0) text += '|';
        if (values[i] != nullptr) text += values[i];
      }
      text += '\n';
      return 0;
    };
    EXPECT_EQ(sqlite3_exec(handle, script.c_str(), row, &output, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
  } else {
    ADD_FAILURE() << "cannot open " << ToUtf8(database);
  }
  sqlite3_close(handle);
  return output;
}
#endif

}  // namespace tarvik_test
