#pragma once
// An edit field (windows tree), optionally numeric: a value held to a
// range, texts that stand for particular values ("Off" for 0), an up-down
// buddy that steps the value, and a background colour of its own. Keys go
// to the owning window first.

#include <string>
#include <vector>

#include "gui/controls/control_wrapper.h"
#include "gui/controls/numeric_field.h"
#include "gui/controls/theme_palette.h"

class EditControl : public ControlWrapper {
 public:
  explicit EditControl(int controlId = 0, std::uint32_t flags = 0) : ControlWrapper(kControlEdit, controlId, flags) {}
  ~EditControl() override;

  void Attach(void* hwnd) override;
  std::wstring GetText() const;
  // The named value of the text, else its leading number, held to the range.
  double GetValue() const;
  // Writes a named value's text, else the value held to the range.
  void SetValue(double value) override;
  void SetRange(double minimum, double maximum);
  void AddNamedValue(double value, std::wstring text);
  // -1: the system's colours.
  void SetBackgroundColor(ColorValue color);
  // A typed number outside the range is replaced by the nearer limit.
  void NormalizeValue();

  double Value() const override { return GetValue(); }
  void RewriteValueText() override { NormalizeValue(); }
  void* BackgroundBrush() const override { return brush_; }
  std::uint32_t BackgroundColor() const override { return backgroundColor_; }
  const std::vector<NamedValue>& NamedValues() const { return named_; }

 private:
  NumericRange Range() const { return {minimum, maximum}; }
  void SetBuddyRange();
  std::wstring ShortText() const;  // at most 255 characters

  void* brush_ = nullptr;
  ColorValue backgroundColor_ = 0;
  std::vector<NamedValue> named_;
};
