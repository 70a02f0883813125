/*
 * Carries clicks from the toolbar's transport buttons to the engine link or the edited object, and
 * shows the resulting state on the buttons. A click passes through HandleEvent to
 * RunTransportClick, which looks up the editor's top object and either changes its loop or punch
 * range or hands a request to the link. The way back runs through signals: TransportStateFollower
 * connects to the sources of the state and, on each signal, connects anew and reads it again. The
 * Power button also hangs its pulsing and its warning on that refresh. Project locks are taken in
 * short scopes, because several of these functions take their own.
 */
#include "regions/toolbar/transport_buttons.h"

#include <array>

#include "devices/surfaces/surface_engine_link.h"
#include "editor/view/editor_view.h"
#include "editor/view/editor_view_services.h"
#include "editor/view/timeline_services.h"
#include "engine/play_timeline.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/controls/color_setup.h"
#include "gui/controls/theme_palette.h"
#include "gui/skin/skin_bitmaps.h"
#include "model/objects/object_type.h"
#include "model/sequences/sequence.h"
#include "regions/toolbar/toolbar_element_support.h"
#include "regions/toolbar/toolbar_services.h"
#include "regions/toolbar/transport_menus.h"

namespace {

struct TransportRow {
  std::int32_t id;
  int icon;      // in the skin's transport icons
  int colorSet;  // of the lit face; -1 keeps the default
};

// The order must match TransportAction: RowOf indexes by the enum's value and TransportActionOf
// casts an index back. kLoop has the value 3, for example, and so finds id 65762 with icon 5.
constexpr std::array<TransportRow, 8> kRows = {{
    {65759, 0, ColorSetup::kPlayShades},
    {65760, 1, -1},
    {65761, 2, ColorSetup::kPlayShades},
    {65762, 5, ColorSetup::kPlayShades},
    {65764, 3, ColorSetup::kRecordShades},
    {65765, 4, ColorSetup::kRecordShades},
    {65766, 6, ColorSetup::kRecordShades},
    {65767, 7, ColorSetup::kRecordShades},
}};

const TransportRow& RowOf(TransportAction action) { return kRows[static_cast<std::size_t>(action)]; }

// For an object of another type, a metronome click posts null instead of the object.
bool TakesMetronome(const Sequence& object) {
  return object.GetType() == ObjectType::Arrangement || object.GetType() == ObjectType::Sound;
}

// Shared by the constructors of both button classes. Stop refuses right clicks because it has no
// menu, and its colour set of -1 leaves the highlight colour alone. The button keeps a pointer to
// the skin's icon.
void SetUpButton(ButtonControl& button, TransportAction action) {
  const TransportRow& row = RowOf(action);
  button.id = row.id;
  button.acceptsRightClick = action != TransportAction::kStop;
  button.image = &ProgramSkin().transportIcons[static_cast<std::size_t>(row.icon)];
  if (row.colorSet >= 0) button.SetHighlightColor(ShadeOf(row.colorSet, 0), ThemeColorRef(5));
}

// Shift sets the boundary at the snapped position, Alt from the selection;
// anything else switches the range on or off.
void RunRangeClick(TransportAction action, EditorView& editor, Sequence& object, bool lit, std::uint32_t flags) {
  // The comparison is exact, so Shift and Alt held together match neither case and the click
  // switches the range.
  const std::uint32_t m = flags & 7u;
  if (m == kEventShift || m == kEventAlt) {
    SetTransportRangeBoundary(action, editor, m == kEventAlt);
    return;
  }
  // Taken only after the boundary branch has returned, since SetTransportRangeBoundary takes a
  // shared lock of its own.
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  if (action == TransportAction::kLoop)
    object.SetLoopEnabled(token, !lit);
  else if (action == TransportAction::kPunchIn)
    object.SetPunchInEnabled(token, !lit);
  else
    object.SetPunchOutEnabled(token, !lit);
}

constexpr ColorValue kWarningRed = 0x0000FF;
constexpr int kWarningBlend = 128;
constexpr std::int32_t kWarningWidth = 300;

}  // namespace

