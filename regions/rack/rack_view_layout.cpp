// The rack's layout: where each row's readouts, buttons and selectors lie
// for a width, with features shed in a fixed order while the content is
// taller than the owner's maximum height.
#include <algorithm>

#include "core/catalogue/text_ids.h"
#include "devices/hosting/dialogs/effect_editor_factory.h"
#include "gui/skin/skin_bitmaps.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/devices/device_object_casts.h"
#include "model/tracks/track.h"
#include "regions/rack/rack_chain.h"
#include "regions/rack/rack_view.h"

namespace {

// Features the layout sheds, in order.
enum ShedFeature : int { kShedChain = 1, kShedGainPan = 2, kShedSource = 4, kShedInput = 8, kShedAll = 15 };
// Each step adds to the ones before: after two of them shed is 1 | 2 = 3, with the chain and the
// gain and pan readouts both gone. The input line goes last.
constexpr int kShedOrder[] = {kShedChain, kShedGainPan, kShedSource, kShedInput};

// The sizes of one layout pass (the names of the rack's description).
struct Metrics {
  int l;   // line height
  int h;   // readout height
  int k;   // bypass column width
  int m;   // margin
  int G;   // gap unit
  int r;   // corner radius
  int c;   // select column and editor button width
  int x0;  // content x
  int M;   // content width
  int S;   // selector width
  int xb;  // bypass x
  int xe;  // editor button x
};

// The sizes follow from the button size, the width and the options. With a button of 18, width
// 200, roundness 0, no small size, select column or editors, and neither special layout: l 18, h
// 17, G and m 5, x0 5, M 190, S 190 - 19 = 171, xb 177. With editors S gives up c + 1 = 21 and
// becomes 150, and xe is 175, so the editor button of 20 ends at 195, one margin short of the
// edge.
Metrics MetricsFor(const RackOptions& o, const RackMetrics& app, int width) {
  Metrics s{};
  const int b = app.buttonSize;
  s.l = o.smallSize ? b * 14 / 18 : b;
  // The | 1 makes the height odd, so 18 gives 17 and 19 gives 19. The floor is 15: a small line of
  // 14 gives 13, raised to 15.
  s.h = std::max((s.l - 1) | 1, 15);
  s.G = b * 5 / 18;
  if (o.mixerLayout) {
    s.k = s.l;
    s.m = o.noPlaceholderLabels ? 2 : 3;
  } else {
    s.k = o.inspectorLayout ? s.l : b;
    s.m = s.G;
  }
  s.r = s.l * app.roundness / 700;
  s.c = s.l + s.l / 7 + s.r;
  s.x0 = o.showSelectColumn ? s.m + s.c + 1 : s.m;
  s.M = width - s.x0 - s.m;
  s.S = s.M - (s.k + 1);
  if (o.showEditors && !o.mixerLayout) s.S -= s.c + 1;
  // Outside the mixer layout a narrow rack keeps a selector of two line heights; xb and xe move
  // right with it, past the width if need be.
  if (!o.mixerLayout) s.S = std::max(s.S, 2 * s.l);
  s.xb = s.x0 + s.S + 1;
  s.xe = s.x0 + s.S + s.k + 2;
  return s;
}

// Places a button's face with the rack's clip bound and makes it a child.
void PlaceButton(ButtonControl& button, Widget& rack, const Rect& face, int grow) {
  if (button.Parent() != &rack) button.SetParent(&rack);
  // The face is set again only when it changed or the button has no height yet. With grow 5 a face
  // 18 high gets a bound 28 high, starting 5 above it.
  if (button.GetRect() != face || button.RectRef().height == 0)
    button.SetFaceRect(face, {face.x - 1, face.y - grow, face.width + 2, face.height + 2 * grow});
}

void Hide(ButtonControl& button) {
  if (button.Parent() != nullptr) button.Detach();
}

// A readout made or kept for the kind, placed in the area.
void PlaceReadout(RackRow& row, int index, ReadoutKind kind, const Rect& area, const RackOptions& o) {
  auto& slot = row.readouts[static_cast<std::size_t>(index)];
  if (!slot) {
    slot = std::make_unique<ParameterReadout>();
    // The readout points into the row, so the row must stay in place while the readout lives.
    slot->edits = &row.edits[static_cast<std::size_t>(index)];
  }
  const bool dial = o.controlType == 1;
  const bool pan = kind == ReadoutKind::kPan;
  bool resized = false;
  if (!dial) {
    slot->valueTextWidth = o.controlType == 2 ? (pan ? o.panTextWidth : o.gainTextWidth) : 0;
    const PixelSize knob = pan ? o.panKnobText : o.gainKnobText;
    resized = !(slot->knobSize == knob);
    slot->knobSize = knob;
  }
  // A readout that is already right is left alone. The test of knob or slider catches a changed
  // control type, which area and kind would not show.
  if (!resized && slot->rect == area && slot->kind == kind && (dial ? slot->knob != nullptr : slot->slider != nullptr))
    return;
  slot->Configure(kind, area, !dial, area.width);
}

void DropReadout(RackRow& row, int index) { row.readouts[static_cast<std::size_t>(index)].reset(); }

// The first match wins, so a top-level track gets the output id whatever else holds. ActOnSelector
// reads this id back to choose what a click does.
std::int32_t SelectorIdOf(const Track& t) {
  if (IsTopLevel(t)) return static_cast<std::int32_t>(text_id::track_outputselector);
  if (t.IsBounceWithoutDevice()) return static_cast<std::int32_t>(text_id::track_bounceselector);
  // An effect inside the chain; the chain's last track is its source.
  if (t.IsChainChild() && t.GetChainChild() != nullptr) return static_cast<std::int32_t>(text_id::track_effectselector);
  if (t.IsParameterTrack()) return static_cast<std::int32_t>(text_id::track_paramselector);
  return static_cast<std::int32_t>(text_id::track_sourceselector);
}

}  // namespace

