/*
 * Loads, sizes, tints and releases the program's skin images. Load handles the cursors and the
 * images that do not follow the appearance. Rebuild derives sizes from the appearance and passes
 * most other images to GroupBuilder, which sets a group again only when its rule holds. The rules
 * rest on DetectChanges, which compares the scale and four palette colours with those of the
 * preceding Rebuild and then stores the new ones. The drop arrows and four small toolbar extras
 * have their own methods, because their pixels are recoloured in place.
 */
#include "gui/skin/skin_bitmaps.h"

#include <initializer_list>
#include <span>
#include <vector>

#include "gui/images/image_registry.h"
#include "gui/skin/skin_image_ids.h"

namespace {

constexpr ColorValue kBlack = 0x00000000;
constexpr ColorValue kRed = 0x000000FF;
// These are palette references, while kBlack and kRed are direct colours with red in the lowest
// byte.
constexpr ColorValue kText = ThemeColorRef(ThemePalette::kText);
constexpr ColorValue kSelectionText = ThemeColorRef(ThemePalette::kSelectionText);
constexpr ColorValue kSecondSelectionText = ThemeColorRef(ThemePalette::kSecondSelectionText);

// When a group is set again. Groups marked never built test that their first
// member has no width instead of comparing its size.
struct GroupRule {
  // The first flag chooses the test on the first member; the other three add reasons, any one of
  // which is enough.
  bool neverBuiltTest = false;
  bool onScale = false;
  bool onColours = false;
  bool onButtonFace = false;
};

constexpr GroupRule kSizeScaleColours{false, true, true, false};
// For images set at a fixed scale of 1, where a new icon scale matters only through the size.
constexpr GroupRule kSizeColours{false, false, true, false};
constexpr GroupRule kNeverBuiltScaleColours{true, true, true, false};
// For an image without a tint, which no palette change can affect.
constexpr GroupRule kSizeScale{false, true, false, false};
constexpr GroupRule kSizeScaleButtonFace{false, true, false, true};

// One pending SetSource call. The bitmap is borrowed and stays a member of the skin.
struct MemberSource {
  Bitmap* bitmap;
  std::uint32_t id;
  PixelSize size;
  float scale;
  std::uint8_t fade;
  ColorValue tint;
  bool keepLightness = false;
};

// Collects the images of one group and sets them together or not at all. Add only records, so a
// chain without Apply changes nothing. The changes are held by reference and must outlive the
// builder.
class GroupBuilder {
 public:
  GroupBuilder(GroupRule rule, const SkinBitmaps::Changes& changes) : rule_(rule), changes_(changes) {}

  GroupBuilder& Add(Bitmap& bitmap, std::uint32_t id, PixelSize size, float scale, std::uint8_t fade,
                    ColorValue tint, bool keepLightness = false) {
    members_.push_back({&bitmap, id, size, scale, fade, tint, keepLightness});
    return *this;
  }
  // One image in as many tints as the span has bitmaps.
  GroupBuilder& AddTinted(std::span<Bitmap> bitmaps, std::uint32_t id, PixelSize size, float scale,
                          std::uint8_t fade, std::initializer_list<ColorValue> tints) {
    // The tints drive the loop, so the span must hold at least as many bitmaps as there are tints.
    std::size_t i = 0;
    for (ColorValue tint : tints) Add(bitmaps[i++], id, size, scale, fade, tint);
    return *this;
  }

  // Sets the sources when the rule holds; true when it did.
  bool Apply() {
    if (members_.empty() || !Holds()) return false;
    for (const MemberSource& m : members_) {
      m.bitmap->SetSource(m.id, m.size, m.scale, m.fade, m.tint);
      // Written for each member, false included, so that no earlier value stays behind.
      m.bitmap->keepLightness = m.keepLightness;
    }
    return true;
  }

 private:
  bool Holds() const {
    // The first member answers for the whole group, so the order of the Add calls matters: put
    // first the image whose size tells whether the group is out of date. If it is 16 by 16 and 20
    // by 20 is wanted, all members are set again.
    const MemberSource& first = members_.front();
    const bool sizeTest = rule_.neverBuiltTest ? first.bitmap->width == 0 : first.bitmap->Size() != first.size;
    return sizeTest || (rule_.onScale && changes_.scale) || (rule_.onColours && changes_.colours) ||
           (rule_.onButtonFace && changes_.buttonFace);
  }

