#pragma once
// The ids of the skin's built-in images (RCDATA resources, 8-bit RGBA PNG);
// the check mark (556) is among the program images of the image registry.

#include <cstdint>

// The program icon (ICON resource: 16, 32, 48 and 256 pixels).
inline constexpr int kProgramIconId = 500;

inline constexpr std::uint32_t kImageUpArrow = 606;
inline constexpr std::uint32_t kImageDownArrow = 607;
inline constexpr std::uint32_t kImageLeftArrow = 608;
inline constexpr std::uint32_t kImageMinimize = 612;
inline constexpr std::uint32_t kImageMaximize = 613;
inline constexpr std::uint32_t kImageClose = 614;
inline constexpr std::uint32_t kImagePin = 616;
inline constexpr std::uint32_t kImageRingLeft = 617;
inline constexpr std::uint32_t kImageRingRight = 618;
inline constexpr std::uint32_t kImageNoteBlank = 619;
inline constexpr std::uint32_t kImageNoteText = 620;
inline constexpr std::uint32_t kImageSquareTool = 621;
inline constexpr std::uint32_t kImageBarTool = 622;
inline constexpr std::uint32_t kImageVelocityRamp = 623;
inline constexpr std::uint32_t kImageVelocityLevel = 624;
inline constexpr std::uint32_t kImageVelocityRandom = 625;
inline constexpr std::uint32_t kImageCurveLine = 626;
inline constexpr std::uint32_t kImageCurveSmooth = 627;
inline constexpr std::uint32_t kImageCurveSteps = 628;
inline constexpr std::uint32_t kImagePlusCircle = 629;
inline constexpr std::uint32_t kImageNoCircle = 630;
inline constexpr std::uint32_t kImageUndo = 633;
inline constexpr std::uint32_t kImageRedo = 634;
inline constexpr std::uint32_t kImageToolArrow = 635;
inline constexpr std::uint32_t kImageToolText = 636;
inline constexpr std::uint32_t kImageToolPencil = 637;
inline constexpr std::uint32_t kImageToolEraser = 638;
inline constexpr std::uint32_t kImageToolKnife = 639;
inline constexpr std::uint32_t kImageToolHand = 640;
inline constexpr std::uint32_t kImageMagnifier = 641;
inline constexpr std::uint32_t kImageZoomX = 642;
inline constexpr std::uint32_t kImageZoomY = 643;
inline constexpr std::uint32_t kImageZoomXY = 644;
inline constexpr std::uint32_t kImagePower = 645;
inline constexpr std::uint32_t kImageStop = 646;
inline constexpr std::uint32_t kImagePlay = 647;
inline constexpr std::uint32_t kImagePlayLit = 648;
inline constexpr std::uint32_t kImageRecord = 651;
inline constexpr std::uint32_t kImageRecordLit = 652;
inline constexpr std::uint32_t kImageMetronome = 655;
inline constexpr std::uint32_t kImageLoop = 656;
inline constexpr std::uint32_t kImagePunchIn = 657;
inline constexpr std::uint32_t kImagePunchOut = 658;
inline constexpr std::uint32_t kImageMidiInputLamp = 659;
inline constexpr std::uint32_t kImageMidiOutputLamp = 660;
inline constexpr std::uint32_t kImageScrollToggleOut = 662;
inline constexpr std::uint32_t kImageScrollToggleIn = 664;
inline constexpr std::uint32_t kImagePlusTiny = 665;
inline constexpr std::uint32_t kImageMinusTiny = 666;
inline constexpr std::uint32_t kImageOpenFolder = 667;
inline constexpr std::uint32_t kImageDotGrid = 668;
inline constexpr std::uint32_t kImageSineInBox = 669;
inline constexpr std::uint32_t kImageCurveInBox = 672;
inline constexpr std::uint32_t kImagePage = 673;
inline constexpr std::uint32_t kImageMarkedPage = 674;
inline constexpr std::uint32_t kImageFolderInCircle = 675;
inline constexpr std::uint32_t kImageHeadphones = 676;
inline constexpr std::uint32_t kImageMidiSocket = 677;
inline constexpr std::uint32_t kImageMicrophone = 678;
inline constexpr std::uint32_t kImageLetterS = 680;
inline constexpr std::uint32_t kImageLetterR = 682;
inline constexpr std::uint32_t kImageWaves = 683;
inline constexpr std::uint32_t kImageLettersFx = 684;
inline constexpr std::uint32_t kImageLetterI = 685;
inline constexpr std::uint32_t kImageLetterP = 686;
inline constexpr std::uint32_t kImageLettersLb = 687;
inline constexpr std::uint32_t kImageLettersLp = 688;
inline constexpr std::uint32_t kImageLettersSx = 689;
inline constexpr std::uint32_t kImageLetterV = 690;
inline constexpr std::uint32_t kImageLetterM = 691;
inline constexpr std::uint32_t kImageLetterA = 692;
// One octave of piano keys on their side (321 x 374, B on top).
inline constexpr std::uint32_t kImagePianoOctave = 693;
// One mask and one face per knob size class (13, 15, 21, 31, 41, 51 pixels).
inline constexpr std::uint32_t kImageFirstKnobMask = 694;
inline constexpr std::uint32_t kImageFirstKnobFace = 700;
// The digit font's characters 0 to 9, '.', ',', '+', '-', '/', ':', '%'.
inline constexpr std::uint32_t kImageFirstGlyph = 706;
inline constexpr std::uint32_t kImageCapitalS = 723;
inline constexpr std::uint32_t kImageCapitalM = 724;
inline constexpr std::uint32_t kImageCapitalR = 727;
inline constexpr std::uint32_t kImageCapitalB = 728;
inline constexpr std::uint32_t kImageCapitalE = 729;
inline constexpr std::uint32_t kImageCapitalX = 730;
inline constexpr std::uint32_t kImageBar = 731;
inline constexpr std::uint32_t kImageDottedBar = 732;
inline constexpr std::uint32_t kImagePlus = 733;
inline constexpr std::uint32_t kImageColorPickerToggle = 734;
inline constexpr std::uint32_t kImageEye = 735;
inline constexpr std::uint32_t kImageHouse = 736;
inline constexpr std::uint32_t kImageColorWheel = 737;
inline constexpr std::uint32_t kImageHalfDisc = 738;
// The Scrollbar region's buttons: the whole object, the selection.
inline constexpr std::uint32_t kImageZoomFull = 748;
inline constexpr std::uint32_t kImageZoomSelection = 749;
// The marks of event boxes and labels: a muted event, a shared source.
inline constexpr std::uint32_t kImageMuted = 750;
inline constexpr std::uint32_t kImageSharedSource = 751;
// The browser's refresh button: a circular arrow.
inline constexpr std::uint32_t kImageRefresh = 752;
// The marks of the inspector's event rows: an event's length, a sound of
// more than one channel.
inline constexpr std::uint32_t kImageEventLength = 753;
inline constexpr std::uint32_t kImageEventStereo = 754;
// The Curve pane's marks of a selected spline point (11 x 11) and of its
// tangent handles (9 x 9): in a focused pane, then in an unfocused one.
inline constexpr std::uint32_t kImageSplinePointFocused = 770;
inline constexpr std::uint32_t kImageSplinePointUnfocused = 771;
inline constexpr std::uint32_t kImageTangentHandleFocused = 772;
inline constexpr std::uint32_t kImageTangentHandleUnfocused = 773;
// The timeline ruler's cursor marks, small (9 x 6) and large (13 x 8) cells:
// two columns (normal, hovered), one row per play-cursor state.
inline constexpr std::uint32_t kImageCursorMarksSmall = 780;
inline constexpr std::uint32_t kImageCursorMarksLarge = 781;
