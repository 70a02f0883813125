/*
 * The frame paints nothing of its own on POSIX hosts.
 */
#include "pages/frame/project_window_frame.h"

void ProjectWindowFrame::Paint(Painter&, const Rect&) {}
