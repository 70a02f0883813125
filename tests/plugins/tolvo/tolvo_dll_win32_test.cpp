#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/vst2/vst2.h"
#include "tests/plugins/tolvo/pitch_host.h"

// Loads "Morbrix Tolvo.dll" as a host would and checks what a host sees.
namespace {

std::wstring DllPath() {
  std::string path = TOLVO_DLL_PATH;
  for (char& c : path)
    if (c == '/') c = '\\';
  if (!path.empty() && path[0] == '\\') path = "Z:" + path;  // the build tree as Wine sees it
  return std::wstring(path.begin(), path.end());
}

class TolvoDllTest : public testing::Test {
 protected:
  void SetUp() override {
    PitchHost::Current() = &host;
    module = LoadLibraryW(DllPath().c_str());
    ASSERT_NE(module, nullptr) << "cannot load " << TOLVO_DLL_PATH;
    main = reinterpret_cast<VstPluginMainProc>(reinterpret_cast<void*>(GetProcAddress(module, "VSTPluginMain")));
    ASSERT_NE(main, nullptr);
  }
  void TearDown() override {
    if (module != nullptr) FreeLibrary(module);
    PitchHost::Current() = nullptr;
  }

  PitchHost host;
  HMODULE module = nullptr;
  VstPluginMainProc main = nullptr;
};

}  // namespace

TEST_F(TolvoDllTest, ExportsTheEntryUnderBothNames) {
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(module, "main")), reinterpret_cast<void*>(main));
}

TEST_F(TolvoDllTest, AnswersWithItsIdentityAndLatency) {
  host.acceptsIoChanges = true;
  AEffect* effect = main(&PitchHost::Callback);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->magic, kEffectMagic);
  EXPECT_EQ(effect->uniqueID, 0x744f6c01);
  EXPECT_EQ(effect->version, 1000);
  EXPECT_EQ(effect->numParams, 2);
  EXPECT_EQ(effect->flags & (effFlagsCanReplacing | effFlagsCanDoubleReplacing | effFlagsHasEditor),
            effFlagsCanReplacing | effFlagsCanDoubleReplacing);
  char text[64] = {};
  effect->dispatcher(effect, effGetProductString, 0, 0, text, 0.0f);
  EXPECT_STREQ(text, "Morbrix Tolvo");
  EXPECT_EQ(effect->initialDelay, 2342);

  OpenAndResume(effect, 48000, 512);
  EXPECT_EQ(effect->initialDelay, 2547);
  EXPECT_EQ(host.ioChangedCalls, 1);
  effect->setParameter(effect, 1, 0.0f);  // dry only: the input delayed by the latency
  std::vector<float> input(512 * 8);
  for (size_t i = 0; i < input.size(); ++i) input[i] = static_cast<float>((i * 7919 % 1000) / 1000.0 - 0.5);
  const std::vector<float> out = ProcessThroughRecord(effect, input, 512);
  for (size_t i = 2547 + 480; i < out.size(); ++i) ASSERT_EQ(out[i], input[i - 2547]) << i;
  effect->dispatcher(effect, effMainsChanged, 0, 0, nullptr, 0.0f);
  effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
}

TEST_F(TolvoDllTest, RefusesAHostWithoutVersion) {
  EXPECT_EQ(main([](AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float) -> VstIntPtr { return 0; }), nullptr);
}