// Null when no engine service is set or when the service has no link yet, so callers test the
// result before using it.
SurfaceEngineLink* TransportLink() {
  const ToolbarServices& services = GetToolbarServices();
  return services.engine ? services.engine() : nullptr;
}

// Without a position service the object's own play position stands in.
std::int64_t TransportCursorPosition(LockToken& token, Sequence& object) {
  const TimelineServices& services = GetTimelineServices();
  return services.transportPosition ? services.transportPosition(token, object) : object.playPosition.load();
}

void SetTransportRangeBoundary(TransportAction action, EditorView& editor, bool fromSelection) {
  SurfaceEngineLink* link = TransportLink();
  if (link == nullptr) return;
  Sequence* object = nullptr;
  std::int64_t position = 0;
  {
    // The lock covers the lookup and the snapping, and ends with this block, before the link is
    // called.
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    object = TopObject(editor, token);
    if (object == nullptr) return;
    position = TransportCursorPosition(token, *object);
    // With fromSelection the position goes to the link unsnapped.
    if (!fromSelection) position = editor.SnapToGridIfEnabled(token, position);
  }
  TransportView* view = &editor.AsTransportView();
  if (action == TransportAction::kLoop)
    link->SetObjectLoopBoundary(object, position, fromSelection, view);
  else if (action == TransportAction::kPunchIn)
    link->SetObjectPunchIn(object, position, fromSelection, view);
  else
    link->SetObjectPunchOut(object, position, fromSelection, view);
}

// Searches the rows because the ids have a gap at 65763. For an unknown id, action keeps its
// former value.
bool TransportActionOf(std::int32_t id, TransportAction& action) noexcept {
  for (std::size_t i = 0; i < kRows.size(); ++i)
    if (kRows[i].id == id) {
      action = static_cast<TransportAction>(i);
      return true;
    }
  return false;
}

std::int32_t TransportElementId(TransportAction action) noexcept { return RowOf(action).id; }

// Without an editor or an object the button is unlit and disabled. Power, Record and Metronome are
// lit only when the engine's object is this editor's object, so another object being recorded does
// not light Record here. Play, Loop and the punch buttons read the object itself.
TransportState ReadTransportState(TransportAction action, EditorView* editor) {
  if (editor == nullptr) return {};
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  Sequence* object = TopObject(*editor, token);
  if (object == nullptr) return {};
  SurfaceEngineLink* link = TransportLink();
  switch (action) {
    case TransportAction::kPower: return {link != nullptr && link->CurrentObject() == object, true};
    case TransportAction::kStop: return {false, true};
    case TransportAction::kPlay: return {object->IsPlaying(), true};
    case TransportAction::kLoop: return {object->IsLoopEnabled(), true};
    case TransportAction::kRecord: return {link != nullptr && link->RecordingObject() == object, true};
    case TransportAction::kMetronome: return {link != nullptr && link->MetronomeObject() == object, true};
    case TransportAction::kPunchIn: return {object->IsPunchInEnabled(), true};
    case TransportAction::kPunchOut: return {object->IsPunchOutEnabled(), true};
  }
  return {};
}

