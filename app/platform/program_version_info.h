#pragma once
// The version information of the program file, read from its version
// resource. Without one the numbers stay 0 and the version text says so.

#include <cstdint>
#include <string>

struct ProgramVersionInfo {
  // Reads the running program's version resource.
  ProgramVersionInfo();

  // The fixed product version: the high and low words of its most
  // significant half and the high word of its least significant half.
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  std::uint32_t build = 0;
  // A text that is missing or empty in the resource leaves the field as is.
  std::wstring productVersion = L"<Unknown version>";
  std::wstring legalCopyright;
  std::wstring companyName;
  std::wstring productName;
};

// Fills the fields from the running program's version resource (nothing
// outside Windows).
void ReadProgramVersion(ProgramVersionInfo& info);
