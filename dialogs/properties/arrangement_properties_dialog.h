#pragma once
// Arrangement Properties and New Arrangement Properties (windows tree): an
// arrangement's name, sample rate, mono panning law and RMS meter scale
// and window. The new-arrangement dialog, shown for an arrangement not yet
// in the tree, adds its time base and the audio tracks and bus sends to
// make; the counts are remembered for the rest of the run. Both write
// through the arrangement's setters; nothing is undoable.

#include <functional>
#include <vector>

#include "core/refs/object_ref.h"
#include "dialogs/properties/class_position.h"
#include "dialogs/properties/property_dialog.h"
#include "gui/controls/check_box_control.h"
#include "gui/controls/combo_box_control.h"
#include "gui/controls/edit_control.h"

class Arrangement;
class DatabaseObject;

class ArrangementSettingsDialog : public PropertyDialog {
 public:
  static constexpr int kNameId = 2255;
  static constexpr int kSampleRateId = 2265;
  static constexpr int kMonoPanningId = 2252;
  static constexpr int kMeterScaleId = 2260;
  static constexpr int kMeterWindowId = 2262;

  ~ArrangementSettingsDialog() override;

  // The rates the list offers, as loaded.
  const std::vector<std::int32_t>& Rates() const { return rates_; }

 protected:
  ArrangementSettingsDialog(int resourceId, RememberedPosition& classPosition, Arrangement& arrangement);

  Arrangement* EditedArrangement() const;
  void Load(LockToken& token) override;
  void Store(LockToken& token) override;
  ControlWrapper* StartField(int index) override { return index == 0 ? &name_ : nullptr; }
  // The two halves of Store: the name, then the rate, panning and meters.
  void StoreName(LockToken& token, Arrangement& arrangement) const;
  void StoreSettings(LockToken& token, Arrangement& arrangement) const;

 private:
  ObjectRef arrangement_;
  EditControl name_;
  ComboBoxControl sampleRate_;
  ComboBoxControl monoPanning_;
  ComboBoxControl meterScale_;
  EditControl meterWindow_;
  std::vector<std::int32_t> rates_;
};

class ArrangementPropertiesDialog : public ArrangementSettingsDialog,
                                          public ClassPosition<ArrangementPropertiesDialog> {
 public:
  static constexpr int kResourceId = 1044;
  explicit ArrangementPropertiesDialog(Arrangement& arrangement);
};

// Fills a new arrangement with its default content and the audio tracks
// and bus sends asked for, under the exclusive lock the dialog holds.
using ArrangementTrackMaker = std::function<void(LockToken& token, DatabaseObject& project, Arrangement& arrangement,
                                                 int audioTracks, int busSendsPerTrack)>;

class NewArrangementPropertiesDialog : public ArrangementSettingsDialog,
                                             public ClassPosition<NewArrangementPropertiesDialog> {
 public:
  static constexpr int kResourceId = 1045;
  static constexpr int kMusicalId = 2254;
  static constexpr int kLinearId = 2264;
  static constexpr int kAudioTracksId = 2257;
  static constexpr int kBusSendsId = 2248;

  // Without a project (or a maker) OK makes no tracks.
  NewArrangementPropertiesDialog(DatabaseObject* project, Arrangement& arrangement, ArrangementTrackMaker makeTracks);

 protected:
  void Load(LockToken& token) override;
  void Store(LockToken& token) override;

 private:
  ObjectRef project_;
  ArrangementTrackMaker makeTracks_;
  CheckBoxControl musical_;
  CheckBoxControl linear_;
  EditControl audioTracks_;
  EditControl busSends_;
};
