#pragma once
// The MME output of the private PulseAudio server's null sink (run by the
// scripts that start one), as the setup file names it.

#include <windows.h>
#include <mmsystem.h>

#include <string>

namespace tarvik_test {

inline std::wstring NullSinkOutput() {
  for (UINT device = 0; device < waveOutGetNumDevs(); ++device) {
    WAVEOUTCAPSW caps{};
    if (waveOutGetDevCapsW(device, &caps, sizeof caps) == MMSYSERR_NOERROR &&
        std::wstring(caps.szPname).find(L"Null Output") != std::wstring::npos)
      return std::wstring(caps.szPname) + L" [Output]";
  }
  return {};
}

}  // namespace tarvik_test
