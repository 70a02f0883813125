#pragma once
// A track chain for the rack selector popups' tests: an output, an effect
// hosting a source that plays a synth with two parameters, and a second
// top-level track; Choose runs a popup with the fixture's hold released
// and DeviceList lists the device selector's items.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/views/object_selector_menu.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "tests/gui/windows/recording_menu_sink.h"
#include "tests/support/arrangement_fixtures.h"

namespace tarvik_test {

class RackSelectorsTest : public ArrangementTest {
 protected:
  static constexpr int kFirst = ObjectSelectorMenu::kRackFirstId;

  RackSelectorsTest() {
    output = Map(L"Out");
    output->SetAudioOutputChannels(token, channel_layout::kStereo, 0);
    reverb = Map(L"Reverb");
    reverb->SetPluginFile(token, L"verb.dll", 1, 0);
    reverb->SetAudioInputChannels(token, channel_layout::kStereo, 0);
    reverb->SetAudioOutputChannels(token, channel_layout::kStereo, 0);
    synth = MakeObject<DeviceMap>();
    synth->SetName(token, L"Synth");
    synth->EnableMidiOutput(token);
    auto* definition = MakeObject<DeviceDefinition>();
    synth->SetDeviceDefinition(token, definition);
    cutoff = MakeObject<Parameter>(definition);
    cutoff->SetName(token, L"Cutoff");
    drive = MakeObject<Parameter>(definition);
    drive->SetName(token, L"Drive");
    // top -> effect -> source, and a second top-level track (so there is no
    // master chain).
    top = Add(0);
    top->SetDeviceMap(token, output);
    effect = Add(1);
    effect->SetDeviceMap(token, reverb);
    source = Add(2);
    source->SetDeviceMap(token, synth);
    Add(0);
    arrangement->RebuildTrackStructure(token);
    context.track = source;
    context.trackMenuCommand = [this](int id) { trackMenuCommands.push_back(id); };
  }
  DeviceMap* Map(const wchar_t* name) {
    auto* map = MakeObject<DeviceMap>();
    map->SetName(token, name);
    map->EnableAudio(token);
    return map;
  }
  // Runs the popup with the fixture's hold released; the menu "chooses"
  // the item with the given text (or an id when it is a number).
  int Choose(RackSelector selector, Track* track, const std::wstring& choice, bool replace = false) {
    context.track = track;
    RecordingMenuSink sink;
    MenuBuilder menu(sink);
    token.Release();
    const int chosen = ObjectSelectorMenu::RunRackSelector(selector, menu, context, replace, [&] {
      menuRanUnlocked = ProjectLock::Global().Inspect().idle;
      for (const std::wstring& line : sink.log) {
        const std::size_t space = line.find(L' ');
        if (space != std::wstring::npos && line.substr(space + 1) == choice)
          return std::stoi(line.substr(line.find(L':') + 1));
      }
      return std::stoi(choice);
    });
    token.AcquireExclusive();
    return chosen;
  }
  std::vector<std::wstring> DeviceList(Track& track) {
    RecordingMenuSink sink;
    std::vector<std::int32_t> ids;
    {
      MenuBuilder menu(sink);
      ObjectSelectorMenu::AddRackDeviceItems(menu, kFirst, token, track, ids);
    }
    return sink.log;
  }

  DeviceMap *output, *reverb, *synth;
  Parameter *cutoff, *drive;
  Track *top, *effect, *source;
  RackSelectorContext context;
  std::vector<int> trackMenuCommands;
  bool menuRanUnlocked = false;
};

}  // namespace tarvik_test
