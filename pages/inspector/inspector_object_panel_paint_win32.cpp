// An object panel's header ("Device:" and the assigned object, faded when
// inherited, fading in after the object's activity) and its body.
#include "gui/painter/painter.h"
#include "model/objects/database_object.h"
#include "pages/inspector/inspector_object_panel.h"
#include "pages/inspector/inspector_section_header.h"
#include "pages/inspector/track_inspector.h"

void InspectorObjectPanel::PaintOverButton(Painter& painter, DropDownButton& button, const Rect& clip) {
  const TrackInspector* inspector = Inspector();
  SectionHeaderText header;
  header.label = Label();
  std::wstring name;
  if (inspector != nullptr) {
    header.font = inspector->TextFont();
    // The gap scales with the button: a size of 18 gives 5 pixels, 36 gives 10.
    header.gap = inspector->ButtonSize() * 5 / 18;
    header.column = inspector->LabelColumnWidth();
  }
  {
    // Model objects are read under the shared lock, which ends with this block; the name is kept
    // in a local string so that it can be drawn afterwards. Without a track or an assigned object
    // it stays empty and the header shows its label alone.
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    if (GetTrack() != nullptr && Assigned() != nullptr) {
      name = DisplayNameOf(hold, Assigned());
      header.icon = Assigned()->GetIcon(1);
      header.iconAlpha = IsInherited() ? 64 : 255;
    }
    header.nameFade = IsInherited() ? 192 : 0;
    header.nameFadeIn = NameFadeIn();
  }
  // The header holds a view, so the local string must outlive the PaintSectionHeader call.
  header.name = name;
  PaintSectionHeader(painter, button.Face(), clip, header);
}

void InspectorObjectPanel::Paint(Painter& painter, const Rect& clip) {
  PaintSectionBody(painter, RectRef().width, RectRef().height, clip, *this, list_);
}
