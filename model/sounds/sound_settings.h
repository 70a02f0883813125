#pragma once
// The [Preferences] values that new sounds and their files follow:
// NewSoundFileFormat ("wav", "aif" or "aiff") and NewSoundBitDepth (-64,
// -32, 8, 16, 24, 32, or 0 for the audio interface's depth), and the bit
// depth the audio interface reports (0 while it reports none).

#include <cstdint>
#include <string>

// ".wav", ".aif" or ".aiff" by NewSoundFileFormat; ".wav" for anything else.
std::wstring NewSoundFileExtension();
void SetNewSoundFileFormat(const std::wstring& format);

// The bits a new sound gets: NewSoundBitDepth, or for 0 the interface's
// depth, or 16 when the interface reports none.
std::int32_t NewSoundBits() noexcept;
void SetNewSoundBitDepth(std::int32_t bits) noexcept;
void SetAudioInterfaceBitDepth(std::int32_t bits) noexcept;

// The bits of a sound recorded on a track in bounce mode: 64-bit float
// when the application asks for it, else 32-bit float.
std::int32_t BounceSoundBits() noexcept;
void SetBounceSound64Bit(bool on) noexcept;
