#include "devices/hosting/scan/plugin_folder_scan.h"

#include <utility>

#include "core/files/directory_search.h"
#include "core/files/file_handle.h"
#include "core/files/path_utils.h"
#include "core/text/text_compare.h"
#include "devices/hosting/scan/scan_log.h"

bool IsPluginFileName(std::wstring_view name) { return name.size() > 4 && EndsWithIgnoringCase(name, L".dll"); }

PluginFolderScan::PluginFolderScan(PluginFileImporter& importer, std::wstring logPath, std::wstring quarantinePath)
    : importer_(importer), logPath_(std::move(logPath)), quarantinePath_(std::move(quarantinePath)) {}

void PluginFolderScan::LoadQuarantine() { quarantine_ = ReadQuarantineList(quarantinePath_); }

void PluginFolderScan::Scan(const std::vector<std::wstring>& folders) {
  for (std::size_t i = 0; i < folders.size() && i < kMaxFolders && !StopRequested(); ++i) ScanFolder(folders[i], 0);
}

void PluginFolderScan::ScanFolder(const std::wstring& folder, int depth) {
  std::vector<std::wstring> subfolders;
  DirectorySearch search;
  for (bool found = search.First(folder, L"*"); found && !StopRequested(); found = search.Next()) {
    const std::wstring& name = search.GetName();
    if (search.IsDirectory()) {
      subfolders.push_back(JoinPath(folder, name));
      continue;
    }
    if (!IsPluginFileName(name)) continue;
    const std::wstring path = JoinPath(folder, name);
    if (quarantine_.count(path) != 0) {
      ++counts_.quarantined;
      continue;
    }
    if (importer_.AlreadyImported(path)) continue;
    ImportFile(path);
  }
  if (depth >= kMaxDepth) return;
  for (const std::wstring& subfolder : subfolders) {
    if (StopRequested()) return;
    importer_.EnterFolder(GetFileNamePart(subfolder));
    ScanFolder(subfolder, depth + 1);
    importer_.LeaveFolder();
  }
}

bool PluginFolderScan::ImportOne(const std::wstring& path) {
  const bool logged = WriteScanLog(logPath_, path);
  const PluginImportResult result = importer_.Import(path);
  if (result.imported > 0) {
    counts_.imported += result.imported;
  } else {
    FileHandle image(path);
    if (image.GetImageMachine() == 1) ++counts_.notX64;
    image.Close();
  }
  bool quarantined = false;
  if (result.failed) {
    quarantined = AppendToQuarantineList(quarantinePath_, path);
    ++counts_.quarantined;
  }
  if (logged) DeleteScanLog(logPath_);
  return quarantined;
}