void RunTransportClick(TransportAction action, EditorView* editor, std::uint32_t flags) {
  if (editor == nullptr) return;
  Sequence* object = nullptr;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    object = TopObject(*editor, token);
  }
  if (object == nullptr) return;
  // Read after the lookup's lock has ended, as ReadTransportState takes a shared lock itself.
  const bool lit = ReadTransportState(action, editor).lit;
  if (action == TransportAction::kLoop || action == TransportAction::kPunchIn || action == TransportAction::kPunchOut) {
    RunRangeClick(action, *editor, *object, lit, flags);
    return;
  }
  SurfaceEngineLink* link = TransportLink();
  if (link == nullptr) return;
  switch (action) {
    case TransportAction::kPower: link->TogglePlayTarget(object); break;
    case TransportAction::kStop: link->StopObject(object, &editor->AsTransportView()); break;
    case TransportAction::kPlay: link->TogglePlayObject(object); break;
    // A lit button posts null to end what it shows; an unlit one posts the object.
    case TransportAction::kRecord: link->PostRecordObject(lit ? nullptr : object); break;
    case TransportAction::kMetronome:
      link->PostMetronomeObject(lit || !TakesMetronome(*object) ? nullptr : object);
      break;
    default: break;
  }
}

// Hiding only disconnects, so a hidden button hears nothing. Showing must therefore refresh at
// once to catch up on changes made meanwhile.
void TransportStateFollower::Follow(bool shown) {
  callback_.DisconnectFromAll();
  if (shown) Refresh();
}

// Drops all connections and makes them again, because the editor may have moved to another object
// since the last refresh. The link's and the engine's signals are connected even without an
// editor.
void TransportStateFollower::Connect(EditorView* editor) {
  callback_.DisconnectFromAll();
  if (SurfaceEngineLink* link = TransportLink()) callback_.ConnectTo(link->ObjectsChanged());
  if (Signal* engine = GetEditorViewServices().engineStateChanged) callback_.ConnectTo(*engine);
  if (editor == nullptr) return;
  ConnectToEditedObject(callback_, *editor);
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  if (Sequence* object = TopObject(*editor, token)) {
    callback_.ConnectTo(object->LoopChanged);
    callback_.ConnectTo(object->PunchChanged);
    callback_.ConnectTo(object->PlaybackEnded);
    if (PlayTimeline* timeline = object->GetPlayTimeline()) callback_.ConnectTo(timeline->PlayStateChanged);
  }
}

void TransportStateFollower::Refresh() {
  EditorView* editor = ElementEditor(button_);
  // Connecting comes before reading, so a change between the two still brings a signal instead of
  // being missed.
  Connect(editor);
  const TransportState state = ReadTransportState(action_, editor);
  button_.SetHighlighted(state.lit);
  SetButtonEnabled(button_, state.enabled);
  if (litChanged_ != nullptr) litChanged_(button_, state.lit);
}

// The follower's initializer in the class reads action_, so action_ has to stay declared before
// state_.
TransportButton::TransportButton(TransportAction action) : action_(action) { SetUpButton(*this, action); }

void TransportButton::OnShown(bool shown) {
  images_.Follow(shown);
  state_.Follow(shown);
}

void TransportButton::OnResized() {
  ButtonControl::OnResized();
  if (action_ != TransportAction::kStop && action_ != TransportAction::kPlay && action_ != TransportAction::kRecord)
    return;
  // Only a square face gets the inset, an eighth of its height on all sides: a face 40 high gets
  // 5.
  const Rect& face = FaceRect();
  if (faceKind != 0 || face.width != face.height) return;
  const std::int32_t inset = face.height / 8;
  // Testing two sides is enough since all are set alike. The early return avoids a needless
  // redraw.
  if (contentInsets[1] == inset && contentInsets[0] == inset) return;
  for (std::int32_t& side : contentInsets) side = inset;
  InvalidateAll();
}

bool TransportButton::HandleEvent(WidgetEvent& event) {
  // A press is claimed but does nothing yet; the action waits for the click.
  if (IsButtonPress(event)) return true;
  if (IsButtonRightClick(event)) {
    ShowTransportMenu(action_, *this);
    return true;
  }
  if (!IsButtonClick(event)) return false;
  RunTransportClick(action_, ElementEditor(*this), event.flags);
  return true;
}

PowerButton::PowerButton() {
  SetUpButton(*this, TransportAction::kPower);
  toolHint.hintSide = kHintBelow;
}

