#pragma once
// What the test tool `probe project dump` prints for a project file, run
// from a program test inside the Wine prefix.

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/app/application/program_process_win32.h"

namespace tarvik_test {

// What `probe project dump` prints for the file.
inline std::string ProbeDump(const std::wstring& probe, const std::wstring& project) {
  const std::wstring out = UserDocumentsFolder() + L"\\probe-dump.txt";
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE file = CreateFileW(out.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = file;
  startup.hStdError = file;
  std::wstring commandLine = L"\"" + probe + L"\" project dump \"" + project + L"\"";
  PROCESS_INFORMATION process{};
  const bool started =
      CreateProcessW(probe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
  if (started) {
    WaitForSingleObject(process.hProcess, 60000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(file);
  std::ifstream in(std::filesystem::path(out), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace tarvik_test
