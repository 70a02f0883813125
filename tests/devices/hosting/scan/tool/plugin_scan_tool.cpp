// plugin_scan_tool LOG QUARANTINE FOLDER...: does what the program does at
// start-up with a scan log left behind, then scans the folders, loading
// each plug-in, and prints what it found:
//   recovered <path>     (when the log named a plug-in)
//   loaded <path>        (for every plug-in that loaded)
//   imported <n> not-x64 <n> quarantined <n>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/text/utf8.h"
#include "devices/hosting/instances/instance_library.h"
#include "devices/hosting/scan/instance_load_importer.h"
#include "devices/hosting/scan/plugin_folder_scan.h"
#include "devices/hosting/scan/scan_log.h"
#include "devices/hosting/vst_host.h"

int wmain(int argc, wchar_t** argv) {
  // A plug-in that faults ends this process without a dialog.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  if (argc < 4) {
    std::fputs("usage: plugin_scan_tool LOG QUARANTINE FOLDER...\n", stderr);
    return 2;
  }
  const std::wstring log = argv[1];
  const std::wstring quarantine = argv[2];
  if (auto recovered = QuarantineInterruptedScan(log, quarantine))
    std::printf("recovered %s\n", ToUtf8(*recovered).c_str());
  std::fflush(stdout);

  VstHost host("Tarvik", "Tarvik");
  InstanceLibrary library;
  InstanceLoadImporter importer(library);
  PluginFolderScan scan(importer, log, quarantine);
  scan.LoadQuarantine();
  scan.Scan(std::vector<std::wstring>(argv + 3, argv + argc));
  for (const std::wstring& path : importer.Loaded()) std::printf("loaded %s\n", ToUtf8(path).c_str());
  const PluginScanCounts& counts = scan.Counts();
  std::printf("imported %d not-x64 %d quarantined %d\n", counts.imported, counts.notX64, counts.quarantined);
  return 0;
}
