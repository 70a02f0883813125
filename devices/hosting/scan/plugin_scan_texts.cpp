#include "devices/hosting/scan/plugin_scan_texts.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

std::wstring PluginScanSummaryText(const PluginScanCounts& counts) {
  std::wstring text = fmt::format(L"Imported {} plugins.", counts.imported);
  if (counts.notX64 > 0) text += fmt::format(L" Skipped {} files that are not x64 compatible.", counts.notX64);
  return text;
}

std::wstring PluginScanQuarantineNotice(std::int32_t count) {
  if (count == 1) return L"Plugin scanning skipped 1 plugin that is on the quarantine list.";
  return fmt::format(L"Plugin scanning skipped {} plugins that are on the quarantine list.", count);
}

std::wstring PluginScanFailureNotice(const std::wstring& path) {
  return L"A plugin has performed an illegal action:\n\n" + path +
         L"\n\nThe plugin has been added to the quarantine list and will be ignored in future scans.";
}
