/*
 * Loads the built plug-in library, has a test host create the effect from the library's entry,
 * compares the identity and texts it reports with fixed values, and then checks that an impulse
 * still rings after several blocks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/plugins/host/lib/hosted_plugin.h"
#include "tests/plugins/host/lib/plugin_module.h"

namespace {

TEST(PluginDll, LoadsWithItsIdentityAndProcesses) {
  std::string error;
  const auto module = PluginModule::Open(AMBREL_DLL_PATH, error);
  ASSERT_NE(module, nullptr) << error;
  const auto plugin = HostedPlugin::Create(module->Entry(), HostAnswers{}, &error);
  ASSERT_NE(plugin, nullptr) << error;

  const AEffect* effect = plugin->Effect();
  EXPECT_EQ(effect->uniqueID, 0x614d6201);
  EXPECT_EQ(effect->version, 1000);
  EXPECT_EQ(effect->numPrograms, 32);
  EXPECT_EQ(effect->numParams, 35);
  EXPECT_EQ(effect->numInputs, 2);
  EXPECT_EQ(effect->numOutputs, 2);
  // Masking with both flags and comparing with both makes the check fail if either one is missing.
  EXPECT_EQ(effect->flags & (effFlagsCanReplacing | effFlagsCanDoubleReplacing),
            effFlagsCanReplacing | effFlagsCanDoubleReplacing);
  EXPECT_EQ(effect->flags & effFlagsHasEditor, 0);
  EXPECT_EQ(plugin->Text(effGetEffectName), "Ambrel");
  EXPECT_EQ(plugin->Text(effGetProductString), "Morbrix Ambrel");
  EXPECT_EQ(plugin->Text(effGetVendorString), "Morbrix");
  EXPECT_EQ(plugin->Text(effGetProgramNameIndexed, 31), "St Paul's Cathedral");
  EXPECT_EQ(plugin->Text(effGetParamDisplay, 1), "1:1.36");
  EXPECT_EQ(plugin->Dispatch(effGetVendorVersion), 1000);

  plugin->Start(48000.0f, 512, false);
  std::vector<float> in(512, 0.0f), left(512), right(512);
  // Only the first block carries the impulse, because the loop clears it afterwards. Each block
  // overwrites the outputs, so the check below sees samples 3584 to 4095, about 75 ms after the
  // impulse at 48 kHz.
  in[0] = 1.0f;
  float* inputs[2] = {in.data(), in.data()};
  float* outputs[2] = {left.data(), right.data()};
  for (int block = 0; block < 8; ++block) {
    plugin->Process(inputs, outputs, 512);
    in[0] = 0.0f;
  }
  bool sound = false;
  for (float x : left) sound = sound || x != 0.0f;
  EXPECT_TRUE(sound);
  plugin->Close();
}

}  // namespace