// Closed before the members are destroyed, so that no heartbeat reaches a button that is partly
// gone.
PowerButton::~PowerButton() { pulseCallback_.Close(); }

void PowerButton::OnShown(bool shown) {
  images_.Follow(shown);
  // Hiding must stop the pulse here, because Follow(false) does not refresh and so never reaches
  // OnLitChanged.
  if (!shown) SetPulsing(false);
  state_.Follow(shown);
  ToolButton::OnShown(shown);
}

// A triangle wave. With a period of 3000, 750 ms gives 750 * 32 / 1500 = 16, 1500 ms gives 31 and
// 2999 ms gives 0. The -1 on the falling half keeps u below half, so the result never reaches 32.
int PowerButton::PulseStep(std::uint32_t elapsedMs) noexcept {
  const std::uint32_t t = elapsedMs % kPulsePeriodMs;
  const std::uint32_t half = kPulsePeriodMs / 2;
  const std::uint32_t u = t < half ? t : kPulsePeriodMs - 1 - t;
  return static_cast<int>(u * kPulseSteps / half);
}

void PowerButton::OnLitChanged(ButtonControl& button, bool lit) {
  // The cast holds because only PowerButton passes this function to its follower.
  auto& power = static_cast<PowerButton&>(button);
  power.SetPulsing(!lit && power.IsShown());
  const ToolbarServices& services = GetToolbarServices();
  power.SetWarning(lit && services.noInterfaces && services.noInterfaces());
}

void PowerButton::SetWarning(bool warning) {
  // Every refresh comes through here, so the colours and the hint are rebuilt only when the
  // warning changes.
  if (warning == warning_) return;
  warning_ = warning;
  const ColorValue reddish = BlendColors(ResolveThemeColor(ThemeColorRef(2)), kWarningRed, kWarningBlend);
  SetHighlightColor(warning ? reddish : ShadeOf(ColorSetup::kPlayShades, 0), ThemeColorRef(5));
  ReleaseFaceImages();
  HintBubble& bubble = toolHint.hint;
  bubble.Clear();
  if (warning) {
    bubble.SetLayout(kWarningWidth, ToolbarSpacingUnit(), ThemeColorRef(3), ThemeColorRef(1));
    bubble.AddLine(L"Audio and MIDI monitoring is unavailable. Please check your setup in the Interfaces dialog.",
                   GetEditorViewServices().normalFont);
  }
  toolHint.ShowHint();
}

// Starts or stops listening to the heartbeat. Disconnecting alone could leave a call waiting, so
// pending ones are cancelled too. Stopping also puts the resting face colour back, whatever step
// the pulse had reached.
void PowerButton::SetPulsing(bool pulsing) {
  if (pulsing == pulsing_) return;
  pulsing_ = pulsing;
  pulseCallback_.DisconnectFromAll();
  pulseCallback_.CancelPending();
  if (pulsing) {
    pulseStart_ = NowMs();
    if (Signal* heartbeat = GetTimelineServices().heartbeat) pulseCallback_.ConnectTo(*heartbeat);
    return;
  }
  SetFaceColor(ThemeColorRef(2), 0, ThemeColorRef(3));
}

// Passes twice the step, 0 to 62, as the shade; 0 is also the value at rest, so the pulse starts
// from the resting face.
void PowerButton::OnPulseTick() {
  if (!pulsing_) return;
  // Each of the steps' face images is made once for the button's size and
  // then found again in the image registry.
  SetFaceColor(ThemeColorRef(2), 2 * PulseStep(NowMs() - pulseStart_), ThemeColorRef(3));
}

bool PowerButton::HandleEvent(WidgetEvent& event) {
  if (IsButtonPress(event)) return true;
  if (IsButtonRightClick(event)) {
    ShowTransportMenu(TransportAction::kPower, *this);
    return true;
  }
  if (!IsButtonClick(event)) return false;
  RunTransportClick(TransportAction::kPower, ElementEditor(*this), event.flags);
  return true;
}
