#pragma once
// The texts a plug-in scan shows: its running summary and its notices.

#include <cstdint>
#include <string>

#include "devices/hosting/scan/plugin_folder_scan.h"

// "Imported {} plugins." with, when 32-bit files were skipped, " Skipped {}
// files that are not x64 compatible."
std::wstring PluginScanSummaryText(const PluginScanCounts& counts);
// The closing notice about quarantined files (count above 0).
std::wstring PluginScanQuarantineNotice(std::int32_t count);
// The notice about a plug-in that failed while being examined.
std::wstring PluginScanFailureNotice(const std::wstring& path);