  GroupRule rule_;
  const SkinBitmaps::Changes& changes_;
  std::vector<MemberSource> members_;
};

PixelSize Square(std::int32_t n) { return {n, n}; }

// Images drawn in two tints, alternating text and selection text.
void AddAlternating(GroupBuilder& group, std::span<Bitmap> bitmaps, std::initializer_list<std::uint32_t> ids,
                    PixelSize size, float scale, std::uint8_t fade) {
  // Image n lands at 2n in the text colour and at 2n + 1 in the selection text colour, so the span
  // needs twice as many bitmaps as there are ids. The three velocity images fill slots 0 to 5.
  std::size_t i = 0;
  for (std::uint32_t id : ids) {
    group.Add(bitmaps[i++], id, size, scale, fade, kText);
    group.Add(bitmaps[i++], id, size, scale, fade, kSelectionText);
  }
}

// The image of each object icon.
constexpr std::uint32_t kObjectIconImages[SkinBitmaps::kObjectIconCount] = {
    kImageOpenFolder, kImageDotGrid, kImageDotGrid, kImageCurveInBox, kImagePage, kImageMarkedPage, kImageSineInBox,
    kImageSineInBox, kImageSineInBox, kImageFolderInCircle, kImageMidiSocket, kImageMicrophone, kImageHeadphones,
    kImageLetterS, kImageLetterR, kImageWaves, kImageLettersFx, kImageLettersFx, kImageLetterI, kImageLetterI,
    kImageLetterP, kImageLettersLp, kImageLettersLb, kImageLettersSx, kImageLetterV, kImageLetterM, kImageLetterA};

// Indexed by the letter argument of TrackLetter, so the order here decides which picture a letter
// number shows.
constexpr std::uint32_t kTrackLetterImages[SkinBitmaps::kTrackLetterCount] = {
    kImageCapitalS, kImageCapitalM, kImageCapitalR, kImageCapitalB, kImageCapitalE, kImageCapitalX};

// Runs parallel to kTransportWidths and transportIcons: one index names the image, its width and
// the bitmap it fills. A change of order has to be made in both tables.
constexpr std::uint32_t kTransportImages[8] = {kImagePower, kImageStop, kImagePlay, kImageRecord,
                                               kImageMetronome, kImageLoop, kImagePunchIn, kImagePunchOut};
constexpr std::int32_t kTransportWidths[8] = {128, 128, 128, 128, 67, 128, 34, 34};

// Parallel to transportIconsOwn. It has no stop image, so its indices differ from those of
// kTransportImages after the first entry.
constexpr std::uint32_t kTransportOwnImages[7] = {kImagePower, kImagePlayLit, kImageRecordLit, kImageMetronome,
                                                  kImageLoop, kImagePunchIn, kImagePunchOut};

// Parallel to toolbarElementIcons; Load also picks the scaled size by these ids.
constexpr std::uint32_t kToolbarElementImages[21] = {
    kImageUndo, kImageRedo, kImageToolArrow, kImageToolText, kImageToolPencil, kImageToolEraser, kImageToolKnife,
    kImageToolHand, kImageZoomXY, kImageZoomX, kImageZoomY, kImageMagnifier, kImagePlus, kImagePower, kImageStop,
    kImagePlay, kImageLoop, kImageRecord, kImageMetronome, kImagePunchIn, kImagePunchOut};

// The picture of each rack role.
constexpr std::uint32_t kRackRoleImages[SkinBitmaps::kRackRoleCount] = {
    kImageToolArrow, kImagePower, kImageWaves, kImageMaximize, kImageEye, kImageMicrophone, kImageNoCircle};

// Target height in pixels of the toolbar element icons; the plus alone gets the smaller square
// below.
constexpr std::int32_t kToolbarElementHeight = 18;
constexpr std::int32_t kToolbarPlusSize = 12;

// Alpha is scaled before premultiplying, because the premultiplied colours must already contain
// the final alpha. A factor of 256 means unchanged and skips that step.
void LoadPremultiplied(Bitmap& bitmap, std::uint32_t id, int alphaFactor) {
  bitmap.LoadResource(id);
  if (alphaFactor != 256) bitmap.ScaleAlpha(alphaFactor);
  bitmap.PremultiplyAlpha();
}

}  // namespace

