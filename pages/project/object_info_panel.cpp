/*
 * Shows one bound object as a header with icon, name and two buttons, followed by rows of facts.
 * SetObject only stores the binding and posts refresh_; Refresh then copies the texts under a
 * shared project lock and ends with ShowRows and OnResized. Whether a child is attached to the
 * panel doubles as its visibility state, which layout and ShownRows both read. Signals from the
 * object, the metrics and the appearance arrive through three callbacks, which are disconnected
 * while the panel is hidden.
 */
#include "pages/project/object_info_panel.h"

#include <algorithm>
#include <cmath>

#include "core/platform/clock.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/hints/hint_text_metrics.h"
#include "gui/painter/painter.h"
#include "gui/skin/skin_bitmaps.h"
#include "model/objects/database_object.h"
#include "model/project/project.h"
#include "pages/project/project_page_services.h"

namespace {

constexpr std::int32_t kPropertiesFace = 1;
constexpr std::int32_t kNoteFace = 2;
constexpr std::uint32_t kWordBreak = 0x10;  // DT_WORDBREAK
constexpr ColorValue kNoteBackground = 0xA0F0F0;
constexpr std::int32_t kHintWidth = 300;

// Does nothing when the child is already in the wanted state, and never detaches a child that
// belongs to another parent.
void Attach(Widget& child, Widget& parent, bool attached) {
  if (attached && child.Parent() != &parent) child.SetParent(&parent);
  if (!attached && child.Parent() == &parent) child.Detach();
}

}  // namespace

ObjectInfoPanel::ObjectInfoPanel(const ProjectPageEnvironment& environment) : env_(environment) {
  refresh_.SetPriority(0);
  layout_.SetPriority(0);
  colors_.SetPriority(0);
  name_.textColor = ThemeColorRef(ThemePalette::kText);
  name_.textFlags = kWordBreak;
  properties_.id = kPropertiesId;
  properties_.SetFaceKind(kPropertiesFace);
  properties_.SetLabel(L"...");
  stickie_.id = kStickieNoteId;
  stickie_.SetFaceKind(kNoteFace);
  stickie_.toolHint.hintSide = kHintBelow;
  for (TextLabel& caption : captions_) caption.textFlags = kWordBreak;
  for (TextLabel& value : values_) {
    value.textFlags = kWordBreak;
    value.textColor = ThemeColorRef(ThemePalette::kText);
  }
}

ObjectInfoPanel::~ObjectInfoPanel() {
  // Callbacks are silenced before anything is taken apart, so a pending refresh cannot run on a
  // panel that is half torn down.
  for (SignalCallback* callback : {&refresh_, &layout_, &colors_}) {
    callback->DisconnectFromAll();
    callback->CancelPending();
  }
  object_.Reset();
  for (std::size_t i = 0; i < kMaxObjectInfoRows; ++i) {
    captions_[i].Detach();
    values_[i].Detach();
  }
  stickie_.Detach();
  properties_.Detach();
  name_.Detach();
  icon_.Detach();
}

DatabaseObject* ObjectInfoPanel::Object() const { return static_cast<DatabaseObject*>(object_.Get()); }

void ObjectInfoPanel::ConnectToObject(DatabaseObject& object) {
  refresh_.ConnectTo(object.ModifiedChanged);
  refresh_.ConnectTo(object.Changed);
}

void ObjectInfoPanel::SetObject(LockToken& /*token*/, DatabaseObject* object, bool showIcon) {
  showIcon_ = showIcon;
  if (object == Object()) return;
  // Signals of the previous object must be dropped before the new one is connected, or its changes
  // would keep refreshing this panel.
  refresh_.DisconnectFromAll();
  if (object != nullptr) {
    object_.Set(object, &refresh_);
    ConnectToObject(*object);
    Attach(properties_, *this, true);
    Attach(stickie_, *this, true);
  } else {
    object_.Reset();
  }
  // The name, icon and rows are left as they are until this posted refresh runs. It also detaches
  // everything when the object is null.
  refresh_.Post();
}

