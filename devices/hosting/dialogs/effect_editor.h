#pragma once
// The base of every host-drawn effect editor: the widget that edits the
// plug-in instance playing a track's device, in a plug-in window or a rack
// row. It watches the instance and the track (both links clear themselves
// when their object goes away, after which the editor leaves the plug-in
// alone), keeps the colours its owner gives it and lays itself out for the
// space it is offered.

#include <cstdint>

#include "core/refs/object_ref.h"
#include "core/signals/signal.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/geometry/rect.h"
#include "gui/widgets/widget.h"

class HostedDevice;
class Track;

// Where an editor sits; fixed for its life.
enum class EffectEditorMode : int {
  PluginWindow = 0,  // fills a plug-in editor window
  Rack = 1,          // a rack row of the inspector or a track control strip
  MixerRack = 2,     // a rack row of a mixer strip
};

class EffectEditor : public Widget {
 public:
  // Theme palette entries 1 and 4.
  static constexpr ColorValue kDefaultBackground = 0x1000000;
  static constexpr ColorValue kDefaultText = 0x4000000;

  EffectEditor(HostedDevice* instance, Track* track, EffectEditorMode mode);
  ~EffectEditor() override;
  EffectEditor(const EffectEditor&) = delete;
  EffectEditor& operator=(const EffectEditor&) = delete;

  // Sizes the editor for the available space and lays out its children.
  // With fill set the editor takes the available height; fallback is the
  // size to take when the content does not fit (the owner then scrolls).
  virtual void Layout(PixelSize available, bool fill, PixelSize fallback) = 0;

  // Resets both links and deletes the editor; owners use it instead of
  // delete.
  void Destroy();

  // The instance edited, or null once it has gone (read it under the
  // project lock).
  HostedDevice* Instance() const;
  Track* EditedTrack() const;
  EffectEditorMode Mode() const noexcept { return mode_; }
  ColorValue BackgroundColor() const noexcept { return backgroundColor; }

  ColorValue backgroundColor = kDefaultBackground;
  ColorValue textColor = kDefaultText;
  // Emitted when the size the editor wants may have changed.
  Signal Changed;

 protected:
  // The basic layout rule for an editor of a minimum height: the available
  // width and at least that height when it fits, else the fallback size
  // (the minimum less two spacing units outside plug-in windows).
  PixelSize SizeForMinimum(PixelSize available, bool fill, PixelSize fallback, std::int32_t minimumHeight,
                           std::int32_t spacing) const;
  // Takes the size; when it is the current one only the children are laid
  // out again (OnResized).
  void ApplySize(PixelSize size);

 private:
  ObjectRef instance_;
  ObjectRef track_;
  EffectEditorMode mode_;
};
