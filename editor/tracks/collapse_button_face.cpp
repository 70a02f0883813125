/*
 * Picks the arrow bitmap of a collapse button from the track's derived state.
 */
#include "editor/tracks/collapse_button_face.h"

#include "gui/controls/button_control.h"
#include "gui/skin/skin_bitmaps.h"
#include "model/tracks/track.h"

void ShowCollapseButtonFace(ButtonControl& button, const Track& track) {
  SkinBitmaps& skin = ProgramSkin();
  const TrackDerived& d = track.Derived();
  Bitmap* image = d.childrenCollapsed || d.childrenHidden ? &skin.leftArrow : &skin.dropArrow[0];
  // The image pointer doubles as the record of the last face, so an unchanged state costs no
  // repaint.
  if (button.image == image) return;
  button.image = button.highlightImage = image;
  button.ClearImages();
  button.InvalidateAll();
}
