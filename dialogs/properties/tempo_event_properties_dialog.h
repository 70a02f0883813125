#pragma once
// Tempo Event Properties (windows tree): an optional time signature, an
// optional tempo with tap tempo, and an optional scale (a root, twelve key
// boxes and a name). OK edits an event of the owner as "Edit tempo", or
// adds a copy of a new event as "New tempo event", selected.

#include <array>
#include <cstdint>
#include <functional>

#include "dialogs/properties/event_edit_target.h"
#include "dialogs/properties/class_position.h"
#include "dialogs/properties/property_dialog.h"
#include "dialogs/properties/tempo_event_values.h"
#include "gui/controls/check_box_control.h"
#include "gui/controls/combo_box_control.h"
#include "gui/controls/edit_control.h"

class Sequence;
struct TempoEvent;

class TempoEventPropertiesDialog : public PropertyDialog, public ClassPosition<TempoEventPropertiesDialog> {
 public:
  static constexpr int kResourceId = 1013;
  static constexpr int kSignatureId = 2319;
  static constexpr int kNumeratorId = 2310;
  static constexpr int kDenominatorId = 2302;
  static constexpr int kTempoEnabledId = 2317;
  static constexpr int kTempoId = 2297;
  static constexpr int kTapId = 2315;
  static constexpr int kPreviewId = 2312;
  static constexpr int kScaleEnabledId = 2318;
  static constexpr int kScaleListId = 2313;
  static constexpr int kRootListId = 2316;
  static constexpr int kScaleNameId = 2314;
  // The key boxes from C to B.
  static constexpr std::array<int, 12> kKeyIds{2300, 2304, 2301, 2306, 2305, 2307,
                                               2309, 2308, 2295, 2294, 2299, 2296};

  // Milliseconds of the system's clock, for tap tempo.
  using MillisecondClock = std::function<std::int64_t()>;

  // Under the project lock. For a new event the owner's list does not hold
  // it and the opener keeps it.
  TempoEventPropertiesDialog(Sequence& owner, TempoEvent& event, bool isNew, MillisecondClock clock = {});

  void OnControlEvent(int controlId, WidgetEvent& event) override;

 protected:
  void Load(LockToken& token) override;
  void Store(LockToken& token) override;
  ControlWrapper* StartField(int index) override;

 private:
  struct Values {
    std::uint8_t numerator = 0;
    std::uint8_t denominator = 0;
    std::uint32_t tempo = 0;
    std::uint8_t root = 0;
    std::uint16_t mask = 0xFFFF;
    std::wstring name;
  };
  Values Typed() const;
  bool SameAsEvent(const Values& v) const;
  std::uint16_t KeyBoxMask() const;
  int SelectedRoot() const;
  void ShowKeys(std::uint16_t mask, int root, bool scale);
  void EnableScale(bool on);
  void UpdateScaleKeys();
  void OnKeyBox();
  void Tap();

  EventEditTarget target_;
  TempoEvent& event_;
  bool isNew_;
  MillisecondClock clock_;
  TapTempo tap_;
  int chosenRow_ = 0;
  int shownRow_ = 0;
  int shownRoot_ = 0;

  CheckBoxControl signature_;
  EditControl numerator_;
  EditControl denominator_;
  CheckBoxControl tempoEnabled_;
  EditControl tempo_;
  CheckBoxControl preview_;
  CheckBoxControl scaleEnabled_;
  ComboBoxControl scaleList_;
  ComboBoxControl rootList_;
  std::array<CheckBoxControl, 12> keys_;
  EditControl scaleName_;
};