// The static is constructed on the first call, and all callers share the one object.
SkinBitmaps& ProgramSkin() {
  static SkinBitmaps skin;
  return skin;
}

// The cursor ids are in place from construction on; the handles follow in Load.
SkinBitmaps::SkinBitmaps() : cursors(MakeCursorTable()) {}

// Reads the images that Rebuild does not touch. LoadPremultiplied makes most of them ready to
// blend, while glyphs and toolbar element icons are kept without premultiplying.
void SkinBitmaps::Load() {
  for (int i = 0; i < kKnobSizeClasses; ++i) {
    // Mask and face of a size class are found by adding its index to the first id, so the resource
    // ids of each series must be consecutive.
    LoadPremultiplied(knobMasks[static_cast<std::size_t>(i)], kImageFirstKnobMask + static_cast<std::uint32_t>(i), 256);
    LoadPremultiplied(knobFaces[static_cast<std::size_t>(i)], kImageFirstKnobFace + static_cast<std::uint32_t>(i), 256);
  }
  for (int i = 0; i < kGlyphCount; ++i)
    glyphImages[static_cast<std::size_t>(i)].LoadResource(kImageFirstGlyph + static_cast<std::uint32_t>(i));
  LoadPremultiplied(halfDisc, kImageHalfDisc, 63);
  // The power image keeps its full alpha; the other six are weakened to 127.
  for (std::size_t i = 0; i < transportIconsOwn.size(); ++i)
    LoadPremultiplied(transportIconsOwn[i], kTransportOwnImages[i], kTransportOwnImages[i] == kImagePower ? 256 : 127);
  for (std::size_t i = 0; i < toolbarElementIcons.size(); ++i) {
    Bitmap& icon = toolbarElementIcons[i];
    const std::uint32_t id = kToolbarElementImages[i];
    icon.LoadResource(id);
    // An image that did not load is left empty. Going on would also divide by its height of zero
    // below.
    if (icon.IsEmpty()) continue;
    PixelSize size = Square(kToolbarElementHeight);
    // The plus gets its small square, and the narrow metronome and punch images keep their
    // proportions instead of being stretched to a square. The division rounds down: an image of 67
    // by 128 becomes 67 * 18 / 128 = 9 wide and 18 high.
    if (id == kImagePlus)
      size = Square(kToolbarPlusSize);
    else if (id == kImageMetronome || id == kImagePunchIn || id == kImagePunchOut)
      size = {icon.width * kToolbarElementHeight / icon.height, kToolbarElementHeight};
    icon.ScaleMaskTo(size, kStandardBlur);
  }
  // In the spline point and tangent handle pairs index 0 is the focused mark and index 1 the
  // unfocused one.
  LoadPremultiplied(splinePointMarks[0], kImageSplinePointFocused, 256);
  LoadPremultiplied(splinePointMarks[1], kImageSplinePointUnfocused, 256);
  LoadPremultiplied(tangentHandleMarks[0], kImageTangentHandleFocused, 256);
  LoadPremultiplied(tangentHandleMarks[1], kImageTangentHandleUnfocused, 256);
  LoadPremultiplied(cursorMarks[0], kImageCursorMarksSmall, 256);
  LoadPremultiplied(cursorMarks[1], kImageCursorMarksLarge, 256);
  LoadCursorHandles(cursors);
}

// Compares and remembers in one step, so it may run only once per Rebuild: a second call with the
// same metrics and palette would report no change. The groups therefore all share the one result.
SkinBitmaps::Changes SkinBitmaps::DetectChanges(const SkinMetrics& metrics) {
  const ThemePalette& palette = CurrentThemePalette();
  // Button face, text, selection text and second selection text, in the order in which
  // appliedColors_ keeps them.
  const std::array<ColorValue, 4> current{palette.Get(ThemePalette::kButtonFace), palette.Get(ThemePalette::kText),
                                          palette.Get(ThemePalette::kSelectionText),
                                          palette.Get(ThemePalette::kSecondSelectionText)};
  Changes changes;
  changes.scale = metrics.iconScale != appliedScale_;
  // The button face is left out here and reported separately, because only the tinted note sheet
  // depends on it.
  changes.colours = current[1] != appliedColors_[1] || current[2] != appliedColors_[2] || current[3] != appliedColors_[3];
  changes.buttonFace = current[0] != appliedColors_[0];
  appliedScale_ = metrics.iconScale;
  appliedColors_ = current;
  return changes;
}

