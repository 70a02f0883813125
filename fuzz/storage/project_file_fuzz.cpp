// Whole project files: the input is read as a file; a tree that reads is
// written again and must read back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/project_lock.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tarvik_fuzz::FuzzInputFile input(".tvk");
  static tarvik_fuzz::FuzzInputFile again(".again.tvk");
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  DatabaseObject* root = nullptr;
  if (!Succeeded(ReadProject(token, input.Write(data, size), &root))) return 0;
  const std::wstring& copyPath = again.Write(nullptr, 0);
  {
    ProjectFile copy(copyPath);
    FileStatus status = copy.Create(0);
    if (Succeeded(status)) status = copy.Write(token, *root);
    if (!Succeeded(copy.Close(status))) std::abort();
  }
  root->Delete(token);
  DatabaseObject* reread = nullptr;
  if (ReadProject(token, copyPath, &reread) != kFileOk) std::abort();
  reread->Delete(token);
  return 0;
}
