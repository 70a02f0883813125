#include "app/setup/damaged_setup_file.h"

#include <fmt/xchar.h>

#include "app/setup/default_setup_file.h"
#include "app/setup/setup_file_check.h"
#include "core/messages/message_texts.h"

std::optional<std::wstring> ReplaceDamagedSetupFile(const std::wstring& setupPath, ScreenSize screen) {
  if (FindSetupFileDamage(setupPath) == SetupFileDamage::kNone) return std::nullopt;
  const std::wstring backup = KeepDamagedSetupFile(setupPath);
  if (backup.empty()) return fmt::format(kTextDamagedSetupFileNotKept, setupPath);
  WriteDefaultSetupFile(setupPath, screen);
  return fmt::format(kTextDamagedSetupFileKept, setupPath, backup);
}
