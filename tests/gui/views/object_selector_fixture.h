#pragma once
// Mappings and two tracks for the selector menus' tests: a MIDI input, an
// audio input in a folder and an audio output; Inputs lists a track's input
// items from id 500 into ids.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/views/object_selector_menu.h"
#include "model/devices/device_map.h"
#include "model/objects/folder.h"
#include "tests/gui/windows/recording_menu_sink.h"
#include "tests/support/arrangement_fixtures.h"

namespace tarvik_test {

class ObjectSelectorItemsTest : public ArrangementTest {
 protected:
  ObjectSelectorItemsTest() {
    midiIn = MakeObject<DeviceMap>();
    midiIn->SetName(token, L"Keys & Pads");
    midiIn->EnableMidiInput(token);
    auto* folder = MakeObject<Folder>();
    folder->SetName(token, L"Mics");
    audioIn = MakeObject<DeviceMap>(folder);
    audioIn->SetName(token, L"Mic");
    audioIn->EnableAudio(token);
    audioIn->SetAudioInputChannels(token, channel_layout::kStereo, 0);
    output = MakeObject<DeviceMap>();
    output->SetName(token, L"Out");
    output->EnableAudio(token);
    output->SetAudioOutputChannels(token, channel_layout::kStereo, 0);
    track = Add(0);
    other = Add(0);
  }
  DeviceMap* synthMap() {
    auto* synth = MakeObject<DeviceMap>();
    synth->EnableMidiOutput(token);
    return synth;
  }
  std::vector<std::wstring> Inputs(Track* t) {
    RecordingMenuSink sink;
    {
      MenuBuilder menu(sink);
      ObjectSelectorMenu::AddInputItems(menu, 500, token, *t, ids);
    }
    return sink.log;
  }

  DeviceMap *midiIn, *audioIn, *output;
  Track *track, *other;
  std::vector<std::int32_t> ids;
};

}  // namespace tarvik_test
