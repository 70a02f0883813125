#pragma once
// The picture files of tests/gui/images/fixtures, compiled in.

#include <cstdint>
#include <string_view>
#include <vector>

// The bytes of the named fixture file; empty when there is none.
std::vector<std::uint8_t> PictureFixture(std::string_view name);
