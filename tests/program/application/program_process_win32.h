#pragma once
// Tarvik.exe as the tests that run the real program in a fresh Wine prefix
// start it: its path beside the test program, the user's documents folder
// it works in, a start with arguments, its windows and whether it runs.

#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "tests/support/wait_until.h"

namespace tarvik_test {

inline std::wstring ProgramPath() {
  wchar_t self[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameW(nullptr, self, static_cast<DWORD>(std::size(self)));
  std::wstring folder(self, length);
  folder.resize(folder.find_last_of(L"\\/") + 1);
  return folder + L"..\\..\\..\\bin\\Tarvik.exe";  // tests/program/application/ beside bin/
}

inline std::wstring UserDocumentsFolder() {
  wchar_t path[MAX_PATH] = {};
  GetEnvironmentVariableW(L"USERPROFILE", path, MAX_PATH);
  return std::wstring(path) + L"\\Documents";
}

// The program's setup file in the documents folder it creates.
inline std::wstring ProgramSetupFile() { return UserDocumentsFolder() + L"\\Morbrix Tarvik\\Tarvik.ini"; }

// Starts the program in the documents folder, each argument quoted.
inline bool StartProgram(const std::vector<std::wstring>& arguments, PROCESS_INFORMATION& process) {
  const std::wstring program = ProgramPath();
  std::wstring commandLine = L"\"" + program + L"\"";
  for (const std::wstring& argument : arguments) commandLine += L" \"" + argument + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  const std::wstring folder = UserDocumentsFolder();
  return CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &process) != FALSE;
}

inline HWND FindProcessWindow(DWORD processId, const wchar_t* className, const wchar_t* caption) {
  HWND window = nullptr;
  while ((window = FindWindowExW(nullptr, window, className, caption)) != nullptr) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == processId && IsWindowVisible(window)) return window;
  }
  return nullptr;
}

// The titles of the process's shown top-level windows, each on a line of
// its own, for a wait's failure message.
inline std::wstring ShownWindowTitles(DWORD processId) {
  std::wstring titles;
  for (HWND window = GetTopWindow(nullptr); window != nullptr; window = GetWindow(window, GW_HWNDNEXT)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != processId || !IsWindowVisible(window)) continue;
    wchar_t title[256] = {}, className[128] = {};
    GetWindowTextW(window, title, 256);
    GetClassNameW(window, className, 128);
    titles += L"\n  \"" + std::wstring(title) + L"\" (" + className + L")";
  }
  return titles.empty() ? L" nothing" : titles;
}

// Waits (up to 30 s) until the process shows no "Saving File" dialog: it
// is modal and stays at least half a second, longer on a loaded machine,
// and a click meant for the main window while it shows is lost. A saved
// file can be complete before the dialog goes. False when it stayed.
inline bool WaitUntilSavingEnds(HWND window) {
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  return WaitUntil([&] { return FindProcessWindow(processId, L"#32770", L"Saving File") == nullptr; }, 30000);
}

// The first start's question about the documents folder, answered with
// "Create 'Morbrix Tarvik' documents folder"; false when it never came.
inline bool CreateDocumentsFolderWhenAsked(DWORD processId) {
  HWND question = nullptr;
  if (!WaitUntil([&] {
        question = FindProcessWindow(processId, nullptr, L"Morbrix Tarvik Documents Folder");
        return question != nullptr;
      }, 60000))
    return false;
  PostMessageW(question, WM_COMMAND, MAKEWPARAM(6, BN_CLICKED), 0);
  return true;
}

// The main window once it is shown, or null.
inline HWND WaitForMainWindow(DWORD processId, std::uint32_t timeoutMs = 60000) {
  HWND window = nullptr;
  WaitUntil([&] {
    window = FindProcessWindow(processId, L"Tarvik", nullptr);
    return window != nullptr;
  }, timeoutMs);
  return window;
}

// A shown window of the process with exactly that title, or null when none
// came in time.
inline HWND WaitForProcessWindowTitled(DWORD processId, const wchar_t* title, std::uint32_t timeoutMs = 10000) {
  HWND window = nullptr;
  WaitUntil([&] {
    window = FindProcessWindow(processId, nullptr, title);
    return window != nullptr;
  }, timeoutMs);
  if (window == nullptr)
    std::fwprintf(stderr, L"no window titled \"%ls\" came in %u ms; the process shows:%ls\n", title,
                  static_cast<unsigned>(timeoutMs), ShownWindowTitles(processId).c_str());
  return window;
}

