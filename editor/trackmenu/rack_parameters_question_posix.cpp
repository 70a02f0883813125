// The host tree asks nothing: the answer is no.
#include "editor/trackmenu/track_menu.h"

bool ConfirmAllRackParameters(int /*count*/) { return false; }