// Brings the images up to date with an appearance and can be called again at any time after a
// change. Each group below carries its own rule, so images whose size, scale and colours are still
// right are left alone.
void SkinBitmaps::Rebuild(const SkinAppearance& appearance) {
  const SkinMetrics m = SkinMetrics::From(appearance);
  const Changes changes = DetectChanges(m);
  const float s = m.iconScale;
  const std::int32_t b = m.buttonSize;
  const std::int32_t e = m.controlSize;

  // Runs outside the groups because the arrows are composed from a scaled image instead of being
  // given a source.
  RebuildDropArrows(m, changes);

  GroupBuilder(kSizeScaleColours, changes)
      .Add(upArrow, kImageUpArrow, Square(b), s * 0.5f, 64, kText)
      .Add(leftArrow, kImageLeftArrow, Square(b), s * 0.5f, 64, kText)
      .Add(minimizeGlyph, kImageMinimize, Square(b), s * 0.5f, 64, kText)
      .Add(maximizeGlyph, kImageMaximize, Square(b), s * 0.5f, 64, kText)
      .Add(closeGlyph, kImageClose, Square(b), s * 0.5f, 64, kText)
      .Apply();
  GroupBuilder(kSizeScaleColours, changes)
      .Add(eyeIcon, kImageEye, Square(b), s, 0, kText)
      .Add(homeIcon, kImageHouse, Square(b), s, 0, kText)
      .Apply();
  // Takes a fifth of the control size, rounded down, off each side. For 16 this is 16 - 2 * 3 =
  // 10.
  const PixelSize ringSize = Square(e - 2 * (e / 5));
  GroupBuilder(kSizeColours, changes)
      .AddTinted(ringArcA, kImageRingLeft, ringSize, 1.0f, 0, {kText, kSelectionText, kSecondSelectionText})
      .AddTinted(ringArcB, kImageRingRight, ringSize, 1.0f, 0, {kText, kSelectionText, kSecondSelectionText})
      .Apply();
  {
    GroupBuilder group(kSizeScaleColours, changes);
    // Fade and tint belong together by index: slots 0 and 1 differ only in their fade, slot 2
    // repeats the first fade in the selection text colour.
    const std::uint8_t fades[3] = {96, 224, 96};
    const ColorValue tints[3] = {kText, kText, kSelectionText};
    // The size is 12 sixteenths of the control size. Multiplying before dividing keeps the
    // precision: 20 gives 240 / 16 = 15.
    for (std::size_t i = 0; i < checkMark.size(); ++i)
      group.Add(checkMark[i], kImageCheckMark, Square(12 * e / 16), s, fades[i], tints[i]);
    group.Apply();
  }
  {
    GroupBuilder group(kSizeScaleColours, changes);
    // The same pattern as for checkMark, with a fourth slot for the second selection text colour.
    const std::uint8_t fades[4] = {96, 224, 96, 96};
    const ColorValue tints[4] = {kText, kText, kSelectionText, kSecondSelectionText};
    for (std::size_t i = 0; i < smallCheckMark.size(); ++i)
      group.Add(smallCheckMark[i], kImageCheckMark, Square(8 * e / 16), s, fades[i], tints[i]);
    group.Apply();
  }
  // The pin grows at about half the rate of the control: a control of 16 gives 16 - 0 - 4 = 12,
  // and one of 24 gives 24 - 4 - 4 = 16.
  GroupBuilder(kSizeScaleColours, changes)
      .AddTinted(pin, kImagePin, Square(e - 2 * ((e - 16) / 4) - 4), s, 64,
                 {kText, kSelectionText, kSecondSelectionText})
      .Apply();
  // The tinted note takes the button face as it is now, a direct colour.
  GroupBuilder(kSizeScaleButtonFace, changes)
      .Add(noteSheetTinted, kImageNoteBlank, Square(12 * e / 16), s, 128,
           CurrentThemePalette().Get(ThemePalette::kButtonFace), true)
      .Apply();
  GroupBuilder(kSizeScale, changes).Add(noteSheet, kImageNoteText, Square(12 * e / 16), s, 0, kNoTint, true).Apply();
  {
    GroupBuilder group(kSizeScaleColours, changes);
    for (int icon = 0; icon < kObjectIconCount; ++icon) {
      // Icons 8, 17 and 19 use the same images as 6, 16 and 18 and are told apart by being red,
      // whatever the variant.
      const bool red = icon == 8 || icon == 17 || icon == 19;
      // Icons 2 and 7 share their images with 1 and 6, so the fade is what distinguishes them.
      const std::uint8_t fade = icon == 2 || icon == 7 ? 128 : 0;
      const ColorValue tints[4] = {kBlack, kText, kSelectionText, kSecondSelectionText};
      for (int variant = 0; variant < kTintVariants; ++variant)
        group.Add(ObjectIcon(icon, variant), kObjectIconImages[icon], Square(b), s, fade,
                  red ? kRed : tints[variant]);
    }
    group.Apply();
  }
  {
    // The variant holds two choices: odd ones use the small button size, and those from 2 on are
    // strongly faded. Variant 3 is thus small with a fade of 192, variant 0 normal with none.
    GroupBuilder group(kSizeScaleColours, changes);
    const ColorValue tints[kTrackLetterColors] = {kBlack, kText, kSelectionText};
    for (int letter = 0; letter < kTrackLetterCount; ++letter)
      for (int color = 0; color < kTrackLetterColors; ++color)
        for (int variant = 0; variant < 4; ++variant)
          group.Add(TrackLetter(letter, color, variant), kTrackLetterImages[letter],
                    Square(variant % 2 == 0 ? b : m.smallButton), s, variant < 2 ? 0 : 192, tints[color]);
    group.Apply();
  }
  GroupBuilder(kSizeColours, changes)
      .Add(ringArcSmallA, kImageRingLeft, Square(m.toggleSize), 1.0f, 128, kText)
      .Add(ringArcSmallB, kImageRingRight, Square(m.toggleSize), 1.0f, 128, kText)
      .Apply();
  // Half the control size, written in sixteenths like the sizes around it.
  const PixelSize barSize = Square(8 * e / 16);
  GroupBuilder(kSizeScaleColours, changes)
      .Add(barIcon, kImageBar, barSize, s, 128, kText)
      .Add(barIconDim, kImageDottedBar, barSize, s, 128, kText)
      .Add(plusIcon[0], kImagePlus, barSize, s, 160, kText)
      .Add(plusIcon[1], kImagePlus, barSize, s, 160, kSelectionText)
      .Add(mutedIcon, kImageMuted, barSize, s, 128, kText)
      .Add(sharedSourceIcon, kImageSharedSource, barSize, s, 128, kText)
      .Apply();
  GroupBuilder(kSizeScaleColours, changes)
      .AddTinted(eventLengthIcon, kImageEventLength, barSize, s, 0, {kText, kSelectionText, kSecondSelectionText})
      .AddTinted(eventStereoIcon, kImageEventStereo, barSize, s, 0, {kText, kSelectionText, kSecondSelectionText})
      .Apply();
  // Ten sixteenths of the control size, rounded down: 10 for 16 and 15 for 24. The note, velocity
  // and curve tools below use it too.
  const PixelSize toolSize = Square(10 * e / 16);
  GroupBuilder(kSizeScaleColours, changes)
      .AddTinted(plusCircle, kImagePlusCircle, toolSize, s, 64, {kText, kSelectionText, kSecondSelectionText})
      .AddTinted(noCircle, kImageNoCircle, toolSize, s, 64, {kText, kSelectionText, kSecondSelectionText})
      .Add(zoomFullIcon, kImageZoomFull, toolSize, s, 64, kText)
      .Add(zoomSelectionIcon, kImageZoomSelection, toolSize, s, 64, kText)
      .Apply();
  GroupBuilder(kSizeScaleColours, changes)
      .AddTinted(headphones, kImageHeadphones, Square(e), s, 128, {kText, kSelectionText})
      .Add(refreshIcon, kImageRefresh, Square(e), s, 128, kText)
      .Apply();
  {
    // Three builders, so that each tool family is tested by its own first bitmap.
    GroupBuilder notes(kSizeScaleColours, changes);
    AddAlternating(notes, noteTools, {kImageSquareTool, kImageBarTool}, toolSize, s, 128);
    notes.Apply();
    GroupBuilder velocity(kSizeScaleColours, changes);
    AddAlternating(velocity, velocityTools, {kImageVelocityRamp, kImageVelocityLevel, kImageVelocityRandom},
                   toolSize, s, 128);
    velocity.Apply();
    GroupBuilder curve(kSizeScaleColours, changes);
    AddAlternating(curve, curveTools, {kImageCurveLine, kImageCurveSmooth, kImageCurveSteps}, toolSize, s, 128);
    curve.Apply();
  }
  // The requested size is the same for every appearance, so the group asks only whether it was
  // ever set, and after that follows scale and colours.
  GroupBuilder(kNeverBuiltScaleColours, changes).Add(colorWheel, kImageColorWheel, Square(64), s, 128, kText).Apply();
  const PixelSize smallPlaySize = Square(14 * e / 16);
  GroupBuilder(kSizeScaleColours, changes)
      .Add(playIconSmall[0], kImagePlay, smallPlaySize, s, 128, kText)
      .Add(playIconSmall[1], kImagePlay, smallPlaySize, s, 128, kSelectionText)
      .Add(searchIconSmall, kImageMagnifier, smallPlaySize, s, 128, kText)
      .Apply();
  {
    // Must be read before tools.Apply() below, which gives toolIcons[0] its source. Loading the
    // four extras only on this first pass keeps ScaleAlpha from weakening them again on each
    // Rebuild.
    const bool firstRebuild = toolIcons[0].width == 0;
    if (firstRebuild) {
      const std::uint32_t ids[4] = {kImageScrollToggleOut, kImageScrollToggleIn, kImagePlusTiny, kImageMinusTiny};
      Bitmap* targets[4] = {&scrollToggles[0], &scrollToggles[1], &plusTiny, &minusTiny};
      for (int i = 0; i < 4; ++i) {
        targets[i]->LoadResource(ids[i]);
        targets[i]->ScaleAlpha(63);
      }
    }
    GroupBuilder tools(kNeverBuiltScaleColours, changes);
    const std::uint32_t toolImages[11] = {kImageUndo,      kImageRedo,       kImageToolArrow, kImageToolText,
                                          kImageToolPencil, kImageToolEraser, kImageToolKnife, kImageToolHand,
                                          kImageZoomX,     kImageZoomY,      kImageZoomXY};
    // Image i fills slot 2i in the text colour and 2i + 1 in the selection text colour, so the
    // arrow at index 2 uses slots 4 and 5. Undo and redo are faded more than the tools.
    for (int i = 0; i < 11; ++i) {
      const std::uint8_t fade = i < 2 ? 128 : 64;
      tools.Add(toolIcons[static_cast<std::size_t>(2 * i)], toolImages[i], Square(64), s, fade, kText);
      tools.Add(toolIcons[static_cast<std::size_t>(2 * i + 1)], toolImages[i], Square(64), s, fade, kSelectionText);
    }
    // Apply runs first, and its result decides whether the extras are recoloured, which ties them
    // to the same rule as the tool icons.
    RebuildToolbarExtras(tools.Apply());
  }
  {
    GroupBuilder transport(kNeverBuiltScaleColours, changes);
    for (std::size_t i = 0; i < transportIcons.size(); ++i)
      transport.Add(transportIcons[i], kTransportImages[i], {kTransportWidths[i], 128}, 1.0f, 128, kText);
    transport.Apply();
  }
  GroupBuilder(kNeverBuiltScaleColours, changes).Add(zoomIcon, kImageMagnifier, Square(64), s, 64, kText).Apply();
  {
    // Each role in the rack's normal and small line height, in the text
    // colour and, checked, in the selection text colour.
    GroupBuilder rack(kSizeScaleColours, changes);
    // The span starts at the unchecked image and covers two bitmaps, so the checked image of the
    // same role and size must directly follow it in storage.
    for (int role = 0; role < kRackRoleCount; ++role)
      for (const bool small : {false, true})
        rack.AddTinted(std::span<Bitmap>(&RackImage(static_cast<RackRole>(role), small, false), 2),
                       kRackRoleImages[role], Square(small ? m.smallButton : b), s * 0.7f, 64,
                       {kText, kSelectionText});
    rack.Apply();
  }
}

