#pragma once
// What the locate, range and cut commands use of an editor view: the
// object it edits (the played object or a sound nested in it), its time
// conversions, its snap grid and its visible range.

#include <cstdint>

class Sequence;

class TransportView {
 public:
  virtual ~TransportView() = default;
  virtual Sequence* EditedObject() = 0;
  // The edited object's time of a view time, and back.
  virtual std::int64_t FromViewTime(std::int64_t time) = 0;
  virtual std::int64_t ToViewTime(std::int64_t time) = 0;
  virtual int SnapGrid() = 0;
  virtual std::int64_t VisibleStart() = 0;
  virtual std::int64_t VisibleLength() = 0;
  virtual void SetTimeRange(std::int64_t start, std::int64_t length) = 0;
};

// The object a command works on: the view's edited object, else the
// object itself.
inline Sequence* EditedObjectOf(Sequence* object, TransportView* view) {
  Sequence* edited = view != nullptr ? view->EditedObject() : nullptr;
  return edited != nullptr ? edited : object;
}