void RackView::Layout(LockToken& token, int width) {
  if (view_ == nullptr) return;
  layoutWidth_ = width;
  if (rowCount_ == 0) {
    contentHeight_ = 0;
    newEffectTop_ = 0;
    shed_ = 0;
    return;
  }
  int shed = 0;
  int height = LayoutPass(token, width, shed);
  // A maximum below 1 sets no limit. With a maximum of 100 and passes of 140, 110 and 90, the loop
  // stops with shed 3; if even the last pass is too tall, its height is kept as it is.
  for (int feature : kShedOrder) {
    if (options_.maximumHeight < 1 || height <= options_.maximumHeight) break;
    shed |= feature;
    height = LayoutPass(token, width, shed);
  }
  shed_ = shed;
  contentHeight_ = height;
  Refresh(token);
  modelReceiver_.CancelPending();
  optionReceiver_.CancelPending();
  layoutWhenShown_ = false;
  InvalidateAll();
}

// One cursor y runs down through the rows; the lettered steps place what is shown at y and move it
// on, and hide or drop the rest. Apart from the select button at the side, the order of the steps
// is thus the order on screen.
int RackView::LayoutPass(LockToken& token, int width, int shed) {
  const RackOptions& o = options_;
  const Metrics s = MetricsFor(o, metrics_, width);
  const int grow = o.smallSize ? 1 : s.G;

  // Readout places: side by side when there is room, else stacked.
  const bool stacked = o.mixerLayout || s.M / 3 < 3 * s.l;
  // With l 18 the readouts stack when M is below 162. For M 190 at width 200 the pan is 63 wide at
  // 132, and the gain 190 - 63 - 2 = 125 wide from 5 to 130, which leaves 2 between them.
  const int gainWidth = stacked ? std::max(s.M, s.l) : (o.showPan ? s.M - s.M / 3 - 2 : s.M);
  const int panWidth = stacked ? std::max(s.M, s.l) : s.M / 3;
  const int panX = stacked ? s.x0 : width - s.M / 3 - s.m;

  const bool lone = rowCount_ == 1 && RowTrack(0) != nullptr && RowTrack(0)->IsParameterTrack();
  const bool chainOn = !lone && o.showChain && (shed & kShedChain) == 0;
  const bool sourceOn = lone || (o.showSourceSelector && (shed & kShedSource) == 0);
  const bool inputOn = !lone && o.showInputSelector && (shed & kShedInput) == 0;
  const bool gainOrPan = !lone && (o.showGain || o.showPan) && (shed & kShedGainPan) == 0;

  // Without ownFader the rack leaves out gain and pan of one track: the first with either enabled,
  // searched from the last row up through the chain's hosts.
  Track* faderTrack = nullptr;
  if (!o.ownFader) {
    for (Track* t = RowTrack(rowCount_ - 1); t != nullptr; t = t->GetChainHost()) {
      if (t->Properties().gainEnabled || t->Properties().panEnabled) {
        faderTrack = t;
        break;
      }
      if (!t->IsChainChild()) break;
    }
  }

  int y = 0;
  bool newEffectPlaced = false;
  newEffectTop_ = 0;
  for (int i = 0; i < rowCount_; ++i) {
    Track* t = RowTrack(i);
    if (t == nullptr) break;
    RackRow& row = Row(i);
    const int top = y;
    const DeviceMap* device = AsDeviceMap(t->GetDeviceMap());
    const bool hosted = t->IsChainChild();
    const bool last = i == rowCount_ - 1;
    if (!hosted) newEffectPlaced = false;

    // a. Header or gap.
    const bool header = o.showHeaders && !hosted && (!t->IsParameterTrack() || o.mixerLayout);
    if (header) {
      row.header = {0, y, width, std::max(metrics_.fontHeight + 6, metrics_.iconSize)};
      y = row.header.Bottom();
    } else {
      row.header = {};
      if (!hosted || i == 0) y += s.G;
    }

    // b. Where the new-effect button goes: 0 none, 1 before the readouts, 2 after.
    int newEffectAt = 0;
    if (chainOn && o.showNewEffectButtons && !t->IsParameterTrack() && (!hosted || !newEffectPlaced) &&
        !(device != nullptr && device->IsBusWithAudioOutput() && !last) && !IsTopLevel(*t)) {
      if (!hosted) {
        newEffectAt = 2;
      } else {
        // In a chain under a top-level track the button goes above the readouts of the row just
        // below that track; under a bus with an audio output, below them. Under another host there
        // is none.
        const Track* p = t->GetChainHost();
        const DeviceMap* parentDevice = AsDeviceMap(p->GetDeviceMap());
        if (parentDevice != nullptr && parentDevice->IsBusWithAudioOutput())
          newEffectAt = 2;
        else if (IsTopLevel(*p))
          newEffectAt = 1;
      }
    }
    auto placeNewEffect = [&] {
      PlaceButton(row.newEffect, *this, {s.x0, y, s.S + s.k + 1, s.l}, grow);
      newEffectTop_ = y;
      newEffectPlaced = true;
      y += s.l + 1;
    };
    if (newEffectAt == 1) placeNewEffect();

    // c. Gain and pan readouts.
    const bool gain = gainOrPan && o.showGain && t->Properties().gainEnabled && t != faderTrack;
    const bool pan = gainOrPan && o.showPan && t->Properties().panEnabled && t->Derived().pannable && t != faderTrack;
    if (gain) PlaceReadout(row, kRackGain, ReadoutKind::kGain, {s.x0, y, gainWidth, s.h}, o);
    else DropReadout(row, kRackGain);
    if (pan) PlaceReadout(row, kRackPan, ReadoutKind::kPan, {panX, stacked && gain ? y + s.h + 1 : y, panWidth, s.h}, o);
    else DropReadout(row, kRackPan);
    if (gain || pan) y += stacked && gain && pan ? 2 * s.h + 1 : s.h + 1;

    // d. The new-effect button below the readouts.
    if (newEffectAt == 2) placeNewEffect();
    if (newEffectAt == 0) Hide(row.newEffect);

    // e. The selector line.
    bool selectorLine;
    if (t->IsParameterTrack())
      selectorLine = sourceOn;
    else if (t->IsBounceWithoutDevice())
      selectorLine = chainOn;
    else
      selectorLine = (t->GetChainChild() != nullptr ? chainOn : false) || (t->GetChainChild() == nullptr && sourceOn);
    // A track with neither device nor chain child still shows its selector, unless it is an
    // automation lane or a bus chain with child tracks.
    if (selectorLine && !t->IsParameterTrack() && !t->IsBounceWithoutDevice())
      selectorLine = device != nullptr || t->GetChainChild() != nullptr ||
                     !(t->IsAutomationLane() || (t->Derived().busChain && t->FirstChild() != nullptr));
    const bool bypass = o.showBypassButtons;
    const RackEditorWants wants = EditorWantsOf(token, *t);
    if (selectorLine) {
      row.selector.id = SelectorIdOf(*t);
      // Without bypass buttons the selector takes over their column: 171 + 18 + 1 = 190, the full
      // content width when no editor column is set aside.
      PlaceButton(row.selector, *this, {s.x0, y, bypass ? s.S : s.S + s.k + 1, s.l}, grow);
      if (bypass) {
        row.deviceBypass.id = static_cast<std::int32_t>(t->IsBounceWithoutDevice() ? text_id::track_bounce
                                                                                     : text_id::track_bypassdevice);
        PlaceButton(row.deviceBypass, *this, {s.xb, y, s.k, s.l}, grow);
      } else {
        Hide(row.deviceBypass);
      }
      if (wants.button) {
        row.editorButton.image = t->EmbeddedEditorShown() ? &ProgramSkin().upArrow : &ProgramSkin().dropArrow[0];
        PlaceButton(row.editorButton, *this, {s.xe, y, s.c, s.l}, grow);
      } else {
        Hide(row.editorButton);
      }
      y += s.l + 1;
    } else {
      Hide(row.selector);
      Hide(row.deviceBypass);
      Hide(row.editorButton);
    }

    // f. The embedded editor below the selector line.
    row.editorWanted = selectorLine && wants.embedded;
    // Outside the mixer layout m equals G, so the editor is offered the whole width from 0. In it,
    // m 3 and G 5 give x -2 and 4 more in width. The last argument is the y to keep if no editor
    // appears.
    if (row.editorWanted)
      y = PlaceEmbeddedEditor(token, row, *t, {s.m - s.G, y - s.G + 1 + (o.mixerLayout ? 0 : 1), width + 2 * s.G - 2 * s.m, 0},
                              y);
    else
      DropEmbeddedEditor(row);

    // g. The send readout (a bus row), over the selector line's lower edge.
    const bool send = device != nullptr && device->IsBus() && chainOn && o.showSend;
    if (send) {
      // y has passed the selector by 1, so going back 6 + 1 puts the readout 6 over its lower
      // edge, or 5 for control type 4.
      if (selectorLine) y -= (o.controlType == 4 ? 5 : 6) + 1;
      PlaceReadout(row, kRackSend, ReadoutKind::kSend, {s.x0, y, gainWidth, s.h}, o);
      y += s.h + 1;
    } else {
      DropReadout(row, kRackSend);
    }

    // h. The input line.
    const bool input = inputOn && (t->GetInputMap() != nullptr ||
                                   (t->GetChainChild() == nullptr && !t->IsParameterTrack() && !t->IsAutomationLane() &&
                                    !t->Derived().busChain));
    if (input) {
      if (!selectorLine && last && top + s.l + 1 >= y) y += s.G - 1;
      PlaceButton(row.inputSelector, *this, {s.x0, y, bypass ? s.S : s.S + s.k + 1, s.l}, grow);
      if (bypass) PlaceButton(row.inputBypass, *this, {s.xb, y, s.k, s.l}, grow);
      else Hide(row.inputBypass);
      y += s.l + 1;
    } else {
      Hide(row.inputSelector);
      Hide(row.inputBypass);
    }

    // i. The select button beside the row's first line.
    if (o.showSelectColumn) {
      int selectTop = top;
      if (row.Shows(RackRow::kSelector)) selectTop = row.selector.GetRect().y;
      else if (row.Shows(RackRow::kInputSelector)) selectTop = row.inputSelector.GetRect().y;
      else if (row.Shows(RackRow::kNewEffect)) selectTop = row.newEffect.GetRect().y;
      else y = std::max(y, top + s.l + 1);
      PlaceButton(row.select, *this, {s.G, selectTop, s.c, s.l}, grow);
    } else {
      Hide(row.select);
    }

    // j. The chain's end.
    if (t->GetChainChild() == nullptr || last) y += 2 * s.G;
    // The row's area takes in its header and closing gap and stops 1 short of the next row's top.
    row.rect = {0, top, width, std::max(y - top - 1, 0)};
  }
  return rowCount_ > 0 ? Row(rowCount_ - 1).rect.Bottom() : 0;
}

