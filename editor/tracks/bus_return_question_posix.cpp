#include "editor/tracks/bus_return_tracks.h"

// Without a message box nothing is made unasked.
int AskBusReturnQuestion(const std::wstring&, const std::wstring&) { return kBusReturnNo; }
