#pragma once
// Runs the probe tool (tests/tools/probe) from a program test and returns
// what it printed.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "tests/program/application/program_process_win32.h"

namespace tarvik_test {

// `probe ARGUMENTS`, its output and errors together, its line ends as
// "\n"; empty when it could not run.
inline std::string RunProbe(const std::wstring& probe, const std::wstring& arguments) {
  const std::wstring out = UserDocumentsFolder() + L"\\probe-output.txt";
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE file = CreateFileW(out.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = file;
  startup.hStdError = file;
  std::wstring commandLine = L"\"" + probe + L"\" " + arguments;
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
  std::string text(std::istreambuf_iterator<char>(in), {});
  std::erase(text, '\r');
  return text;
}

// What `probe project dump` prints for the file.
inline std::string ProbeDump(const std::wstring& probe, const std::wstring& project) {
  return RunProbe(probe, L"project dump \"" + project + L"\"");
}

// The event count a dump gives the arrangement "Song"; -1 without it.
inline int SongEvents(const std::string& dump) {
  std::smatch match;
  static const std::regex song("\"Song\" events (\\d+)");
  return std::regex_search(dump, match, song) ? std::stoi(match[1]) : -1;
}

// The positions of the sound events on the track (its number in `probe
// project events`), in the order the probe prints them.
inline std::vector<long long> SoundEventPositions(const std::wstring& probe, const std::wstring& project,
                                                  int track = 1) {
  const std::string events = RunProbe(probe, L"project events \"" + project + L"\"");
  const std::regex sound("sound (-?\\d+) length \\d+ \"[^\"]*\" track " + std::to_string(track) + "\\b");
  std::vector<long long> positions;
  for (auto it = std::sregex_iterator(events.begin(), events.end(), sound); it != std::sregex_iterator(); ++it)
    positions.push_back(std::stoll((*it)[1]));
  return positions;
}

}  // namespace tarvik_test
