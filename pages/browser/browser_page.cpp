/*
 * Runs a page with a row of header buttons above an object browser and a file browser that share
 * the width through a splitter. OnResized is the centre: it places the header and both panels from
 * settings_, and option changes and splitter drags end in it. Clicks on header buttons arrive in
 * HandleEvent, while the gain slider and the splitter are not widgets and are handled in the
 * page's own mouse methods. Some settings also live in the panels, so they are pushed there by
 * ApplyToFilePanel and read back before saving. Signal listeners are connected while the page is
 * shown.
 */
#include "pages/browser/browser_page.h"

#include <algorithm>

#include "core/files/path_utils.h"
#include "core/setup/ini_file.h"
#include "app/lists/favorite_folders.h"
#include "core/text/text_compare.h"
#include "editor/view/editor_view.h"
#include "editor/view/region.h"
#include "gui/hints/hint_text_metrics.h"
#include "gui/skin/skin_bitmaps.h"
#include "gui/widgets/widget_event.h"
#include "gui/widgets/widget_window.h"
#include "gui/windows/menu_builder.h"
#include "gui/windows/popup_menu.h"
#include "pages/browser/browser_page_layout.h"
#include "pages/browser/button_roundness.h"
#include "editor/view/editor_view.h"
#include "editor/view/region.h"
#include "pages/frame/project_window_frame.h"
#include "pages/project/page_menu.h"

namespace {

constexpr std::int32_t kRoundedFace = 0;
constexpr std::int32_t kLeftRoundedFace = 1;
constexpr std::int32_t kRightRoundedFace = 2;
constexpr std::int32_t kSquareFace = 5;
constexpr std::uint8_t kDimmedIcon = 64;

// Shown, the button takes the face's place, kind and roundness (a changed
// kind or roundness drops its faces).
void Place(ButtonControl& button, bool shown, const Rect& face, const Rect& bound, std::int32_t kind,
           std::int32_t roundness) {
  button.SetVisible(shown);
  if (!shown) return;
  if (button.faceKind != kind) button.SetFaceKind(kind);
  button.SetFaceVariant(roundness);
  button.SetFaceRect(face, bound);
}

}  // namespace

// The parameter is moved into the file panel, so the code below reads the page's copy, services_.
BrowserPage::BrowserPage(FileBrowserServices services, ObjectBrowserServices objects)
    : services_(services), objects_(std::move(objects)), files_(std::move(services)) {
  id = kElementId;
  SkinBitmaps& skin = ProgramSkin();
  gain_.minimum = FileAudition::kSilentGain;
  gain_.maximum = FileAudition::kHighestGain;
  gain_.defaultValue = 0;
  gain_.decibelLaw = true;
  options_.id = kOptionsId;
  options_.SetFaceKind(kRoundedFace);
  options_.image = &skin.dropArrow[0];
  options_.acceptsRightClick = true;
  options_.SetParent(this);
  refresh_.id = kRefreshId;
  refresh_.SetFaceKind(kRoundedFace);
  refresh_.image = &skin.refreshIcon;
  refresh_.acceptsRightClick = true;
  refresh_.SetParent(this);
  for (int i = 0; i < kFavoriteButtons; ++i) {
    FavoriteFolderButton& button = favorites_[std::size_t(i)];
    // The gap is passed as a function, so the button gets the value for the button size of the
    // moment rather than the one at construction.
    button.SetUp(i, &services_.favorites, {services_.font, services_.scale, [this] { return Gap(); }});
    button.label = std::to_wstring(i + 1);
    button.font = services_.font;
    button.acceptsRightClick = true;
    button.SetParent(this);
  }
  addFavorite_.id = kAddFavoriteId;
  addFavorite_.image = &skin.plusIcon[0];
  addFavorite_.acceptsRightClick = true;
  addFavorite_.SetParent(this);
  autoAudition_.id = kAutoAuditionId;
  autoAudition_.SetFaceKind(kRoundedFace);
  autoAudition_.image = &skin.headphones[0];
  autoAudition_.highlightImage = &skin.headphones[1];
  autoAudition_.acceptsRightClick = true;
  autoAudition_.SetParent(this);
  objects_.font = services_.font;
  objects_.skin = &skin;
  objects_.dragHelper = services_.drag;
  objects_.SetParent(this);
  files_.SetParent(this);
  // The object browser starts with the page's focus; OnResized moves it when just one panel is
  // shown.
  SetFocusChild(&objects_);
  ApplyToFilePanel();
}

