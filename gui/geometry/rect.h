#pragma once
// Points, sizes and rectangles of the toolkit: signed 32-bit pixels, right
// and bottom edges exclusive.

#include <algorithm>
#include <cstdint>

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct PixelSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

struct Rect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;

  std::int32_t Right() const { return x + width; }
  std::int32_t Bottom() const { return y + height; }
  std::int32_t Top() const { return y; }
  Point Origin() const { return {x, y}; }
  bool IsEmpty() const { return width <= 0 || height <= 0; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// a becomes the intersection of a and b (its width or height may end zero or
// negative); true when something is left.
inline bool IntersectRect(Rect& a, const Rect& b) {
  const std::int32_t left = std::max(a.x, b.x);
  const std::int32_t top = std::max(a.y, b.y);
  const std::int32_t right = std::min(a.Right(), b.Right());
  const std::int32_t bottom = std::min(a.Bottom(), b.Bottom());
  a = {left, top, right - left, bottom - top};
  return a.width > 0 && a.height > 0;
}

// out becomes the intersection of a and b (written also when nothing is
// left: a width or height of 0 or less); true when both are at least 1.
inline bool IntersectRectangles(Rect& out, const Rect& a, const Rect& b) {
  out = a;
  return IntersectRect(out, b);
}

// Whether p lies outside the rectangle of that size centred on centre (half
// of each side, rounded down, on either side, both ends inside): the
// system's drag rectangle around a press.
inline bool IsOutsideCentredRect(Point centre, PixelSize size, Point p) {
  const std::int32_t halfWidth = size.width / 2;
  const std::int32_t halfHeight = size.height / 2;
  return p.x < centre.x - halfWidth || p.x > centre.x + halfWidth || p.y < centre.y - halfHeight ||
         p.y > centre.y + halfHeight;
}

inline bool PointsDiffer(const Point& p, const Point& q) { return p.x != q.x || p.y != q.y; }
