#pragma once
// Reading markdown as plain text, for the help shown from the guide.

#include <string>
#include <string_view>

// Removes each backslash that escapes a markdown symbol; the symbol stays.
std::wstring RemoveMarkdownEscapes(std::wstring_view text);

// The plain reading of a markdown text: links read as their labels, images
// as their alternative texts, emphasis markers and escapes are removed.
std::wstring StripMarkdown(std::wstring_view text);
