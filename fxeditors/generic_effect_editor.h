#pragma once
// The host-drawn editor of every plug-in without an editor of its own: a row
// per plug-in Parameter that the project keeps in the device definition of
// the track's mapping, in tree order, with header rows for the folders that
// hold them. Racks show only the parameters marked for the rack, mixer racks
// only those marked for the mixer (compact, without headers). The user picks
// what shows through the project tree; an empty rack editor adds every
// parameter on a click.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/project_lock.h"
#include "core/signals/signal.h"
#include "devices/hosting/dialogs/effect_editor.h"
#include "fxeditors/generic_parameter_row.h"

class DatabaseObject;
class DeviceDefinition;
class Parameter;

class GenericEffectEditor : public EffectEditor {
 public:
  GenericEffectEditor(LockToken& token, HostedDevice* instance, Track& track, EffectEditorMode mode);
  ~GenericEffectEditor() override;

  // Replaces the rows with the parameters the mode shows (the caller holds
  // the project lock).
  void BuildRows(LockToken& token);
  void Layout(PixelSize available, bool fill, PixelSize fallback) override;

  void OnShown(bool shown) override;
  void Paint(Painter& painter, const Rect& clip) override;
  bool OnLeftDown(WidgetEvent& event) override;
  bool OnLeftUp(WidgetEvent& event) override;

  std::size_t RowCount() const noexcept { return rows_.size(); }
  GenericParameterRow& Row(std::size_t index) { return *rows_[index]; }
  // Whether a parameter passes the mode's filter.
  bool Shows(const Parameter& parameter) const;
  // The frame of the empty rack editor and its text.
  Rect EmptyFrame() const;

 private:
  static void RebuildThunk(void* owner);
  static void RepaintThunk(void* owner) { static_cast<GenericEffectEditor*>(owner)->InvalidateAll(); }
  void AppendRows(const DatabaseObject& parent);
  void LayoutRows(std::int32_t width);
  void ConnectRepaint();
  // Adds every parameter to the rack through the enclosing inspector's
  // track menu.
  void AddAllRackParameters();

  std::vector<std::unique_ptr<GenericParameterRow>> rows_;
  std::int32_t clickStamp_ = 0;
  bool pressedEmpty_ = false;
  SignalCallback rebuild_{this, &RebuildThunk};
  SignalCallback repaint_{this, &RepaintThunk};
};

// The folder the rows start from: the definition itself, unless exactly one
// of its children holds plug-in parameters and none lies directly under it.
const DatabaseObject& GenericEditorRoot(const DeviceDefinition& definition);