// The process's exit code once it ended, -1 when it did not end in time;
// its handles are closed.
inline long WaitForExitCode(PROCESS_INFORMATION& process, DWORD timeoutMs = 30000) {
  DWORD exitCode = 0;
  const bool ended = WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0 &&
                     GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return ended ? long(exitCode) : -1;
}

inline bool ProcessNamedRuns(const wchar_t* exeName) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  bool found = false;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
    if (lstrcmpiW(entry.szExeFile, exeName) == 0) found = true;
  CloseHandle(snapshot);
  return found;
}

// Sends the main window a command that asks for a file in the shared file
// dialog and answers it with the path; false when no dialog came.
inline bool AnswerFileDialogOfCommand(DWORD processId, HWND window, int command, const std::wstring& path) {
  PostMessageW(window, WM_COMMAND, command, 0);
  HWND dialog = nullptr;
  if (!WaitUntil([&] {
        dialog = FindProcessWindow(processId, L"#32770", nullptr);
        return dialog != nullptr && IsWindowVisible(dialog);
      }, 30000))
    return false;
  Sleep(500);
  // The file-name box of the explorer-style dialog, and of the older one.
  for (int box : {1148, 1152}) SetDlgItemTextW(dialog, box, path.c_str());
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  return true;
}

// Open Project (32911) as the File menu sends it, the file dialog answered
// with the path; true once the dialog took it.
inline bool OpenProjectThroughTheFileDialog(DWORD processId, HWND window, const std::wstring& path) {
  return AnswerFileDialogOfCommand(processId, window, 32911, path);
}

// Starts the program (answering the first start's question when
// firstStart) and opens the project (a Windows path) through Open Project,
// waiting for the editor's first paint; the main window, or null when a
// step failed.
inline HWND StartProgramWithProject(PROCESS_INFORMATION& process, const std::wstring& path, bool firstStart = false) {
  if (!StartProgram({}, process)) return nullptr;
  if (firstStart && !CreateDocumentsFolderWhenAsked(process.dwProcessId)) return nullptr;
  HWND window = WaitForMainWindow(process.dwProcessId);
  if (window == nullptr) return nullptr;
  Sleep(1000);
  if (!OpenProjectThroughTheFileDialog(process.dwProcessId, window, path)) return nullptr;
  Sleep(3000);  // the page, the editor and its first paint
  return window;
}

// The first start in a fresh prefix, answered and closed at once, so that
// the setup file exists for the test to edit; false when a step failed.
inline bool FirstStartWritesTheSetup() {
  PROCESS_INFORMATION process{};
  if (!StartProgram({}, process)) return false;
  if (!CreateDocumentsFolderWhenAsked(process.dwProcessId)) return false;
  HWND window = WaitForMainWindow(process.dwProcessId);
  if (window == nullptr) return false;
  PostMessageW(window, WM_CLOSE, 0, 0);
  return WaitForExitCode(process) == 0;
}

// The text of another process's control: WM_GETTEXT itself (GetWindowText
// reads only the captions of another process's windows).
inline std::wstring ForeignControlText(HWND control) {
  wchar_t text[256] = {};
  if (control != nullptr) SendMessageW(control, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
  return text;
}

// A shown top-level window of the process other than the main window,
// with the title; none without one.
inline HWND ShownWindowTitled(DWORD processId, HWND mainWindow, const wchar_t* wanted) {
  for (HWND w = GetTopWindow(nullptr); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    wchar_t title[64]{};
    if (owner == processId && w != mainWindow && IsWindowVisible(w) && GetWindowTextW(w, title, 64) > 0 &&
        std::wcscmp(title, wanted) == 0)
      return w;
  }
  return nullptr;
}

// Closes the process's shown window with the title, as its close box
// does, and waits until it is gone; true when none is left. A window the
// setup file brings back at the next start stays in front of the main
// window, so a run that pictures the main window afterwards closes it.
inline bool CloseShownWindowTitled(DWORD processId, HWND mainWindow, const wchar_t* title) {
  if (HWND w = ShownWindowTitled(processId, mainWindow, title)) PostMessageW(w, WM_CLOSE, 0, 0);
  for (int i = 0; i < 100; ++i) {
    if (ShownWindowTitled(processId, mainWindow, title) == nullptr) return true;
    Sleep(100);
  }
  return false;
}

}  // namespace tarvik_test
