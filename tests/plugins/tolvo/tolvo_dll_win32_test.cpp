/*
 * Drives the built library through the test host: it opens the module, creates the plug-in, reads
 * its effect record, then starts it and renders audio. The latency is read before and after the
 * start because it follows the sample rate.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/plugins/host/lib/hosted_plugin.h"
#include "tests/plugins/host/lib/plugin_module.h"
#include "tests/plugins/host/lib/render.h"

// Loads "Morbrix Tolvo.dll" into the test host and checks what a host sees.
TEST(TolvoDll, LoadsWithItsIdentityAndLatency) {
  std::string error;
  // Declared before the plug-in, so it is released after it; the plug-in's code lives in this
  // module.
  const auto module = PluginModule::Open(TOLVO_DLL_PATH, error);
  ASSERT_NE(module, nullptr) << error;
  const auto plugin = HostedPlugin::Create(module->Entry(), HostAnswers{}, &error);
  ASSERT_NE(plugin, nullptr) << error;
  const AEffect* effect = plugin->Effect();
  EXPECT_EQ(effect->uniqueID, 0x744f6c01);
  EXPECT_EQ(effect->version, 1000);
  EXPECT_EQ(effect->numParams, 2);
  // The editor flag is in the mask but not in the expected value, so the plug-in must not claim an
  // editor.
  EXPECT_EQ(effect->flags & (effFlagsCanReplacing | effFlagsCanDoubleReplacing | effFlagsHasEditor),
            effFlagsCanReplacing | effFlagsCanDoubleReplacing);
  EXPECT_EQ(plugin->Text(effGetProductString), "Morbrix Tolvo");
  EXPECT_EQ(effect->initialDelay, 2342);

  plugin->Start(48000, 512, false);
  EXPECT_EQ(effect->initialDelay, 2547);
  // The latency went from 2342 to 2547, and the host is told once.
  EXPECT_EQ(plugin->IoChangedCalls(), 1);
  plugin->SetParameter(1, 0.0f);  // dry only: the input delayed by the latency
  AudioClip input;
  input.channels.assign(1, std::vector<double>(512 * 8));
  // 7919 shares no factor with 1000, so the values repeat only after 1000 samples and a delay off
  // by a few samples shows.
  for (size_t i = 0; i < input.Frames(); ++i) input.channels[0][i] = static_cast<float>((i * 7919 % 1000) / 1000.0 - 0.5);
  const AudioClip out = RenderClip(*plugin, input, {512, false, true});  // varied blocks, some longer than 512
  // Checking starts 480 samples (10 ms) after the latency has passed. The single input channel is
  // compared with the second output.
  for (size_t i = 2547 + 480; i < out.Frames(); ++i) ASSERT_EQ(out.channels[1][i], input.channels[0][i - 2547]) << i;
  plugin->Close();
}