// Keeps two arrows of the same shape, the first in the text colour and the second in the selection
// text colour. A new size redraws the shape, while a mere colour change keeps it and only fills
// the colours again.
void SkinBitmaps::RebuildDropArrows(const SkinMetrics& metrics, const Changes& changes) {
  const std::int32_t h = metrics.dropArrowSize;
  // Three quarters as high as wide: an arrow size of 16 gives 16 by 12.
  const PixelSize size{h, h - h / 4};
  Bitmap& first = dropArrow[0];
  Bitmap& second = dropArrow[1];
  const bool resize = first.Size() != size;
  if (resize) {
    Bitmap image;
    image.LoadResource(kImageDownArrow);
    // Scaled to the full square, so the image keeps its proportions and loses its lower quarter
    // when composed into the lower bitmap.
    image.ScaleMaskTo(Square(h), kStandardBlur);
    first.Create(size, 32, true);
    first.Clear();
    // Only the image's top part fits: the triangle sits in it.
    first.Compose({0, 0}, image);
    // Done only with a freshly drawn shape; repeated on a colour change, it would make the arrow
    // fainter each time.
    first.ScaleAlpha(95);
    // Copied before any colour is filled in, so both arrows start from the same alpha.
    second.CopyFrom(first);
  }
  // A new shape needs its colours even if the palette stayed the same. The colour is filled in
  // again before each premultiplication, so the result does not build up from the preceding one.
  if (resize || changes.colours) {
    first.FillColor(kText);
    first.PremultiplyAlpha();
    second.FillColor(CurrentThemePalette().Get(ThemePalette::kSelectionText));
    second.PremultiplyAlpha();
  }
}

