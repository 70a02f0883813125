#pragma once
// One row of a rack: the track it shows, where its parts lie and how they
// look. The rack creates, places and deletes the parts.

#include <array>
#include <cstdint>
#include <memory>

#include "core/refs/object_ref.h"
#include "devices/hosting/dialogs/effect_editor.h"
#include "editor/readouts/track_value_edits.h"
#include "gui/controls/button_control.h"
#include "gui/geometry/rect.h"
#include "gui/knobs/parameter_readout.h"
#include "regions/rack/rack_icon_button.h"

// What a row's device is (its selector's kind).
enum class RackDeviceKind : int {
  kNone = 0,       // no device, or an interface port
  kParameter = 1,  // a parameter track
  kBus = 2,        // a bus with audio output
  kPlugin = 3,     // a plug-in or ReWire device
  kBounce = 4,     // a bounce track without a device
};

// The readouts of a row, in order.
enum RackReadout : int { kRackGain = 0, kRackPan = 1, kRackSend = 2, kRackReadoutCount = 3 };

// Ends an embedded editor the way editors are ended.
struct EffectEditorDestroyer {
  void operator()(EffectEditor* editor) const noexcept { editor->Destroy(); }
};

struct RackRow {
  // The parts a row may show, in the order of its embedded buttons.
  enum Part : int {
    kSelect = 0,
    kDeviceBypass,
    kInputBypass,
    kNewEffect,
    kSelector,
    kInputSelector,
    kEditorButton,
    kPartCount
  };

  RackRow();
  ~RackRow();
  RackRow(const RackRow&) = delete;
  RackRow& operator=(const RackRow&) = delete;

  ButtonControl& Button(int part) noexcept;
  // Whether the part is a child of the rack (placed by the last layout).
  bool Shows(int part) const noexcept;

  ObjectRef track;
  Rect rect;
  Rect header;
  ColorValue color = 0;
  ColorValue lightColor = 0;
  RackDeviceKind kind = RackDeviceKind::kNone;
  // Created on demand; each with the edits of its own drags.
  std::array<std::unique_ptr<ParameterReadout>, kRackReadoutCount> readouts;
  std::array<TrackValueEdits, kRackReadoutCount> edits;
  ButtonControl select;
  ButtonControl deviceBypass;
  ButtonControl inputBypass;
  ButtonControl newEffect;
  RackIconButton selector;
  RackIconButton inputSelector;
  // Shows or hides the plug-in's editor embedded below the selector.
  ButtonControl editorButton;
  // The embedded editor, made while it is wanted and ended with
  // EffectEditor::Destroy.
  std::unique_ptr<EffectEditor, EffectEditorDestroyer> editor;
  // Whether the last layout wanted the editor (made or not).
  bool editorWanted = false;
};
