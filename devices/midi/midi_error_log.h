#pragma once
// Failed multimedia MIDI calls are not raised: their text (printf rules,
// at most 255 units) replaces the MIDI interface error of the audio status
// report, when the audio manager exists.

void LogMidiError(const wchar_t* format, ...);
