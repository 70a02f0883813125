#pragma once
// A project loaded from a file for the probe program, with the cache and
// the lock it needs (its sounds load their files into the cache).

#include <string>

#include "core/files/file_status.h"
#include "core/project_lock.h"
#include "model/objects/database_object.h"
#include "samples/sample_block_cache.h"
#include "storage/projectfile/project_save.h"
#include "storage/soundfiles/standard_sound_formats.h"

struct LoadedProject {
  explicit LoadedProject(const std::wstring& path) {
    cache.StartUp(L"", false);
    InstallStandardSoundFormats();
    status = LoadProjectFile(token, path, nullptr, &root, &report);
  }
  ~LoadedProject() {
    if (root != nullptr) root->Delete(token);
  }
  SampleBlockCache cache;
  ProjectLockGuard token{ProjectLockGuard::Mode::Exclusive};
  DatabaseObject* root = nullptr;
  ProjectLoadReport report;
  FileStatus status = kFileOk;
};
