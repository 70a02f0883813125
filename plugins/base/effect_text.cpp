/*
 * Copies text into fixed-size buffers, cutting it to fit.
 */
#include "plugins/base/effect_text.h"

void CopyText(char* target, const char* source, std::size_t capacity) {
  if (target == nullptr || capacity == 0) return;
  std::size_t n = 0;
  if (source != nullptr) {
    // The + 1 keeps room for the terminator: capacity 4 cuts "Stereo" to "Ste".
    while (n + 1 < capacity && source[n] != '\0') {
      target[n] = source[n];
      ++n;
    }
  }
  target[n] = '\0';
}