void ObjectInfoPanel::OnShown(bool shown) {
  if (!shown) {
    for (SignalCallback* callback : {&refresh_, &layout_, &colors_}) {
      callback->DisconnectFromAll();
      callback->CancelPending();
    }
    return;
  }
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    if (DatabaseObject* object = Object()) ConnectToObject(*object);
  }
  // Changes made while the panel was hidden were not delivered, so the content is rebuilt on
  // showing. The guard above has already ended, as Refresh takes the lock itself.
  Refresh();
  if (env_.metricsChanged != nullptr) layout_.ConnectTo(*env_.metricsChanged);
  if (env_.services != nullptr && env_.services->newProject.appearance != nullptr)
    colors_.ConnectTo(*env_.services->newProject.appearance);
  // An appearance change may also have been missed while colors_ was disconnected.
  ApplyCaptionColors();
}

// Reads the object, so the caller holds the project lock; Refresh calls it within its shared
// guard. A null object is treated like one with an empty note.
bool ObjectInfoPanel::RefreshNoteButton(DatabaseObject* object) {
  SkinBitmaps& skin = ProgramSkin();
  const bool hasNote = object != nullptr && !object->GetNote().empty();
  Bitmap* image = hasNote ? &skin.noteSheet : &skin.noteSheetTinted;
  if (stickie_.image != image) {
    stickie_.image = image;
    stickie_.InvalidateAll();
  }
  if (!hasNote) {
    stickie_.toolHint.hint.Clear();
    if (stickie_.toolHint.IsPulsing()) {
      stickie_.toolHint.SetPulsing(false);
      // Stopping the pulse may leave the picture partly transparent, so full opacity is restored.
      if (stickie_.imageAlpha != 255) {
        stickie_.imageAlpha = 255;
        stickie_.InvalidateAll();
      }
    }
    return false;
  }
  const std::int32_t m = env_.ButtonSize() * 5 / 18;
  stickie_.toolHint.hint.SetLayout(static_cast<std::int32_t>(kHintWidth * env_.Scale()), m,
                                   ThemeColorRef(ThemePalette::kText), kNoteBackground);
  stickie_.toolHint.hint.SetText(object->GetNote(), env_.font);
  stickie_.toolHint.ShowHint();
  // The unseen flag is read only from projects, so the type is checked before the cast. Other
  // objects can show a note but do not ask for attention.
  const auto* project = object->GetType() == ObjectType::Project ? static_cast<const Project*>(object) : nullptr;
  return stickie_.Parent() == this && project != nullptr && project->IsNoteUnseen();
}

void ObjectInfoPanel::TakeNoteAttention() {
  {
    // Clearing the flag is a write and needs the exclusive lock. Refresh released its shared lock
    // before this call, so the object and its flag are looked up again rather than taken over from
    // there.
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    DatabaseObject* object = Object();
    if (object == nullptr || object->GetType() != ObjectType::Project) return;
    auto& project = static_cast<Project&>(*object);
    if (!project.IsNoteUnseen()) return;
    // The flag must be cleared before the signal goes out. refresh_ listens to ModifiedChanged,
    // and a refresh that still found the flag set would lead back here.
    project.SetNoteUnseen(false);
    project.ModifiedChanged.Emit();
  }
  if (!stickie_.toolHint.IsPulsing()) stickie_.toolHint.SetPulsing(true);
}

