#include "model/tracks/pan_text.h"

#include <cwchar>

std::wstring FormatPan(int pan) {
  if (pan == 0) return L"C";
  if (pan <= -100) return L"L";
  if (pan >= 100) return L"R";
  wchar_t text[8];
  std::swprintf(text, 8, L"%lc%02d", pan < 0 ? L'L' : L'R', pan < 0 ? -pan : pan);
  return text;
}

int ParsePan(const std::wstring& text) {
  int value = 0;
  int sign = 1;
  bool inRun = false;
  for (wchar_t c : text) {
    if (c >= L'0' && c <= L'9') {
      if (!inRun) value = 0;
      inRun = true;
      if (value < 1000) value = value * 10 + (c - L'0');
      continue;
    }
    inRun = false;
    if (c == L'+' || c == L'R' || c == L'r') {
      sign = 1;
      if (value == 0) value = 100;
    } else if (c == L'-' || c == L'L' || c == L'l') {
      sign = -1;
      if (value == 0) value = 100;
    }
  }
  if (value > 100) value = 100;
  return value <= 0 ? 0 : value * sign;
}
