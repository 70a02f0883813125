#pragma once
// The Import Hardware Definition dialog (windows tree): before hardware
// definition files are imported, the user picks which enabled MIDI input
// and output the imported mappings use and at which enabled audio input
// and output channel their audio starts. OK gives the choice that the
// import fits the mappings with.

#include "app/filework/merge_device_setup.h"
#include "dialogs/app/hardware_import_rows.h"
#include "gui/controls/list_box_control.h"
#include "gui/windows/modal_dialog.h"

class ImportHardwareDefinitionDialog : public ModalDialog {
 public:
  static constexpr int kResourceId = 1055;
  static constexpr int kMidiInputId = 2362;
  static constexpr int kMidiOutputId = 2363;
  static constexpr int kAudioInputId = 2360;
  static constexpr int kAudioOutputId = 2361;

  // The settings are the application's; the manager (may be null) names
  // the channels of the interfaces still present.
  ImportHardwareDefinitionDialog(const InterfaceSettings& settings, AudioManager* audio);

  bool OnInitDialog() override;
  bool CanAccept() override;
  void OnEndDialog(int result) override;

  // After OK.
  const DeviceSetupChoice& Choice() const { return choice_; }

 private:
  const InterfaceSettings& settings_;
  AudioManager* audio_;
  DeviceSetupChoice choice_;
  ListBoxControl midiInput_;
  ListBoxControl midiOutput_;
  ListBoxControl audioInput_;
  ListBoxControl audioOutput_;
};
