#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "plugins/vst2/vst2.h"

namespace {

using EntryPoint = AEffect* (VSTCALLBACK*)(audioMasterCallback);

VstIntPtr VSTCALLBACK Host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  return opcode == audioMasterVersion ? 2400 : 0;
}

class PluginDll : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryA(AMBREL_DLL_PATH);
    ASSERT_NE(module_, nullptr) << AMBREL_DLL_PATH;
  }
  void TearDown() override {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  EntryPoint Entry(const char* name) const {
    return reinterpret_cast<EntryPoint>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }

  HMODULE module_ = nullptr;
};

TEST_F(PluginDll, LoadsWithItsIdentityAndProcesses) {
  EntryPoint entry = Entry("VSTPluginMain");
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(Entry("main"), nullptr);
  AEffect* effect = entry(&Host);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->magic, kEffectMagic);
  EXPECT_EQ(effect->uniqueID, 0x614d6201);
  EXPECT_EQ(effect->version, 1000);
  EXPECT_EQ(effect->numPrograms, 32);
  EXPECT_EQ(effect->numParams, 35);
  EXPECT_EQ(effect->numInputs, 2);
  EXPECT_EQ(effect->numOutputs, 2);
  EXPECT_EQ(effect->flags & (effFlagsCanReplacing | effFlagsCanDoubleReplacing),
            effFlagsCanReplacing | effFlagsCanDoubleReplacing);

  char text[64] = {};
  effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0.0f);
  effect->dispatcher(effect, effGetProductString, 0, 0, text, 0.0f);
  EXPECT_STREQ(text, "Morbrix Ambrel");
  effect->dispatcher(effect, effGetEffectName, 0, 0, text, 0.0f);
  EXPECT_STREQ(text, "Ambrel");
  effect->dispatcher(effect, effGetProgramNameIndexed, 31, 0, text, 0.0f);
  EXPECT_STREQ(text, "St Paul's Cathedral");
  EXPECT_EQ(effect->dispatcher(effect, effGetVendorVersion, 0, 0, nullptr, 0.0f), 1000);

  effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, 48000.0f);
  effect->dispatcher(effect, effSetBlockSize, 0, 512, nullptr, 0.0f);
  effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);
  std::vector<float> in(512, 0.0f), left(512), right(512);
  in[0] = 1.0f;
  float* inputs[2] = {in.data(), in.data()};
  float* outputs[2] = {left.data(), right.data()};
  for (int block = 0; block < 8; ++block) {
    effect->processReplacing(effect, inputs, outputs, 512);
    in[0] = 0.0f;
  }
  bool sound = false;
  for (float x : left) sound = sound || x != 0.0f;
  EXPECT_TRUE(sound);
  // Closed while active, as some hosts do.
  effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
}

}  // namespace
