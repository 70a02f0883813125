// The host tree shows no menus.
#include "editor/trackmenu/track_menu.h"

void TrackMenu::Show(EditorView& /*view*/, Point /*point*/, ButtonControl* /*button*/, ObjectRef& /*track*/,
                     int /*placement*/) {}
