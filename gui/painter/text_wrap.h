#pragma once
// Breaking a text into lines of a width. Only the space (U+0020) breaks
// lines: a line that does not end the text is cut after its last space (the
// space left out), or, without one, where the characters stop fitting.
// Spaces after a break are skipped; at least one character goes on every
// line.

#include <cstddef>
#include <cstdint>
#include <functional>

struct TextFit {
  bool ok = false;
  std::size_t fitting = 0;    // characters of the rest that fit the width
  std::int32_t width = 0;     // extent of the whole rest
  std::int32_t height = 0;
};

// How much of text[start, start + count) fits in width.
using TextFitter = std::function<TextFit(std::size_t start, std::size_t count, std::int32_t width)>;
// One line: text[start, start + count), its top at y offset top from the
// first line; restFit is the fit of the rest that produced it.
using TextLineSink = std::function<void(std::size_t start, std::size_t count, std::int32_t top, const TextFit& restFit,
                                        bool lastLine)>;

void BreakTextLines(const wchar_t* text, std::size_t length, std::int32_t width, const TextFitter& fit,
                    const TextLineSink& line);
