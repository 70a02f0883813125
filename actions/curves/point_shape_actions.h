#pragma once
// Actions on the shape of the selected Point events: converting them to
// step, linear or spline points (the handles start afresh), and dropping
// the backward or forward handle of the selected spline points.

#include <cstdint>
#include <vector>

#include "actions/edit_action.h"

struct PointEvent;

class ConvertPointEventTypeAction : public EditAction {
 public:
  ConvertPointEventTypeAction(LockToken& token, Sequence& owner, std::uint8_t shape);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  struct Record {
    PointEvent* point;
    std::uint8_t shape;
    float handleAngle;
    std::uint32_t outHandle;
    std::uint32_t inHandle;
  };
  const std::vector<Record>& Records() const noexcept { return records_; }

 private:
  std::uint8_t shape_;
  std::vector<Record> records_;  // the selected points of another shape
};

// Sets one handle length of the selected spline points to 0; the angle stays.
class ResetSplineTangentAction : public EditAction {
 public:
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 protected:
  ResetSplineTangentAction(Sequence& owner, std::uint32_t PointEvent::*handle);

 private:
  struct Record {
    PointEvent* point;
    std::uint32_t length;
  };
  void Write(LockToken& token, Sequence& owner, bool reset);

  std::uint32_t PointEvent::*handle_;
  std::vector<Record> records_;
};

class ResetSplineBackwardTangentAction : public ResetSplineTangentAction {
 public:
  ResetSplineBackwardTangentAction(LockToken& token, Sequence& owner);
};

class ResetSplineForwardTangentAction : public ResetSplineTangentAction {
 public:
  ResetSplineForwardTangentAction(LockToken& token, Sequence& owner);
};