// Recolours the four extras that the first Rebuild loaded, and does so only when the tool icons
// were set in this pass. Their alpha was already scaled at loading.
void SkinBitmaps::RebuildToolbarExtras(bool toolbarSet) {
  if (!toolbarSet) return;
  for (Bitmap* extra : {&scrollToggles[0], &scrollToggles[1], &plusTiny, &minusTiny}) {
    extra->FillColor(kText);
    extra->PremultiplyAlpha();
  }
}

// Drops the bitmap handles and leaves the cursors alone, as their handles are shared and must not
// be freed. A bitmap member is released here only if it is named, so a new one has to be added to
// the list or get its own call below.
void SkinBitmaps::Release() {
  const auto empty = [](std::span<Bitmap> bitmaps) {
    for (Bitmap& bitmap : bitmaps) bitmap.DeleteHandle();
  };
  for (Bitmap* single : {&upArrow, &leftArrow, &minimizeGlyph, &maximizeGlyph, &closeGlyph, &eyeIcon, &homeIcon,
                         &noteSheetTinted, &noteSheet, &ringArcSmallA, &ringArcSmallB, &barIcon, &barIconDim,
                         &colorWheel, &searchIconSmall, &halfDisc, &zoomIcon, &plusTiny, &minusTiny, &zoomFullIcon,
                         &zoomSelectionIcon, &mutedIcon, &sharedSourceIcon})
    single->DeleteHandle();
  empty(dropArrow);
  empty(ringArcA);
  empty(ringArcB);
  empty(eventLengthIcon);
  empty(eventStereoIcon);
  empty(checkMark);
  empty(smallCheckMark);
  empty(pin);
  empty(objectIcons);
  empty(trackLetters);
  empty(plusIcon);
  empty(plusCircle);
  empty(noCircle);
  empty(knobMasks);
  empty(knobFaces);
  empty(glyphImages);
  empty(headphones);
  empty(noteTools);
  empty(velocityTools);
  empty(curveTools);
  empty(playIconSmall);
  empty(toolIcons);
  empty(transportIcons);
  empty(transportIconsOwn);
  empty(scrollToggles);
  empty(toolbarElementIcons);
  empty(splinePointMarks);
  empty(tangentHandleMarks);
  empty(cursorMarks);
  empty(rackImages);
}

// Translates a kind number into an object icon and returns a pointer into the skin's own storage,
// so the caller must not free it. Get(2, 1), for instance, is object icon 4, the page, in the text
// colour. An unknown kind or a variant out of range gives null.
Bitmap* SkinBitmaps::Get(int kind, int variant) {
  if (variant < 0 || variant >= kTintVariants) return nullptr;
  int icon = -1;
  // The kinds do not follow the icon order: 0 and 1 are swapped, and 3 has no icon and ends in the
  // default branch.
  switch (kind) {
    case 0:
      icon = 1;
      break;
    case 1:
      icon = 0;
      break;
    case 2:
      icon = 4;
      break;
    case 4:
      icon = 6;
      break;
    default:
      return nullptr;
  }
  return &ObjectIcon(icon, variant);
}
