/*
 * Formats the text of a failed MIDI call into a fixed stack buffer and stores it in the audio
 * manager's report.
 */
#include "devices/midi/midi_error_log.h"

#include <cstdarg>
#include <cwchar>

#include "devices/audio/audio_manager.h"

void LogMidiError(const wchar_t* format, ...) {
  AudioManager* manager = TheAudioManager();
  if (manager == nullptr) return;
  wchar_t text[AudioStatusReport::kMidiErrorUnits] = {};
  va_list arguments;
  va_start(arguments, format);
  std::vswprintf(text, AudioStatusReport::kMidiErrorUnits, format, arguments);
  va_end(arguments);
  manager->report.SetMidiError(text);
}