BrowserPage::~BrowserPage() {
  // The listeners close first, so no signal reaches the page while its children are being taken
  // off.
  favoritesListener_.Close();
  relayoutListener_.Close();
  appearanceListener_.Close();
  files_.Detach();
  objects_.Detach();
  autoAudition_.Detach();
  addFavorite_.Detach();
  for (FavoriteFolderButton& button : favorites_) button.Detach();
  refresh_.Detach();
  options_.Detach();
}

// Settings flow one way here, from settings_ to the panels. Run it after settings_ is replaced as
// a whole, or the panels keep their old state.
void BrowserPage::ApplyToFilePanel() {
  FileAudition& audition = files_.Audition();
  audition.SetAuditionControls(settings_.auditionControls);
  audition.SetAuditionGain(settings_.auditionGainValue);
  audition.auditionOnFocusTrack = settings_.auditionOnFocusTrack;
  audition.auditionOnBarStart = settings_.auditionOnBarStart;
  files_.auditionAuto = settings_.auditionAuto;
  autoAudition_.SetHighlighted(settings_.auditionAuto);
  // The two setters are called for a real change alone, which spares the panels needless work.
  if (files_.Tree().allFiles != settings_.allFiles) files_.SetAllFiles(settings_.allFiles);
  if (objects_.showStickies != settings_.stickieNotes) objects_.SetShowStickies(settings_.stickieNotes);
  objects_.dragReorder = settings_.dragReorder;
}

bool BrowserPage::LoadSettings(IniFile& setup, std::string_view section) {
  const std::optional<std::wstring> folder = ReadBrowserSettings(setup, section, settings_);
  // The settings go to the panels before the folder is set, so the folder is opened with the
  // stored file filter already in force.
  ApplyToFilePanel();
  if (folder) {
    // A stored folder that is no absolute path would be read against the
    // program's working folder: the Documents folder is shown instead.
    const bool usable = IsAbsolutePath(*folder) && IsValidPath(*folder);
    files_.SetFolder(usable ? *folder : (services_.documentsFolder ? services_.documentsFolder() : std::wstring()));
  }
  OnResized();
  return true;
}

bool BrowserPage::SaveSettings(IniFile& setup, std::string_view section) {
  // The gain, the stickies and the reordering have their live values in the panels, so these are
  // fetched before writing. The folder comes straight from the file panel.
  settings_.auditionGainValue = files_.Audition().Gain();
  settings_.stickieNotes = objects_.showStickies;
  settings_.dragReorder = objects_.dragReorder;
  WriteBrowserSettings(setup, section, settings_, files_.Folder());
  return true;
}

// The gap is 5/18 of the button size in whole pixels: 21 gives 105 / 18 = 5. OnResized and the
// splitter drag compute the same value, so they must change together.
std::int32_t BrowserPage::Gap() const { return (services_.buttonSize ? services_.buttonSize() : 21) * 5 / 18; }

std::int32_t BrowserPage::ButtonRoundness() const {
  return ButtonRoundnessFrom(services_.buttonRoundness);
}

