#pragma once
// The editor view as the transport's commands see it: the edited object,
// its time conversions, the snap grid and the visible range, which the
// transport moves by start and length.

#include "engine/transport/transport_view.h"

class EditorView;

class EditorTransportView final : public TransportView {
 public:
  explicit EditorTransportView(EditorView& view) noexcept : view_(view) {}

  Sequence* EditedObject() override;
  std::int64_t FromViewTime(std::int64_t time) override;
  std::int64_t ToViewTime(std::int64_t time) override;
  int SnapGrid() override;
  std::int64_t VisibleStart() override;
  std::int64_t VisibleLength() override;
  void SetTimeRange(std::int64_t start, std::int64_t length) override;

 private:
  EditorView& view_;
};
