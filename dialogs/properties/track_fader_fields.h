#pragma once
// The output fields the track dialogs share (windows tree): the gain and
// pan switches with their fields, an optional send field and the meter
// mode list. Gain and send show dB (-48 shows "Off"); pan shows "C",
// "L05", "R". Leaving a field normalises what was typed.

#include "core/project_lock.h"
#include "gui/controls/check_box_control.h"
#include "gui/controls/combo_box_control.h"
#include "gui/controls/edit_control.h"

class Track;
class WindowBase;
struct WidgetEvent;

class TrackFaderFields {
 public:
  static constexpr int kGainEnabledId = 2824;
  static constexpr int kGainId = 2825;
  static constexpr int kMeterModeId = 2826;
  static constexpr int kPanEnabledId = 2837;
  static constexpr int kPanId = 2838;
  static constexpr int kSendId = 2840;

  // withSend: the template has the send field.
  TrackFaderFields(WindowBase& window, bool withSend);

  void Load(const Track& track);
  // Fader switches, gain, pan and the send (the field's when it has one,
  // else the track's own), then the meters.
  void Store(LockToken& token, Track& track) const;
  // The switches enable their fields; leaving a field normalises it. True
  // when the control is one of these.
  bool OnControlEvent(int controlId, const WidgetEvent& event);

  EditControl& Gain() { return gain_; }
  EditControl& Pan() { return pan_; }
  EditControl& Send() { return send_; }

 private:
  static void BindLevel(WindowBase& window, EditControl& field, int id);
  static void NormalizeLevel(EditControl& field);

  CheckBoxControl gainEnabled_;
  EditControl gain_;
  CheckBoxControl panEnabled_;
  EditControl pan_;
  EditControl send_;
  ComboBoxControl meterMode_;
  bool withSend_;
};