void BrowserPage::OnResized() {
  // A layout still waiting in the listener would just repeat this one.
  relayoutListener_.CancelPending();
  const std::int32_t B = services_.buttonSize ? services_.buttonSize() : 21;
  const std::int32_t g = B * 5 / 18;
  // Button height plus a gap above and below: with 21 and 5 the header is 31 pixels high.
  headerHeight_ = B + 2 * g;
  const Rect& r = RectRef();
  const std::int32_t roundness = ButtonRoundness();
  const std::int32_t radius = BrowserCornerRadius(B, roundness);
  const std::int32_t buttonWidth = B + B / 7 + 2 * radius;
  const Rect bound{0, 0, r.width, headerHeight_};
  const bool files = settings_.showFileBrowser;
  Place(options_, true, {g, g, B, B}, bound, kRoundedFace, roundness);
  // The options button ends at g + B, and two more gaps separate it from what follows: with 21 and
  // 5 it ends at 26 and the next button starts at 36.
  std::int32_t x = B + 3 * g;
  Place(refresh_, files, {x, g, buttonWidth, B}, bound, kRoundedFace, roundness);
  // A hidden refresh button takes up no room.
  if (files) x += buttonWidth + g;
  if (files) {
    favoritesEnd_ = LayOutFavorites(x, B, g, radius);
  } else {
    for (FavoriteFolderButton& button : favorites_) button.SetVisible(false);
    addFavorite_.SetVisible(false);
  }
  // The audition controls keep to the right end, within 150 × s pixels.
  const bool audition = files && settings_.auditionControls;
  if (audition) {
    x = favoritesEnd_;
    const double s = services_.scale ? services_.scale() : 1.0;
    const std::int32_t room = static_cast<std::int32_t>(150 * s);
    // Moves the controls right until exactly the room is left. With width 600, gap 5, x 200 and
    // room 150, 395 pixels are free, so x grows by 245 to 445.
    if (r.width - g - x > room) x += r.width - g - x - room;
  }
  Place(autoAudition_, audition, {x, g, buttonWidth, B}, bound, kRoundedFace, roundness);
  // The knob holds the widest value text and half a line, and is the
  // application's text height high.
  const std::int32_t knobWidth =
      (services_.textWidth ? services_.textWidth(L"+99.99") : 5 * B / 2) + LineHeightOf(services_.font) / 2;
  const std::int32_t knobHeight = services_.textHeight ? services_.textHeight() : B;
  const Rect track{x + buttonWidth + g, g, r.width - g - (x + buttonWidth + g), B};
  // The slider needs at least one and a half knob widths, so a 50 pixel knob needs a 75 pixel
  // track. Below that, or without audition controls or colours, it gets an empty rectangle, which
  // also stops InGainSlider from matching.
  gain_.SetRect(audition && services_.colors != nullptr && track.width >= knobWidth * 3 / 2 ? track : Rect{},
                {knobWidth, knobHeight});

  BrowserPanelsInput input;
  input.width = r.width;
  input.height = r.height;
  input.buttonSize = B;
  input.showObjectBrowser = settings_.showObjectBrowser;
  input.showFileBrowser = settings_.showFileBrowser;
  input.objectBrowserWidth = settings_.objectBrowserWidth;
  // The plan decides which panels are shown and how the width is shared; a hidden panel keeps its
  // old rectangle.
  const BrowserPanelsPlan plan = PlanBrowserPanels(input);
  objects_.SetVisible(plan.objectShown);
  if (plan.objectShown) objects_.SetRect(plan.objectBrowser);
  files_.SetVisible(plan.fileShown);
  if (plan.fileShown) files_.SetRect(plan.fileBrowser);
  splitter_ = plan.splitter;
  // With one panel shown, it holds the page's focus.
  if (plan.objectShown != plan.fileShown) {
    Widget& only = plan.objectShown ? static_cast<Widget&>(objects_) : files_;
    if (FocusChild() != &only) {
      // Read before the focus child changes, so that the keyboard focus is moved just when the
      // page already had it.
      const bool focused = IsFocused();
      SetFocusChild(&only);
      if (focused) {
        // The focus goes to the innermost focus child, the widget that really takes the keys.
        Widget* deepest = &only;
        while (deepest->FocusChild() != nullptr) deepest = deepest->FocusChild();
        deepest->SetFocus();
      }
    }
  }
  InvalidateAll();
}

Rect BrowserPage::FocusFrameRect() const {
  const Widget* panel = objects_.IsFocused() && objects_.IsVisible() ? static_cast<const Widget*>(&objects_)
                        : files_.IsFocused() && files_.IsVisible() ? &files_
                                                                   : nullptr;
  if (panel == nullptr) return {};
  const Widget& list = panel == &objects_ ? static_cast<const Widget&>(objects_.list) : files_.List();
  const Rect& at = list.RectRef();
  // The list's position is relative to its panel, so both offsets are added, and the frame lies 2
  // pixels outside. A panel at 200 with a list at 4, 100 wide, gives x 202 and width 104.
  return {panel->RectRef().x + at.x - 2, panel->RectRef().y + at.y - 2, at.width + 4, at.height + 4};
}

bool BrowserPage::OnKey(int key, int flags) {
  // Repeats and releases are left to others, so a held Tab moves the focus once.
  if ((flags & (kKeyRepeat | kKeyReleased)) != 0) return false;
  if (key == kEscape) {
    files_.Audition().StopAudition();
    // Escape counts as handled even when nothing is playing.
    return true;
  }
  // Tab with Ctrl or Alt is left for other handlers.
  if (key != kTab || (flags & (kKeyCtrl | kKeyAlt)) != 0) return false;
  MoveFocusBetweenPanels((flags & kKeyShift) == 0);
  return true;
}

void BrowserPage::MoveFocusBetweenPanels(bool forward) {
  // Tab goes from the object browser to the file browser, Shift+Tab back;
  // past either end the focus leaves for the frame's current page, and
  // when nothing there takes it the other panel does.
  const bool inObjects = objects_.IsFocused();
  Widget* other = inObjects ? static_cast<Widget*>(&files_) : &objects_;
  // The focus stays on the page just when the other panel lies in the Tab direction and is
  // visible. From the object browser, Tab goes to a visible file browser, while Shift+Tab tries
  // the frame.
  const bool leaves = forward ? (!inObjects || !files_.IsVisible()) : (inObjects || !objects_.IsVisible());
  if (leaves && FocusFramePage(forward)) return;
  // With a single panel and no taker in the frame, the focus stays where it is.
  if (!other->IsVisible()) return;
  Widget* deepest = other;
  while (deepest->FocusChild() != nullptr) deepest = deepest->FocusChild();
  deepest->SetFocus();
}

