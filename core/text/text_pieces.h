#pragma once
// Small text helpers shared by the setup-file writers and the dialogs.

#include <string>
#include <string_view>

// Appends a closing double quote and hands the text back; writers of quoted
// setup values build the opening quote and the value first.
std::wstring AppendDoubleQuote(std::wstring text);

// The third line of text: what follows the second line feed, up to the next
// line feed or the end. Empty when there are fewer than two line feeds.
std::wstring GetThirdLine(std::wstring_view text);
