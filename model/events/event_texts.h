#pragma once
// Texts that describe event values: tempo and signature, scales, notes.

#include <cstddef>
#include <cstdint>
#include <string>

struct TempoEvent;

// printf-style wide formatting into a fixed buffer (wide strings as %ls);
// the number of characters written, or -1 when the text does not fit or
// the format fails.
int FormatToBuffer(wchar_t* buffer, std::size_t capacity, const wchar_t* format, ...);

// "4/4, 120 bpm, C Major" and the like; "<Empty>" for nothing set.
int FormatTempoText(const TempoEvent& event, wchar_t* buffer, std::size_t capacity);

// Scale index 0..21, root 0..23 (0..11 spelt with flats, 12..23 with sharps).
std::wstring ScaleName(int scale, int root);
std::wstring ScaleShortName(int scale, int root);

// Note 0..127 as C-2 .. G8; buffer holds at least 5 characters.
void NoteNameText(int note, wchar_t* buffer);
int ParseNoteName(const wchar_t* text);
