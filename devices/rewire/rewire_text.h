#pragma once
// Text fields of the ReWire records: UTF-8, ended by a zero or by the end of
// the field.

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "core/text/utf8.h"

inline std::string_view ReWireFieldView(const char* field, std::size_t capacity) noexcept {
  const void* end = std::memchr(field, 0, capacity);
  return std::string_view(field, end != nullptr ? std::size_t(static_cast<const char*>(end) - field) : capacity);
}

inline std::wstring ReWireFieldText(const char* field, std::size_t capacity) {
  return FromUtf8(ReWireFieldView(field, capacity));
}