bool BrowserPage::FocusFramePage(bool forward) {
  // A floating Browser window hands the focus to the main window's frame.
  ProjectWindowFrame* frame = FindProjectWindowFrame(this, services_.mainFrame);
  ProjectPage* page = frame != nullptr ? frame->CurrentPage() : nullptr;
  if (page == nullptr || !page->IsVisible()) return false;
  if (EditorView* editor = page->Editor()) {
    // The editor's regions are offered the focus from the first (Shift+Tab:
    // from the last) until one takes it.
    const auto& regions = editor->GetRegions();
    const auto count = static_cast<std::ptrdiff_t>(regions.size());
    for (std::ptrdiff_t i = 0; i < count; ++i)
      if (regions[static_cast<std::size_t>(forward ? i : count - 1 - i)]->TakeFocus()) return true;
    // When no region takes the focus, the caller is told so and the page itself is not tried.
    return false;
  }
  Widget* deepest = page;
  while (deepest->FocusChild() != nullptr) deepest = deepest->FocusChild();
  deepest->SetFocus();
  return true;
}

bool BrowserPage::InGainSlider(const WidgetEvent& event) const {
  const Rect& t = gain_.trackRect;
  // The right and bottom edges are outside: a track at 100 with width 50 is hit from 100 to 149.
  return !t.IsEmpty() && event.x >= t.x && event.x < t.Right() && event.y >= t.y && event.y < t.Bottom();
}

void BrowserPage::SetGain(std::int32_t gain) {
  files_.Audition().SetAuditionGain(gain);
  // The value is read back from the audition, so the setting holds what is really in use rather
  // than what was asked for.
  settings_.auditionGainValue = files_.Audition().Gain();
  Invalidate({0, 0, RectRef().width, headerHeight_});
}

bool BrowserPage::InSplitter(const WidgetEvent& event) const {
  return event.x >= splitter_.x && event.x < splitter_.Right() && event.y >= splitter_.y &&
         event.y < splitter_.Bottom();
}

bool BrowserPage::OnLeftDown(WidgetEvent& event) {
  if (InGainSlider(event)) {
    // Ctrl+click puts the gain back to 0, the slider's default, without starting a drag.
    if ((event.flags & kEventCtrl) != 0) {
      SetGain(0);
      return true;
    }
    WidgetEvent onTrack = event;
    // The slider counts from its track's left edge, not the page's. OnMouseMove subtracts the same
    // offset, and the two must agree or the knob jumps.
    onTrack.x -= gain_.trackRect.x;
    gain_.BeginDrag(files_.Audition().Gain(), onTrack);
    SetCapture();
    Invalidate({0, 0, RectRef().width, headerHeight_});
    return true;
  }
  if (splitter_.IsEmpty() || !InSplitter(event)) return false;
  const std::int32_t B = services_.buttonSize ? services_.buttonSize() : 21;
  SetCapture();
  draggingSplitter_ = true;
  dragPressX_ = event.x;
  // Two widths are kept because they can differ: savedWidth_ is the setting to restore on cancel,
  // while dragStartWidth_ is the width on screen less two gaps, from which the drag counts. With
  // button size 21, a panel 210 wide starts at 200.
  savedWidth_ = settings_.objectBrowserWidth;
  dragStartWidth_ = objects_.RectRef().width - 2 * (B * 5 / 18);
  return true;
}

bool BrowserPage::OnMouseMove(WidgetEvent& event) {
  if (gain_.dragging) {
    SetGain(gain_.ValueAt(event.x - gain_.trackRect.x));
    return true;
  }
  if (!draggingSplitter_) return false;
  const std::int32_t B = services_.buttonSize ? services_.buttonSize() : 21;
  // The width is worked out from the press position on each move, not from the last move, so
  // rounding and limits do not add up during the drag.
  settings_.objectBrowserWidth =
      DraggedObjectBrowserWidth(dragStartWidth_, event.x - dragPressX_, RectRef().width, B);
  OnResized();
  return true;
}