void ObjectInfoPanel::Refresh() {
  // A direct call already does the work of a posted refresh, so the pending one is dropped.
  refresh_.CancelPending();
  std::vector<ObjectInfoRow> rows;
  bool attention = false;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    DatabaseObject* object = Object();
    const bool bound = object != nullptr;
    // The buttons are attached before RefreshNoteButton runs, because it reports attention only
    // when the note button is on this panel.
    Attach(name_, *this, bound);
    Attach(properties_, *this, bound);
    Attach(stickie_, *this, bound);
    attention = RefreshNoteButton(object);
    if (bound) {
      const Bitmap* icon = showIcon_ ? object->GetIcon(1) : nullptr;
      icon_.image = const_cast<Bitmap*>(icon);
      Attach(icon_, *this, icon != nullptr);
      // OnResized sets the name's x only when there is an icon and otherwise keeps the current
      // one. Without this line the name would stay indented after its icon has gone.
      if (icon == nullptr) name_.SetPosition(env_.ButtonSize() * 5 / 18, 0);
      name_.text = object->GetName();
      name_.InvalidateAll();
      rows = DescribeObjectInfo(hold, *object);
    } else {
      Attach(icon_, *this, false);
    }
  }
  // This takes the exclusive lock, so it has to wait until the shared guard's scope has ended. The
  // rows are local copies and need no lock from here on.
  if (attention) TakeNoteAttention();
  ShowRows(rows);
  OnResized();
}

// Rows fill the slots from index 0 without gaps, and entries beyond kMaxObjectInfoRows are
// ignored. ShownRows and OnResized rely on this when they stop at the first detached caption. An
// empty list detaches every row.
void ObjectInfoPanel::ShowRows(const std::vector<ObjectInfoRow>& rows) {
  for (std::size_t i = 0; i < kMaxObjectInfoRows; ++i) {
    const bool shown = i < rows.size();
    if (shown) {
      captions_[i].text = rows[i].caption;
      values_[i].text = rows[i].value;
      captions_[i].InvalidateAll();
      values_[i].InvalidateAll();
    }
    Attach(captions_[i], *this, shown);
    Attach(values_[i], *this, shown);
  }
}

std::vector<ObjectInfoRow> ObjectInfoPanel::ShownRows() const {
  std::vector<ObjectInfoRow> rows;
  for (std::size_t i = 0; i < kMaxObjectInfoRows && captions_[i].Parent() == this; ++i)
    rows.push_back({captions_[i].text, values_[i].text});
  return rows;
}

void ObjectInfoPanel::ApplyCaptionColors() {
  // Captions hold a computed colour, not a theme reference as the name and values do, so it has to
  // be worked out again when the appearance changes.
  const ColorValue color = BlendColors(ResolveThemeColor(ThemeColorRef(ThemePalette::kText)),
                                       ResolveThemeColor(ThemeColorRef(ThemePalette::kPanelBackground)), 128);
  for (TextLabel& caption : captions_) {
    caption.textColor = color;
    caption.InvalidateAll();
  }
}

std::int32_t ObjectInfoPanel::HeaderHeight() const {
  const std::int32_t b = env_.ButtonSize();
  // A button plus a margin above and below: size 36 gives 36 + 2 * 10 = 56. OnResized and Paint
  // both use this height, so the band and its contents stay aligned.
  return b + 2 * (b * 5 / 18);
}

