#include "core/system/system_info.h"

void ReadWindowsVersion(SystemInfo&) {}

void ReadSystemMetrics(SystemInfo&) {}