bool BrowserPage::OnLeftUp(WidgetEvent&) {
  if (!draggingSplitter_ && !gain_.dragging) return false;
  // Releasing the capture is enough: OnCaptureLost clears the drag state, and so covers a capture
  // lost in other ways too.
  ReleaseCapture();
  return true;
}

bool BrowserPage::OnRightDown(WidgetEvent&) {
  if (gain_.dragging) {
    // The gain from before the drag, and no context menu.
    SetGain(gain_.valueAtPress);
    ReleaseCapture();
    return true;
  }
  if (!draggingSplitter_) return false;
  // A right click cancels the drag: the setting from before the press returns and the panels are
  // laid out again before the capture goes.
  settings_.objectBrowserWidth = savedWidth_;
  OnResized();
  ReleaseCapture();
  return true;
}

void BrowserPage::OnCaptureLost() {
  // The common end of both drags. The values reached so far stay; undoing them is the work of
  // OnRightDown.
  if (gain_.dragging) {
    gain_.EndDrag();
    Invalidate({0, 0, RectRef().width, headerHeight_});
  }
  draggingSplitter_ = false;
  Invalidate(splitter_);
}

bool BrowserPage::UpdateCursor(Point point) {
  // During a drag the sizing cursor stays, even when the mouse runs ahead of the splitter.
  const bool over = draggingSplitter_ || (point.x >= splitter_.x && point.x < splitter_.Right() &&
                                          point.y >= splitter_.y && point.y < splitter_.Bottom());
  CursorRecord* wanted = over ? services_.sizingCursor : nullptr;
  // The result tells whether the cursor changed, so an unchanged one costs no window update.
  if (wanted == cursor) return false;
  cursor = wanted;
  if (Window() != nullptr && (Hovered() == this || Captured() == this)) Window()->UpdateCursor();
  return true;
}

void BrowserPage::BuildOptionsMenu(MenuBuilder& menu) {
  // Id 0 marks a caption, which gets a separator above it. The check marks of options that panels
  // hold themselves are read from the panels, the others from settings_.
  const struct {
    int id;
    const wchar_t* text;
    bool on;
  } items[] = {
      {kShowObjectBrowser, L"Show Object Browser", settings_.showObjectBrowser},
      {kShowFileBrowser, L"Show File Browser", settings_.showFileBrowser},
      {0, L"Object Browser Options:", false},
      {ObjectListView::kCommandShowStickies, L"Show Stickie Notes", objects_.showStickies},
      {ObjectListView::kCommandDragReorder, L"Enable Drag-Reordering", objects_.dragReorder},
      {0, L"File Browser Options:", false},
      {kShowFavoriteButtons, L"Show Favorite Buttons", settings_.favoriteButtons},
      {kShowAuditionControls, L"Show Audition Controls", settings_.auditionControls},
      {kAuditionOnFocusTrack, L"Audition on Focus Track", files_.Audition().auditionOnFocusTrack},
      {kAuditionOnBarStart, L"Audition on Bar Start", files_.Audition().auditionOnBarStart},
      {kShowAllFiles, L"Show All File Types", files_.Tree().allFiles},
  };
  // The captions are greyed items of ids no command uses.
  int caption = kCaptionIds;
  for (const auto& item : items) {
    if (item.id == 0) {
      menu.AddSeparator();
      menu.AddItemText(caption, item.text);
      // Captions take ids counting up from kCaptionIds, so greying one leaves the other alone.
      menu.EnableItem(caption++, false);
      continue;
    }
    menu.AddItemText(item.id, item.text);
    menu.CheckItem(item.id, item.on);
  }
}

void BrowserPage::ShowOptionsMenu() {
  const int chosen = ShowPageMenu(options_, [this](PopupMenu& menu) { BuildOptionsMenu(menu); });
  // A result of 0 means that nothing was chosen.
  if (chosen != 0) ToggleOption(chosen);
}

