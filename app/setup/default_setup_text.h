#pragma once
// The built-in default setup file: the setup file of a first start, carried
// by the program as resource RCDATA 600 (generated at build time from the
// tables in resources/setup/).

#include <string_view>

constexpr int kDefaultSetupResource = 600;

// The text's bytes; empty when the program carries none.
std::string_view DefaultSetupText();
