#pragma once
// The sound-file formats of the program (WAVE and RF64, AIFF and AIFC),
// installed into the object model's seam; names ending in ".aif" or ".aiff"
// are AIFF, all others WAVE.

#include "model/sounds/sound_file_formats.h"

const SoundFileFormats& StandardSoundFormats() noexcept;
// Makes Sound::LoadFile and Sound::SaveFile use them.
void InstallStandardSoundFormats() noexcept;
