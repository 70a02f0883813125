// Stands in for the system's Avrt.dll with the two entry points the program
// resolves; they do nothing.
#include <cstdint>

extern "C" __declspec(dllexport) void* AvSetMmThreadCharacteristicsW(const wchar_t*, std::uint32_t*) {
  return nullptr;
}
extern "C" __declspec(dllexport) int AvRevertMmThreadCharacteristics(void*) { return 0; }
