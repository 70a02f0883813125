// Whole project files: the input is read as a file; a tree that reads is
// written again, must read back, and that tree's save must be the same
// bytes as the first save.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "core/project_lock.h"
#include "core/text/utf8.h"
#include "fuzz/support/fuzz_input_file.h"
#include "storage/projectfile/project_file.h"

namespace {

FileStatus ReadProject(LockToken& token, const std::wstring& path, DatabaseObject** root) {
  ProjectFile file(path);
  FileStatus status = file.Open(kFileReadOnly);
  if (Succeeded(status)) status = file.Read(token, nullptr, root);
  file.Close();
  return status;
}

// Saves the tree into the file at path and deletes the tree.
void SaveAndDelete(LockToken& token, DatabaseObject* root, const std::wstring& path) {
  ProjectFile copy(path);
  FileStatus status = copy.Create(0);
  if (Succeeded(status)) status = copy.Write(token, *root);
  if (!Succeeded(copy.Close(status))) std::abort();
  root->Delete(token);
}

std::string Contents(const std::wstring& path) {
  std::ifstream in(ToUtf8(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tarvik_fuzz::FuzzInputFile input(".tvk");
  static tarvik_fuzz::FuzzInputFile again(".tvk", "again");
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  DatabaseObject* root = nullptr;
  if (!Succeeded(ReadProject(token, input.Write(data, size), &root))) return 0;
  // The saves go to a file of the input's name (a project read from a file
  // takes its name), the second over the first.
  const std::wstring& path = again.Write(nullptr, 0);
  SaveAndDelete(token, root, path);
  const std::string first = Contents(path);
  DatabaseObject* reread = nullptr;
  if (ReadProject(token, path, &reread) != kFileOk) std::abort();
  SaveAndDelete(token, reread, path);
  if (Contents(path) != first) std::abort();
  return 0;
}
