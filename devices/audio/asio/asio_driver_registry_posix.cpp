#include "devices/audio/asio/asio_driver_registry.h"

// Outside Windows no ASIO drivers are installed.
AsioDriverRegistry& SystemAsioDriverRegistry() { return NoAsioDriverRegistry(); }