// Options that change the layout leave the switch with break and reach OnResized; the others
// return at once. False means the id is no option, which lets HandleCommand offer it to the file
// panel.
bool BrowserPage::ToggleOption(int commandId) {
  switch (commandId) {
    case kShowObjectBrowser:
      settings_.showObjectBrowser = !settings_.showObjectBrowser;
      // At least one panel stays shown: hiding the last one brings up the other.
      if (!settings_.showObjectBrowser) settings_.showFileBrowser = true;
      break;
    case kShowFileBrowser:
      settings_.showFileBrowser = !settings_.showFileBrowser;
      if (!settings_.showFileBrowser) settings_.showObjectBrowser = true;
      break;
    case ObjectListView::kCommandShowStickies:
    case ObjectListView::kCommandDragReorder:
      // The object browser switches its own flag, and the settings copy the result, so the two
      // cannot drift apart.
      objects_.HandleCommand(commandId);
      settings_.stickieNotes = objects_.showStickies;
      settings_.dragReorder = objects_.dragReorder;
      return true;
    case kShowFavoriteButtons: settings_.favoriteButtons = !settings_.favoriteButtons; break;
    case kShowAuditionControls:
      settings_.auditionControls = !settings_.auditionControls;
      files_.Audition().SetAuditionControls(settings_.auditionControls);
      break;
    case kAuditionOnFocusTrack:
      // The new value is the opposite of the audition's live flag, the one the menu shows, and is
      // then stored in both places.
      settings_.auditionOnFocusTrack = !files_.Audition().auditionOnFocusTrack;
      files_.Audition().auditionOnFocusTrack = settings_.auditionOnFocusTrack;
      return true;
    case kAuditionOnBarStart:
      settings_.auditionOnBarStart = !files_.Audition().auditionOnBarStart;
      files_.Audition().auditionOnBarStart = settings_.auditionOnBarStart;
      return true;
    case kShowAllFiles:
      settings_.allFiles = !files_.Tree().allFiles;
      files_.SetAllFiles(settings_.allFiles);
      return true;
    default: return false;
  }
  OnResized();
  return true;
}

std::int32_t BrowserPage::FavoriteCount() const {
  const FavoriteFolderList* list = services_.favorites.list;
  // Favourites beyond the number of buttons are not counted, and a missing list counts as empty.
  return list != nullptr ? std::min<std::int32_t>(std::int32_t(list->Count()), kFavoriteButtons) : 0;
}

// Returns where the next control starts. With B 21, g 5, radius 4, x 100 and three favourites, the
// buttons are 28, 24 and 24 wide with 1 pixel between them, the add button stands at 179 with
// width 28, and the result is 217.
std::int32_t BrowserPage::LayOutFavorites(std::int32_t x, std::int32_t B, std::int32_t g, std::int32_t radius) {
  const Rect bound{0, 0, RectRef().width, headerHeight_};
  const bool row = settings_.favoriteButtons && services_.favorites.list != nullptr;
  const std::int32_t n = row ? FavoriteCount() : 0;
  const std::int32_t inner = B + B / 7;
  const std::int32_t roundness = ButtonRoundness();
  for (std::int32_t i = 0; i < kFavoriteButtons; ++i) {
    const bool first = i == 0;
    const bool ninth = i == kFavoriteButtons - 1;
    // The outer buttons are wider by the radius, which leaves their rounded side room beside the
    // label.
    const std::int32_t width = inner + (first || ninth ? radius : 0);
    const std::int32_t kind = first ? kLeftRoundedFace : ninth ? kRightRoundedFace : kSquareFace;
    Place(favorites_[std::size_t(i)], i < n, {x, g, width, B}, bound, kind, roundness);
    if (i < n) x += width + 1;
  }
  const bool adds = row && n < kFavoriteButtons;
  // After favourites the add button closes the row and is rounded on the right alone; by itself it
  // is rounded on both sides and needs the radius twice.
  const std::int32_t addWidth = n > 0 ? inner + radius : inner + 2 * radius;
  Place(addFavorite_, adds, {x, g, addWidth, B}, bound, n > 0 ? kRightRoundedFace : kRoundedFace, roundness);
  // The add button sits 1 pixel after the row; two gaps follow.
  if (adds) return x + addWidth + 2 * g;
  // A full row has no add button, so the pixel added after its last button is taken back. Without
  // a row, x is unchanged.
  return row ? x - 1 + 2 * g : x;
}

void BrowserPage::UpdateFavoriteButtons() {
  const std::int32_t n = FavoriteCount();
  const std::wstring& shown = files_.Folder();
  bool match = false;
  for (std::int32_t i = 0; i < n; ++i) {
    FavoriteFolderButton& button = favorites_[std::size_t(i)];
    // Folder names are compared without regard to case, so the same folder written differently
    // still lights its button.
    const bool on = EqualsIgnoringCase(button.Folder(), shown);
    if (button.IsHighlighted() != on) button.SetHighlighted(on);
    match = match || on;
  }
  // Kept for later: it blocks a second insert of the shown folder from the add button and the
  // favourite menu.
  favoriteMatch_ = match;
  const std::uint8_t alpha = match ? kDimmedIcon : 255;
  if (addFavorite_.imageAlpha != alpha) {
    addFavorite_.imageAlpha = alpha;
    addFavorite_.InvalidateAll();
  }
  // A changed count of favourites changes the row.
  const bool attachedMatch = (n == 0 || favorites_[std::size_t(n - 1)].IsVisible()) &&
                             (n == kFavoriteButtons || !favorites_[std::size_t(n)].IsVisible());
  // The row fits when the last counted button is visible and the one after it is hidden: for 3
  // favourites, the third and the fourth. With the buttons switched off none is visible, so the
  // test is skipped.
  if (settings_.favoriteButtons && !attachedMatch) OnResized();
}

