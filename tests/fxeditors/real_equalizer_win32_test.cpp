// The equaliser's editor against the real plug-in DLL, and against a DLL
// that claims to be it and answers the curve request with a wild pointer.
#include <gtest/gtest.h>

#include <algorithm>

#include "fxeditors/effect_editor_choice.h"
#include "fxeditors/eq_curve_plot.h"
#include "fxeditors/eq_editor.h"
#include "fxeditors/eq_response_reader.h"
#include "tests/devices/hosting/vst/hosting_fixture.h"
#include "tests/fxeditors/editor_test_support.h"

namespace {

using namespace tarvik_test;

class RealEqualizerTest : public EditorTest {
 protected:
  VstHost host{"Vendor", "Product"};
  FakeEngine engine;
};

// A 600-pixel view over a 128-point curve joins the points: at each grid
// point's first column it shows exactly the plug-in's level there.
TEST_F(RealEqualizerTest, ThePlottedCurveIsThePluginsResponseAtTheGridPoints) {
  auto fenwa = OpenInstance(host, FENWA_DLL);
  ASSERT_NE(fenwa, nullptr);
  fenwa->Configure(&engine, kFloat32, kLayoutStereo, kLayoutStereo);
  const PluginIdentity identity = IdentityOf(*fenwa);
  EXPECT_TRUE(IsTrustedEqualizer(identity)) << ToUtf8(identity.vendor) << "/" << ToUtf8(identity.product);
  fenwa->SetParameter(5, 1.0f);                         // band 2 on
  fenwa->SetParameter(7, EqValueOfFrequency(1000.0f));  // at 1 kHz
  fenwa->SetParameter(8, EqValueOfGain(12.0f));
  fenwa->ApplyPendingChanges();
  auto* editor = new EqEditor(fenwa.get(), *track, EffectEditorMode::PluginWindow);
  editor->Layout({600 + 2 * TheEffectEditorServices().Spacing(), 300}, true, {600, 300});
  ASSERT_EQ(editor->View().RectRef().width, 600);
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    editor->View().Refresh();
  }
  EqResponseSnapshot response;
  ASSERT_TRUE(ReadEqResponse(*fenwa, false, response));
  ASSERT_FALSE(response.magnitudeDirty);
  const EqCurvePlot& plot = editor->View().Plot();
  const std::int32_t n = response.pointCount;
  ASSERT_GE(plot.columns, n - 1);
  for (std::int32_t i = 0; i + 1 < n; ++i) {
    const std::size_t column = std::size_t(std::int64_t(i) * plot.columns / (n - 1));
    EXPECT_EQ(plot.magnitudeRows[column], plot.RowOfLevel(response.magnitude[std::size_t(i)])) << "point " << i;
  }
  const float peak = *std::max_element(response.magnitude.begin(), response.magnitude.begin() + n);
  EXPECT_NEAR(peak, 12.0f, 0.5f);
  EXPECT_EQ(editor->View().Handle(1).y, plot.RowOfLevel(12.0f));
  editor->Destroy();
}

TEST_F(RealEqualizerTest, AnImpostorsWildRecordIsRefusedWithoutACrash) {
  auto impostor = OpenInstance(host, IMPOSTOR_DLL);
  ASSERT_NE(impostor, nullptr);
  // It claims the equaliser's whole identity, so it gets the editor ...
  EXPECT_TRUE(IsTrustedEqualizer(IdentityOf(*impostor)));
  auto* editor = new EqEditor(impostor.get(), *track, EffectEditorMode::Rack);
  editor->Layout({300, 2000}, false, {300, 2000});
  // ... but reading its answer faults inside the guard: the device fails,
  // the editor draws no curve and stops asking.
  EqResponseSnapshot response;
  EXPECT_FALSE(ReadEqResponse(*impostor, false, response));
  EXPECT_TRUE(impostor->IsFailed());
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    editor->View().Refresh();
  }
  EXPECT_EQ(editor->View().Handle(0).x, -1);
  editor->Destroy();
}

}  // namespace
