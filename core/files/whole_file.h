#pragma once
// Reading a whole text file at once, as the setup-file layer and the guide do.

#include <cstdint>
#include <optional>
#include <string>

// The bytes of the file after its UTF-8 byte-order mark, if it has one;
// nothing when it cannot be read or holds more than maxSize bytes.
std::optional<std::string> ReadWholeTextFile(const std::wstring& path, std::uint64_t maxSize);
