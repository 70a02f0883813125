/*
 * Holds the process-wide settings for new sounds. The format is a string and needs the mutex,
 * since it cannot be read while another thread assigns it; the numbers are independent atomics,
 * for which relaxed order is enough.
 */
#include "model/sounds/sound_settings.h"

#include <atomic>
#include <mutex>

namespace {

std::mutex formatLock;
std::wstring fileFormat = L"wav";
std::atomic<std::int32_t> newSoundBitDepth{0};
std::atomic<std::int32_t> interfaceBitDepth{0};
std::atomic<bool> bounce64Bit{false};

}  // namespace

// The match is exact, so "AIF" in capitals gives .wav.
std::wstring NewSoundFileExtension() {
  std::lock_guard<std::mutex> hold(formatLock);
  if (fileFormat == L"aif") return L".aif";
  if (fileFormat == L"aiff") return L".aiff";
  return L".wav";
}

// Stored unchecked; an unknown format only shows when the extension is asked for.
void SetNewSoundFileFormat(const std::wstring& format) {
  std::lock_guard<std::mutex> hold(formatLock);
  fileFormat = format;
}

// A set depth of 24 wins over an interface at 16.
std::int32_t NewSoundBits() noexcept {
  const std::int32_t bits = newSoundBitDepth.load(std::memory_order_relaxed);
  if (bits != 0) return bits;
  const std::int32_t device = interfaceBitDepth.load(std::memory_order_relaxed);
  return device != 0 ? device : 16;
}

void SetNewSoundBitDepth(std::int32_t bits) noexcept { newSoundBitDepth.store(bits, std::memory_order_relaxed); }
void SetAudioInterfaceBitDepth(std::int32_t bits) noexcept { interfaceBitDepth.store(bits, std::memory_order_relaxed); }

std::int32_t BounceSoundBits() noexcept { return bounce64Bit.load(std::memory_order_relaxed) ? -64 : -32; }
void SetBounceSound64Bit(bool on) noexcept { bounce64Bit.store(on, std::memory_order_relaxed); }
