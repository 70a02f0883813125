/*
 * Follow disconnects before it connects, so repeated calls leave one connection; showing also
 * reloads at once, which catches changes made while the button was hidden.
 */
#include "regions/toolbar/appearance_follower.h"

#include "editor/view/editor_view_services.h"
#include "gui/controls/button_control.h"

void AppearanceFollower::Follow(bool shown) {
  callback_.DisconnectFromAll();
  if (!shown) return;
  if (Signal* appearance = GetEditorViewServices().appearanceChanged) callback_.ConnectTo(*appearance);
  Reload(this);
}

void AppearanceFollower::Reload(void* self) {
  ButtonControl& button = static_cast<AppearanceFollower*>(self)->button_;
  button.ClearImages();
  button.ReleaseFaceImages();
  button.InvalidateAll();
}