void BrowserPage::OnFavoriteClick(const FavoriteFolderButton& button, std::uint32_t flags) {
  const FavoriteFolderServices& favorites = services_.favorites;
  const int i = button.Index();
  const std::wstring folder = button.Folder();
  // The list may have become shorter than the row on screen, so a button past its end does
  // nothing.
  if (i >= FavoriteCount()) return;
  switch (flags & (kEventShift | kEventCtrl | kEventAlt)) {
    case 0:
      // A click on the lit favourite goes back to the folder left by the last favourite click, and
      // just once, as the remembered folder is used up. With none remembered, nothing happens.
      if (button.IsHighlighted()) {
        if (previousFolder_.empty()) return;
        const std::wstring back = std::move(previousFolder_);
        previousFolder_.clear();
        files_.SetFolder(back);
      } else {
        // Remembered before SetFolder, which replaces the folder it reads.
        previousFolder_ = files_.Folder();
        files_.SetFolder(folder);
      }
      return;
    case kEventCtrl:
      if (favorites.set) favorites.set(i, files_.Folder());
      return;
    case kEventAlt:
      if (favorites.remove) favorites.remove(i);
      return;
    // Combinations of modifiers, and Shift alone, do nothing.
    default: return;
  }
}

void BrowserPage::OnShown(bool shown) {
  // A hidden page drops its connections and any waiting calls, so it does no layout work until it
  // is shown again.
  if (!shown) {
    for (SignalCallback* listener : {&relayoutListener_, &appearanceListener_, &favoritesListener_}) {
      listener->DisconnectFromAll();
      listener->CancelPending();
    }
    return;
  }
  if (services_.buttonStyleChanged != nullptr) relayoutListener_.ConnectTo(*services_.buttonStyleChanged);
  if (services_.appearanceChanged != nullptr) appearanceListener_.ConnectTo(*services_.appearanceChanged);
  if (services_.favorites.changed != nullptr) favoritesListener_.ConnectTo(*services_.favorites.changed);
  // One listener serves both the list of favourites and the shown folder, since either can change
  // which button is lit.
  favoritesListener_.ConnectTo(files_.FolderChanged);
  DropRefreshFaces();
  // Changes made while the page was hidden were not heard, so the buttons and the layout are
  // brought up to date here.
  UpdateFavoriteButtons();
  OnResized();
}

void BrowserPage::DropRefreshFaces() {
  refresh_.ReleaseFaceImages();
  refresh_.InvalidateAll();
}

void BrowserPage::SetAuditionAuto(bool on) {
  settings_.auditionAuto = on;
  files_.auditionAuto = on;
  autoAudition_.SetHighlighted(on);
  // Switching off also silences what is playing; switching on plays the file at the caret at once,
  // if there is one.
  if (!on) {
    files_.Audition().StopAudition();
  } else if (FileEntry* caret = files_.CaretEntry()) {
    files_.Audition().Audition(*caret);
  }
}

bool BrowserPage::HandleEvent(WidgetEvent& event) {
  // New layout metrics: the page first, then its panels as the event goes on.
  if (event.code == kEventMetricsChanged) {
    OnResized();
    return false;
  }
  const bool click = event.code == kEventControlClicked || event.code == kEventControlRightClicked;
  const bool press = event.code == kEventControlPressed || event.code == kEventControlRightPressed;
  if (!press && !click) return false;
  // Only the header's buttons; data1 names the sender of these events.
  const auto* sender = reinterpret_cast<const Widget*>(event.data1);
  // The panels are children of the page too and so are excluded by name; widgets deeper inside
  // them fail the parent test.
  if (sender == nullptr || sender->Parent() != this || sender == &files_ || sender == &objects_) return false;
  // Presses are consumed without effect; the action follows with the click.
  if (press) return true;
  // The first four buttons act alike on a left and a right click; just the favourites tell them
  // apart.
  if (sender == &options_) {
    ShowOptionsMenu();
  } else if (sender == &refresh_) {
    files_.HandleCommand(FileBrowserPanel::kRefresh);
  } else if (sender == &autoAudition_) {
    SetAuditionAuto(!settings_.auditionAuto);
  } else if (sender == &addFavorite_) {
    if (!favoriteMatch_ && services_.favorites.insert) services_.favorites.insert(files_.Folder(), -1);
  } else if (event.code == kEventControlClicked) {
    // The cast holds because the page's other child widgets have been ruled out above.
    OnFavoriteClick(*static_cast<const FavoriteFolderButton*>(sender), event.flags);
  } else {
    ShowFavoriteMenu(static_cast<const FavoriteFolderButton*>(sender)->Index());
  }
  return true;
}