// The mixer layout embeds the editor with no button to fold it; elsewhere the button is there and
// the track's own flag decides. A device without editable parameters gets neither.
RackEditorWants RackView::EditorWantsOf(LockToken& token, const Track& track) const {
  const DeviceMap* device = AsDeviceMap(track.GetDeviceMap());
  if (!options_.showEditors || device == nullptr || !device->IsPluginOrReWire()) return {};
  if (EditableParameterCount(token, track) < 1) return {};
  return {!options_.mixerLayout, options_.mixerLayout || track.EmbeddedEditorShown()};
}

int RackView::PlaceEmbeddedEditor(LockToken& token, RackRow& row, Track& track, const Rect& place, int y) {
  // An editor of another track or instance goes; the new one is made below.
  if (row.editor && (row.editor->EditedTrack() != &track || row.editor->Instance() != FindEffectInstance(token, track)))
    DropEmbeddedEditor(row);
  if (!row.editor) {
    const EffectEditorMode mode = options_.mixerLayout ? EffectEditorMode::MixerRack : EffectEditorMode::Rack;
    row.editor.reset(CreateEffectEditor(token, track, mode));
    if (!row.editor) return y;
    row.editor->backgroundColor = row.color;
    row.editor->textColor = editorColor_;
    optionReceiver_.ConnectTo(row.editor->Changed);
  }
  EffectEditor& editor = *row.editor;
  // The row offers its width and a height no editor reaches.
  const std::int32_t spacing = metrics_.buttonSize * 5 / 18;
  const PixelSize offered{place.width, 2 * spacing + 2000};
  editor.Layout(offered, false, offered);
  // An editor with nothing to show takes no room.
  if (editor.RectRef().height <= 2 * spacing) {
    // The editor is detached but kept, so a later pass can show it without making it anew.
    if (editor.Parent() != nullptr) editor.Detach();
    return y;
  }
  if (editor.Parent() != this) editor.SetParent(this);
  if (editor.RectRef().x != place.x || editor.RectRef().y != place.y) editor.SetPosition(place.x, place.y);
  // place.y lies a little above y, so the editor's end is counted from there: for y 100, G 5 and a
  // height of 60 outside the mixer layout, 97 + 60 = 157.
  return place.y + editor.RectRef().height;
}

void RackView::DropEmbeddedEditor(RackRow& row) {
  if (!row.editor) return;
  // Disconnecting comes first, while the editor and its Changed still exist.
  optionReceiver_.DisconnectFrom(row.editor->Changed);
  if (row.editor->Parent() != nullptr) row.editor->Detach();
  row.editor.reset();
}