void ObjectInfoPanel::OnResized() {
  layout_.CancelPending();
  const std::int32_t b = env_.ButtonSize();
  const std::int32_t m = b * 5 / 18;
  const std::int32_t h = HeaderHeight();
  const std::int32_t w = RectRef().width;
  const std::int32_t pairWidth = b + b / 7;
  if (icon_.Parent() == this && icon_.image != nullptr) {
    const std::int32_t size = icon_.image->Size().width;
    icon_.SetRect({m, (h - size) / 2, size, size});
    name_.SetPosition(size + 2 * m, 0);
  }
  const bool buttons = properties_.Parent() == this;
  for (TextLabel* label : {&name_}) label->font = env_.font;
  // Room for two buttons and their margins is kept free only while the buttons are attached. The
  // result may reach 0 on a narrow panel but not go below it.
  const std::int32_t nameWidth = std::max(0, w - 2 * m - (buttons ? 2 * (b + m) : 0));
  name_.SizeToText(nameWidth);
  // The height is known only after SizeToText has wrapped the name. A name taller than the header
  // starts at 0 instead of above the panel.
  name_.SetPosition(name_.RectRef().x, std::max(0, (h - name_.RectRef().height) / 2));
  // The buttons are placed from the right edge. With b = 36 and w = 300, m is 10 and pairWidth 41,
  // so the note face starts at 249 and the properties face at 207, with one pixel between them.
  const Rect stickieFace{w - m - pairWidth, m, pairWidth, b};
  const Rect propertiesFace{stickieFace.x - 1 - pairWidth, m, pairWidth, b};
  // The second rectangle is larger than the face: it spans the full header height and here reaches
  // from 248 to the panel's right edge at 300.
  stickie_.SetFaceRect(stickieFace, {stickieFace.x - 1, 0, stickieFace.width + 1 + m, h});
  properties_.SetFaceRect(propertiesFace, {propertiesFace.x - m, 0, propertiesFace.width + m + 1, h});
  if (stickie_.toolHint.hint.Parent() != nullptr) stickie_.toolHint.ShowHint();
  // This sample text sets the caption column for all rows. If it measures 70 with m = 10, values
  // start at x = 90 and captions wrap within 80, which leaves a margin between the columns.
  const std::int32_t measured = MeasureWrappedTextIn(env_.font, L"Sample rate: ", 0).width;
  const std::int32_t captionWidth = measured > 0 ? measured + 2 * m : 2 * m;
  std::int32_t y = h + m;
  for (std::size_t i = 0; i < kMaxObjectInfoRows && captions_[i].Parent() == this; ++i) {
    captions_[i].font = env_.font;
    values_[i].font = env_.font;
    captions_[i].SizeToText(std::max(1, captionWidth - m));
    captions_[i].SetPosition(m, y);
    values_[i].SizeToText(std::max(1, w - m - captionWidth));
    values_[i].SetPosition(captionWidth, y);
    // The taller of caption and value sets the step, so a wrapped value does not run into the next
    // row.
    y += std::max(captions_[i].RectRef().height, values_[i].RectRef().height) + m;
  }
}

void ObjectInfoPanel::Paint(Painter& painter, const Rect& clip) {
  // Theme colours are resolved on each paint, so the bands need no stored colour that could go
  // stale.
  const ColorValue panel = ResolveThemeColor(ThemeColorRef(ThemePalette::kPanelBackground));
  ShadeSet shades;
  MakeColorShades(shades, panel);
  const std::int32_t h = HeaderHeight();
  const Rect& own = RectRef();
  painter.FillRectClipped({0, 0, own.width, h}, shades[2], kBandAlpha, clip);
  painter.FillRectClipped({0, h, own.width, own.height - h}, shades[3], kBandAlpha, clip);
}

bool ObjectInfoPanel::HandleEvent(WidgetEvent& event) {
  // data1 is read as a widget pointer only after the event code shows that a control was clicked.
  if (event.code != kEventControlClicked) return false;
  const auto* sender = reinterpret_cast<const Widget*>(event.data1);
  if (sender == nullptr) return false;
  if (sender->id == kPropertiesId) {
    OpenProperties();
    return true;
  }
  if (sender->id == kStickieNoteId) {
    OpenNote();
    return true;
  }
  return false;
}

void ObjectInfoPanel::OpenProperties() {
  const ObjectListServices* services = env_.services != nullptr ? &env_.services->objectLists : nullptr;
  if (services == nullptr || !services->editProperties) return;
  // Both references are filled under the shared lock, but the service is called after the guard
  // has ended, so the properties editor does not run while this method holds the project lock.
  ObjectRef project;
  ObjectRef target;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    DatabaseObject* object = Object();
    if (object == nullptr) return;
    project.Set(object->GetProject());
    target.Set(object);
  }
  services->editProperties(project, target);
}

void ObjectInfoPanel::OpenNote() {
  const ObjectListServices* services = env_.services != nullptr ? &env_.services->objectLists : nullptr;
  if (services == nullptr || !services->openStickieNote) return;
  DatabaseObject* object = nullptr;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    object = Object();
  }
  if (object != nullptr) services->openStickieNote(object);
}