void BrowserPage::BuildFavoriteMenu(MenuBuilder& menu, int index) {
  const int count = FavoriteCount();
  const std::wstring folder = favorites_[std::size_t(index)].Folder();
  menu.AddItemText(kInsertFavorite, L"Insert New Favorite");
  menu.AddItemText(kOverwriteFavorite, L"Overwrite Favorite");
  menu.AddItemText(kDeleteFavorite, L"Delete Favorite");
  menu.AddItemText(kMoveFavoriteLeft, L"Move Left");
  menu.AddItemText(kMoveFavoriteRight, L"Move Right");
  // Insert is greyed when the shown folder is already a favourite or no button is left for
  // another.
  if (favoriteMatch_ || count >= kFavoriteButtons) menu.EnableItem(kInsertFavorite, false);
  if (EqualsIgnoringCase(folder, files_.Folder())) menu.EnableItem(kOverwriteFavorite, false);
  if (index == 0) menu.EnableItem(kMoveFavoriteLeft, false);
  // The last favourite has no right neighbour to change places with.
  if (index >= count - 1 || index == kFavoriteButtons - 1) menu.EnableItem(kMoveFavoriteRight, false);
}

void BrowserPage::RunFavoriteCommand(int commandId, int index) {
  const FavoriteFolderServices& favorites = services_.favorites;
  // The index is checked again because the list can change while the menu is open. The three
  // functions are required together, since a move needs both remove and insert.
  if (index >= FavoriteCount() || !favorites.insert || !favorites.set || !favorites.remove) return;
  // Copied before the removal, after which the button may stand for another folder.
  const std::wstring folder = favorites_[std::size_t(index)].Folder();
  switch (commandId) {
    case kInsertFavorite: favorites.insert(files_.Folder(), index); return;
    case kOverwriteFavorite: favorites.set(index, files_.Folder()); return;
    case kDeleteFavorite: favorites.remove(index); return;
    case kMoveFavoriteLeft:
    case kMoveFavoriteRight:
      favorites.remove(index);
      // The index counts in the list after the removal. From A, B, C, moving B right leaves A, C
      // and inserts at 2, giving A, C, B; moving it left inserts at 0, giving B, A, C.
      favorites.insert(folder, commandId == kMoveFavoriteLeft ? index - 1 : index + 1);
      return;
    default: return;
  }
}

void BrowserPage::ShowFavoriteMenu(int index) {
  if (index >= FavoriteCount()) return;
  FavoriteFolderButton& button = favorites_[std::size_t(index)];
  const bool highlighted = button.IsHighlighted();
  // The button is lit while its menu is open, to show which favourite the menu is for.
  if (!highlighted) button.SetHighlighted(true);
  const int chosen = ShowPageMenu(button, [this, index](PopupMenu& menu) { BuildFavoriteMenu(menu, index); });
  // Put back before the command runs, so that it does not overwrite a highlight the command's
  // changes bring about.
  if (!highlighted) button.SetHighlighted(false);
  RunFavoriteCommand(chosen, index);
}

void BrowserPage::ImportSelectedFiles() {
  // The lock is taken before the folder is looked up and held through the last import, so the
  // folder pointer stays valid for the whole loop.
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  DatabaseObject* folder = objects_.GetSubject(hold);
  if (folder == nullptr) return;
  for (const ListRow& row : files_.List().Rows()) {
    const auto* entry = static_cast<const FileEntry*>(row.data);
    // Skips rows that are not selected, files already in use and entries of kind kFileOther.
    if (!row.selected || entry->used || entry->kind == kFileOther) continue;
    objects_.ImportDroppedFile(hold, folder->GetProject(), folder, entry->GetFullPath(), false);
  }
}

bool BrowserPage::HandleCommand(int commandId) {
  if (commandId == FileBrowserPanel::kImport) {
    ImportSelectedFiles();
    return true;
  }
  if (commandId == ObjectListView::kCommandGoToProject || commandId == ObjectListView::kCommandGoToParent)
    return objects_.HandleCommand(commandId);
  // The file panel is asked last, just for ids that are no page option.
  return ToggleOption(commandId) || files_.HandleCommand(commandId);
}
