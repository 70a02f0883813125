// The host tree draws no editors and opens no menus (its painter is the
// Windows one).
#include "fxeditors/eq_curve_plot.h"
#include "fxeditors/eq_editor.h"
#include "fxeditors/eq_response_view.h"
#include "fxeditors/eq_type_selector.h"
#include "fxeditors/generic_effect_editor.h"
#include "fxeditors/knob_control.h"
#include "fxeditors/pitch_editor.h"
#include "fxeditors/reverb_editor.h"

// Empty bodies give the linker the drawing and menu methods the editor classes declare, so code
// that calls them builds and runs here with no visible effect. They can't be linked together with
// the real bodies, as each method may be defined only once.
void EqCurvePlot::Draw(Painter&, const Rect&, ColorValue, bool) const {}
void EqCurvePlot::DrawGrid(Painter&, const Rect&, bool) const {}
void EqCurvePlot::DrawLabels(Painter&, const Rect&) const {}
void EqResponseView::Paint(Painter&, const Rect&) {}
void EqResponseView::PaintHandles(Painter&, const Rect&) const {}
// Returns without applying a command, so the band keeps its type.
void EqResponseView::RunTypeMenu(std::int32_t, Point) {}
void EqEditor::Paint(Painter&, const Rect&) {}
void KnobControl::Paint(Painter&, const Rect&) {}
void EqTypeSelector::ShowMenu() {}
void GenericEffectEditor::Paint(Painter&, const Rect&) {}
void GenericParameterRow::Paint(Painter&, const Rect&) {}
void PitchEditor::Paint(Painter&, const Rect&) {}
void PitchStrip::Paint(Painter&, const Rect&) {}
void ReverbEditor::Paint(Painter&, const Rect&) {}
void ReverbRoomDisplay::Paint(Painter&, const Rect&) {}
