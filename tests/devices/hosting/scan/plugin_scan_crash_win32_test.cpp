// The crash recovery of the plug-in scan with real processes: the scanning
// program runs over a folder tree with our three plug-ins, a test plug-in,
// a 32-bit DLL, a DLL that is no plug-in, a plug-in whose entry point ends
// the process, one that faults on a thread of its own while its entry point
// waits, and two that fault in a call of the host's, one of them by
// overflowing its stack (which the host contains: they are not loaded, and
// the scan goes on). Each run that dies leaves the scan log naming the
// culprit; the next run quarantines it at start-up and scans on, until a
// run completes with the others loaded.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "core/text/utf8.h"
#include "devices/hosting/scan/quarantine_list.h"
#include "devices/hosting/scan/scan_log.h"
#include "tests/support/temp_folder.h"

using tarvik_test::TempFolder;

namespace {

struct ScanToolRun {
  DWORD exitCode = 0;
  std::string output;
};

ScanToolRun RunScanTool(const std::wstring& tool, const std::wstring& arguments, const std::wstring& outputFile) {
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  HANDLE output = CreateFileW(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(output, INVALID_HANDLE_VALUE);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = output;
  startup.hStdError = output;
  PROCESS_INFORMATION process{};
  std::wstring commandLine = L"\"" + tool + L"\" " + arguments;
  ScanToolRun run;
  if (CreateProcessW(tool.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                     &process)) {
    WaitForSingleObject(process.hProcess, 120000);
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  } else {
    ADD_FAILURE() << "the scanning program did not start";
  }
  // Read through the handle that wrote it: a process that ended in its
  // plug-in may still be releasing its copy.
  LARGE_INTEGER size{};
  GetFileSizeEx(output, &size);
  run.output.resize(std::size_t(size.QuadPart));
  HANDLE reader = CreateFileW(outputFile.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD done = 0;
  if (reader == INVALID_HANDLE_VALUE || !ReadFile(reader, run.output.data(), DWORD(run.output.size()), &done, nullptr))
    ADD_FAILURE() << "the program's output cannot be read";
  run.output.resize(done);
  if (reader != INVALID_HANDLE_VALUE) CloseHandle(reader);
  CloseHandle(output);
  return run;
}

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

class PluginScanCrashTest : public ::testing::Test {
 protected:
  std::wstring Place(const char* source, const std::wstring& relative) {
    const std::filesystem::path target = std::filesystem::path(tree.Path(relative));
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(std::filesystem::path(FromUtf8(source)), target,
                               std::filesystem::copy_options::overwrite_existing);
    return target.wstring();
  }

  TempFolder tree;
  TempFolder documents;
};

TEST_F(PluginScanCrashTest, AScanThatDiesQuarantinesItsCulpritAtTheNextStart) {
  const std::wstring tool = Place(SCAN_TOOL_FILE, L"tool\\plugin_scan_tool.exe");
  const std::wstring root = tree.Path(L"plugins");
  std::set<std::wstring> expectedLoaded = {Place(AMBREL_FILE, L"plugins\\ours\\Ambrel.dll"),
                                           Place(FENWA_FILE, L"plugins\\ours\\Fenwa.dll"),
                                           Place(TOLVO_FILE, L"plugins\\ours\\Tolvo.dll"),
                                           Place(GAIN_FILE, L"plugins\\test\\Gain.dll")};
  const std::set<std::wstring> culprits = {Place(EXITS_FILE, L"plugins\\bad\\Exits.dll"),
                                           Place(CRASHES_FILE, L"plugins\\bad\\deeper\\Crashes.dll")};
  Place(NOT_A_PLUGIN_FILE, L"plugins\\other\\NotAPlugin.dll");
  Place(FAULTS_IN_OPEN_FILE, L"plugins\\bad\\FaultsInOpen.dll");
  Place(OVERFLOWS_IN_OPEN_FILE, L"plugins\\bad\\OverflowsInOpen.dll");
#ifdef X86_FILE
  Place(X86_FILE, L"plugins\\other\\Old32.dll");
  const int expectedNotX64 = 1;
#else
  const int expectedNotX64 = 0;
#endif
  const std::wstring log = documents.Path(L"PluginScanLog_x64.txt");
  const std::wstring list = documents.Path(L"PluginQuarantine_x64.txt");
  const std::wstring arguments = Quoted(log) + L" " + Quoted(list) + L" " + Quoted(root);

  std::set<std::wstring> died;
  std::wstring lastCulprit;
  ScanToolRun run;
  for (int attempt = 0; attempt < 4; ++attempt) {
    SCOPED_TRACE(attempt);
    run = RunScanTool(tool, arguments, documents.Path(L"run" + std::to_wstring(attempt) + L".txt"));
    if (!lastCulprit.empty()) {
      EXPECT_NE(run.output.find("recovered " + ToUtf8(lastCulprit)), std::string::npos) << run.output;
    }
    if (run.output.find("imported ") != std::string::npos) break;
    EXPECT_NE(run.exitCode, 0u);
    const std::optional<std::wstring> logged = ReadScanLog(log);
    ASSERT_TRUE(logged) << "a scan that dies leaves the log";
    EXPECT_EQ(culprits.count(*logged), 1u) << ToUtf8(*logged);
    died.insert(*logged);
    lastCulprit = *logged;
  }
  EXPECT_EQ(died, culprits);
  EXPECT_EQ(run.exitCode, 0u) << run.output;
  EXPECT_FALSE(ReadScanLog(log));

  std::set<std::wstring> loaded;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("loaded ", 0) == 0) loaded.insert(FromUtf8(line.substr(7)));
  }
  EXPECT_EQ(loaded, expectedLoaded);
  std::ostringstream summary;
  summary << "imported 4 not-x64 " << expectedNotX64 << " quarantined 2";
  EXPECT_NE(run.output.find(summary.str()), std::string::npos) << run.output;
  const QuarantineSet quarantine = ReadQuarantineList(list);
  for (const std::wstring& culprit : culprits) EXPECT_EQ(quarantine.count(culprit), 1u);
}

}  // namespace
