#include "regions/embedded/embedded_editor_region.h"
#include "editor/view/timeline_services.h"

// The host tree paints nothing; the animation still learns of the pass.
void EmbeddedEditorRegion::Paint(Painter&, const Rect&) { animation_.Painted(NowMs()); }
