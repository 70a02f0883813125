#include "core/files/temp_path.h"

#include "core/platform/native_file.h"

std::wstring FreeTempPathFor(const std::wstring& target) {
  for (int number = 1; number <= 999; ++number) {
    std::wstring digits = std::to_wstring(number);
    digits.insert(0, 3 - digits.size(), L'0');
    std::wstring candidate = target + L"Temp" + digits;
    FileAttributes attributes;
    if (FileSystemCalls().attributes(candidate, &attributes) != FileError::None) continue;
    if (!attributes.exists) return candidate;
  }
  return {};
}
