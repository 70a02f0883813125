/*
 * Sets up the fixed parts of a rack row and takes them down again. The constructor gives the
 * buttons their ids and looks but no parent, so a new row shows nothing until a layout places its
 * parts. Button maps a part number to its member, which lets the destructor, Shows and the rack
 * treat all parts in one loop.
 */
#include "regions/rack/rack_row.h"

#include "core/catalogue/text_ids.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_setup.h"
#include "gui/skin/skin_bitmaps.h"

namespace {

constexpr std::int32_t kButtonFaceKind = 5;
constexpr std::int32_t kSelectFaceKind = 1;
constexpr std::int32_t kLabelPadding = 4;
constexpr std::int32_t kEditorFaceKind = 2;

}  // namespace

RackRow::RackRow() {
  select.id = static_cast<std::int32_t>(text_id::track_select);
  select.SetFaceKind(kSelectFaceKind);
  deviceBypass.id = static_cast<std::int32_t>(text_id::track_bypassdevice);
  inputBypass.id = static_cast<std::int32_t>(text_id::track_bypassinput);
  for (ButtonControl* bypass : {&deviceBypass, &inputBypass}) {
    bypass->SetFaceKind(kButtonFaceKind);
    bypass->SetHighlightColor(ShadeOf(ColorSetup::kMuteShades, 0), ThemeColorRef(5));
  }
  newEffect.id = static_cast<std::int32_t>(text_id::track_neweffectselector);
  newEffect.SetFaceKind(kButtonFaceKind);
  newEffect.image = &ProgramSkin().plusIcon[0];
  newEffect.imageAlpha = ButtonControl::kDisabledAlpha;
  // The id also tells the selector's role later: RackView::AlignToBottom compares it with the
  // output selector's id.
  selector.id = static_cast<std::int32_t>(text_id::track_sourceselector);
  inputSelector.id = static_cast<std::int32_t>(text_id::track_inputselector);
  for (RackIconButton* button : {&selector, &inputSelector}) {
    button->SetFaceKind(kButtonFaceKind);
    button->textAlign = kButtonAlignLeft;
    button->imageAlign = kButtonAlignRight;
    button->SetHorizontalPadding(kLabelPadding, kLabelPadding);
    button->acceptsRightClick = true;
  }
  editorButton.id = static_cast<std::int32_t>(text_id::track_embeddededitor);
  editorButton.SetFaceKind(kEditorFaceKind);
}

RackRow::~RackRow() {
  // The editor leaves its parent first and is then ended through EffectEditorDestroyer, all before
  // the row's buttons and other members go.
  if (editor) editor->Detach();
  editor.reset();
  for (int part = 0; part < kPartCount; ++part) Button(part).Detach();
}

ButtonControl& RackRow::Button(int part) noexcept {
  switch (part) {
    case kSelect: return select;
    case kDeviceBypass: return deviceBypass;
    case kInputBypass: return inputBypass;
    case kNewEffect: return newEffect;
    case kSelector: return selector;
    case kInputSelector: return inputSelector;
    // Covers kEditorButton and also any number out of range, so the reference is always valid.
    default: return editorButton;
  }
}

// The cast only lets a const row reuse Button; nothing is modified.
bool RackRow::Shows(int part) const noexcept { return const_cast<RackRow*>(this)->Button(part).Parent() != nullptr; }
