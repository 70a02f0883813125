#include "app/setup/default_setup_text.h"

namespace {
// Generated from resources/setup/ by make_default_setup.py.
constexpr char kText[] =
#include "default_setup_text.inc"
    ;
}  // namespace

std::string_view DefaultSetupText() { return std::string_view(kText, sizeof kText - 1); }
