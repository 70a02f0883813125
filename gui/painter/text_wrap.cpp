#include "gui/painter/text_wrap.h"

void BreakTextLines(const wchar_t* text, std::size_t length, std::int32_t width, const TextFitter& fit,
                    const TextLineSink& line) {
  std::size_t position = 0;
  std::int32_t top = 0;
  while (position < length) {
    const std::size_t rest = length - position;
    const TextFit f = fit(position, rest, width);
    if (!f.ok) return;
    std::size_t count = f.fitting < 1 ? 1 : (f.fitting > rest ? rest : f.fitting);
    if (count < rest && text[position + count] != L' ') {
      for (std::size_t k = count - 1; k >= 1; --k) {
        if (text[position + k] == L' ') {
          count = k;
          break;
        }
      }
    }
    std::size_t next = position + count;
    while (next < length && text[next] == L' ') ++next;
    const bool lastLine = next >= length;
    line(position, count, top, f, lastLine);
    if (lastLine) return;
    position = next;
    top += f.height;
  }
}
