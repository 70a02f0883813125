#include "app/setup/screen_size.h"

ScreenSize PrimaryScreenSize() { return {640, 480}; }
