/*
 * Checks the built plug-in DLL as a host meets it: first the byte layout of its effect record,
 * then audio in float and double and the vendor requests for the response curve. The fixture loads
 * the module and creates a plug-in from its entry point anew for each test, and a failure in
 * either step ends the test with the reason.
 */
#include "plugins/vst2/eq_response_curve.h"
#include "tests/plugins/host/lib/hosted_plugin.h"
#include "tests/plugins/host/lib/plugin_module.h"
#include "tests/plugins/host/lib/render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

class FenwaDll : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    module_ = PluginModule::Open(FENWA_DLL_PATH, error);
    ASSERT_TRUE(module_) << error;
    plugin_ = HostedPlugin::Create(module_->Entry(), HostAnswers{}, &error);
    ASSERT_TRUE(plugin_) << error;
  }
  // The effect's code lives in the DLL, so it is closed here while module_ still keeps the DLL
  // loaded.
  void TearDown() override { plugin_.reset(); }

  std::unique_ptr<PluginModule> module_;
  std::unique_ptr<HostedPlugin> plugin_;
};

TEST_F(FenwaDll, RecordReadThroughRawOffsetsEqualsTheDeclaredFields) {
  const AEffect* e = plugin_->Effect();
  const auto* raw = reinterpret_cast<const unsigned char*>(e);
  auto at = [&](std::size_t offset) {
    VstInt32 v;
    std::memcpy(&v, raw + offset, 4);
    return v;
  };
  // The magic is a 32-bit number stored low byte first, so its letters appear reversed in memory.
  EXPECT_EQ(std::memcmp(raw, "PtsV", 4), 0);
  EXPECT_EQ(at(40), 1);   // numPrograms
  EXPECT_EQ(at(44), 30);  // numParams
  EXPECT_EQ(at(48), 2);
  EXPECT_EQ(at(52), 2);
  EXPECT_EQ(at(56), 0x1010);
  EXPECT_EQ(at(80), 0);
  EXPECT_EQ(at(112), 0x66456e01);
  EXPECT_EQ(at(116), 1000);
  EXPECT_EQ(at(40), e->numPrograms);
  EXPECT_EQ(at(112), e->uniqueID);
  void* dispatcher;
  // The pointer starts at 8, not 4, because 64-bit pointers are aligned to eight bytes.
  std::memcpy(&dispatcher, raw + 8, sizeof dispatcher);
  EXPECT_EQ(dispatcher, reinterpret_cast<void*>(e->dispatcher));
  EXPECT_NE(e->processReplacing, nullptr);
  EXPECT_NE(e->processDoubleReplacing, nullptr);
  EXPECT_EQ(plugin_->Text(effGetEffectName), "Fenwa");
  EXPECT_EQ(plugin_->Text(effGetVendorString), "Morbrix");
  EXPECT_EQ(plugin_->Dispatch(effGetVstVersion), 2400);
}

TEST_F(FenwaDll, ProcessesInBothPrecisionsAndAnswersTheResponseRequests) {
  plugin_->SetParameter(0, 1.0f);
  plugin_->SetParameter(3, 1.0f);  // low shelf +18 dB at 200 Hz
  AudioClip impulse;
  impulse.channels.assign(2, std::vector<double>(4096, 0.0));
  impulse.channels[0][0] = 1.0;
  for (bool precision : {false, true}) {
    SCOPED_TRACE(precision);
    plugin_->Start(44100, 256, precision);
    const AudioClip out = RenderClip(*plugin_, impulse, {256, precision, true});
    double dc = 0;
    // The sum of an impulse response is the gain at 0 Hz, so 18 dB means a sum near 7.94.
    for (double v : out.channels[0]) dc += v;
    EXPECT_NEAR(20 * std::log10(dc), 18.0, 0.05);
    for (double v : out.channels[1]) EXPECT_EQ(v, 0.0);
    plugin_->Stop();
  }
  auto* curve = reinterpret_cast<const EqResponseCurve*>(plugin_->Dispatch(effVendorSpecific, kEqRequestResponseCurve));
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(plugin_->Dispatch(effVendorSpecific, kEqRequestMagnitudeAndPhase), 1);
  EXPECT_EQ(curve->pointCount.load(), 128);
  // The first point lies within the boosted shelf, the last far above it.
  EXPECT_NEAR(curve->magnitude[0], 18.0f, 0.1f);
  EXPECT_NEAR(curve->magnitude[127], 0.0f, 0.1f);
}

}  // namespace
