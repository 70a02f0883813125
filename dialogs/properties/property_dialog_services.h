#pragma once
// What the object property dialogs need of the program beyond the model:
// the program fills these at start-up (the image, preset, sound and plug-in
// file pickers, the questions, the error message, what a new arrangement
// is filled with and the MIDI ports); without them the dialogs choose no
// file, open no network path, make no tracks and list no MIDI port, and
// their tests put their own answers here.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "devices/midi/midi_driver.h"
#include "dialogs/properties/arrangement_properties_dialog.h"

class WindowBase;

struct PropertyDialogServices {
  // The Load Image picker over the owner, starting at the path; empty when
  // the user chose nothing.
  std::function<std::optional<std::wstring>(WindowBase* owner, const std::wstring& startPath)> chooseImage;
  // Whether a path that reaches another machine or a device may be opened;
  // false without an answer.
  std::function<bool(WindowBase* owner, const std::wstring& path)> allowForeignPath;
  // The preset file picker for a preset kind, to load or save, proposing
  // the file name; empty when the user chose nothing.
  std::function<std::optional<std::wstring>(WindowBase* owner, bool save, const std::wstring& fileName,
                                            std::int32_t kind)>
      choosePresetFile;
  // The sound file picker with its title, starting at the path.
  std::function<std::optional<std::wstring>(WindowBase* owner, const std::wstring& title,
                                            const std::wstring& startPath)>
      chooseSoundFile;
  // A warning with Yes and No; true for Yes, false without an answer.
  std::function<bool(WindowBase* owner, const std::wstring& caption, const std::wstring& text)> confirm;
  // Tells the user what could not be done.
  std::function<void(WindowBase* owner, const std::wstring& text)> showError;
  ArrangementTrackMaker makeArrangementTracks;
  // The Link Plugin picker with its title, starting at the path.
  std::function<std::optional<std::wstring>(WindowBase* owner, const std::wstring& title,
                                            const std::wstring& startPath)>
      choosePluginFile;
  // The MIDI ports the user set up for a direction, in their order.
  std::function<std::vector<std::wstring>(MidiDirection direction)> configuredMidiPorts;
  // The system's MIDI devices; without a driver no port is present.
  MidiDriver* midiDriver = nullptr;
};

PropertyDialogServices& ThePropertyDialogServices() noexcept;
