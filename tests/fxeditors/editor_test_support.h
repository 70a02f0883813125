#pragma once
// A fake equaliser (or other plug-in) and a test editor around it for the
// editors' tests.

#include <string>
#include <vector>

#include "devices/hosting/dialogs/effect_editor.h"
#include "fxeditors/effect_editor_services.h"
#include "model/devices/own_effect_parameters.h"
#include "model/tracks/track.h"
#include "tests/app/plugins/fake_plugin_device.h"
#include "tests/support/model_fixtures.h"

namespace tarvik_test {

// An editor that only links the instance (the knob's owner in tests).
class TestEffectEditor : public EffectEditor {
 public:
  TestEffectEditor(HostedDevice* instance, Track* track)
      : EffectEditor(instance, track, EffectEditorMode::PluginWindow) {}
  void Layout(PixelSize available, bool, PixelSize) override { SetSize(available.width, available.height); }
};

// The fake device as the program's own equaliser at its defaults.
inline void MakeEqualizer(FakePluginDevice& device) {
  device.uniqueId = kOwnEqualizerId;
  device.version = 1000;
  device.Names(HostedDevice::kOwnVendor, L"Fenwa", L"C:\\Plugins\\Fenwa.dll");
  device.parameters.assign(kEqParameterCount, L"p");
  device.values.clear();
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(kEqParameterCount); ++i)
    device.values.push_back(GetParameterDefault(kOwnEqualizerId, i));
}

// A model test with a track and the editors' services at their defaults.
class EditorTest : public ModelTest {
 protected:
  EditorTest() : track(new Track(token)) { TheEffectEditorServices() = {}; }
  ~EditorTest() override {
    TheEffectEditorServices() = {};
    delete track;
  }
  Track* track;
};

}  // namespace tarvik_test
