#include "gui/windows/dropped_files.h"

#include <windows.h>
// The shell's headers declare a Folder interface of their own, which would
// clash with the project's Folder when a unity batch brings both.
#define Folder ShellDispatchFolder
#include <shlobj.h>
#undef Folder

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A drop handle as the shell makes it: the header, then the paths, each
// ended by a zero, and one more zero.
HGLOBAL MakeDrop(const std::vector<std::wstring>& paths) {
  std::size_t chars = 1;
  for (const std::wstring& p : paths) chars += p.size() + 1;
  HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
  auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
  header->pFiles = sizeof(DROPFILES);
  header->fWide = TRUE;
  auto* text = reinterpret_cast<wchar_t*>(header + 1);
  for (const std::wstring& p : paths) {
    std::memcpy(text, p.c_str(), (p.size() + 1) * sizeof(wchar_t));
    text += p.size() + 1;
  }
  GlobalUnlock(memory);
  return memory;
}

TEST(DroppedFiles, PathsAreReadAtTheirFullLength) {
  const std::wstring longPath = L"C:\\" + std::wstring(300, L'a') + L"\\take.wav";
  const std::wstring longer = L"C:\\" + std::wstring(259, L'b') + L".wav";  // 260 cut would still exist
  const std::vector<std::wstring> paths{L"C:\\short.wav", longPath, longer, L"D:\\x"};
  HGLOBAL drop = MakeDrop(paths);
  EXPECT_EQ(ReadDroppedFilePaths(drop), paths);
  GlobalFree(drop);
  EXPECT_TRUE(ReadDroppedFilePaths(nullptr).empty());
}

}  // namespace
