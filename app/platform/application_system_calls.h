#pragma once
// What the application base needs of the window system besides the cursor:
// the quit message and the queue that carries the wake messages.

#include <memory>

#include "app/platform/wake_heartbeat.h"

// Posts the quit message with this exit code to the calling thread.
void PostQuitToThisThread(int exitCode);
// The queue of wake messages (WM_APP) of the calling thread, which is the
// GUI thread; outside Windows a queue that posts nothing.
std::unique_ptr<WakeMessageQueue> MakeThreadWakeMessageQueue();
