/*
 * Fills, lays out and drives the form from which a new project is set up. Signals connected in
 * OnShown lead to Refresh, which reads the service facts and the project, plans lines, rows and
 * highlights from them, and attaches or detaches children to match. A child's parent link is thus
 * the record of what is visible, and Layout and Paint both consult it. Clicks pass through
 * HandleEvent to OnClicked and on to menus, dialogs or the frame, while ticks recolour the
 * highlighted buttons. Layout must follow a refresh, because only it places the newly attached
 * children.
 */
#include "pages/project/new_project_form.h"

#include <algorithm>
#include <vector>

#include "core/catalogue/text_catalogue.h"
#include "core/files/path_utils.h"
#include "core/project_lock.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/painter/painter.h"
#include "gui/windows/popup_menu.h"
#include "model/project/project.h"
#include "pages/frame/project_window_frame.h"
#include "pages/project/new_project_menus.h"
#include "pages/project/page_menu.h"
#include "pages/project/project_page.h"
#include "pages/project/project_page_services.h"

namespace {

constexpr std::uint32_t kEmptyTextId = 196646;  // text.option.empty
constexpr const wchar_t* kGroupCaptions[4] = {L"Enabled audio inputs:", L"Enabled audio outputs:",
                                              L"Enabled MIDI inputs:", L"Enabled MIDI outputs:"};
// Indexed by Button, like kButtonIds, so the three lists must keep the same order. The texts of
// the three drop-downs are only initial ones; Refresh replaces them with the current choice.
constexpr const wchar_t* kButtonTexts[NewProjectForm::kButtonCount] = {
    L"New stereo project", L"Edit project name",      L"Configure audio",  L"Configure MIDI",
    L"Load plugin database", L"Configure plugin folders", L"Create a new arrangement", L"Create project"};
constexpr ColorValue kFace = ThemeColorRef(ThemePalette::kButtonFace);
constexpr ColorValue kText = ThemeColorRef(ThemePalette::kText);
constexpr ColorValue kPanel = ThemeColorRef(ThemePalette::kPanelBackground);

bool IsDropDown(int button) {
  return button == NewProjectForm::kProjectOption || button == NewProjectForm::kPluginOption ||
         button == NewProjectForm::kArrangementOption;
}

void InitCaption(TextLabel& label, const std::wstring& text) {
  label.text = text;
  label.textFlags = kTextWrapped;
  label.textColor = kText;
}

// Places a label at (x, y) with its text wrapped to the width; its bottom.
std::int32_t PlaceLabel(TextLabel& label, std::int32_t x, std::int32_t y, std::int32_t width) {
  // A narrow form can make the width negative, so at least 1 is passed on.
  label.SizeToText(std::max(width, 1));
  label.SetPosition(x, y);
  return y + label.RectRef().height;
}

}  // namespace

NewProjectForm::NewProjectForm(const ProjectPageEnvironment& environment) : env_(environment) {
  InitCaption(nameCaption_, L"Project name:");
  InitCaption(nameValue_, {});
  InitCaption(pathCaption_, L"File path:");
  InitCaption(pathValue_, {});
  for (std::size_t g = 0; g < 4; ++g) {
    InitCaption(groupCaptions_[g], kGroupCaptions[g]);
    for (TextLabel& line : lines_[g]) InitCaption(line, {});
  }
  InitCaption(folderCaption_, L"VST plugin scan folders:");
  for (TextLabel& line : folderLines_) InitCaption(line, {});
  // Only the labels that are always visible get their parent here; the device lines, the folder
  // caption and the folder lines wait for Refresh to attach them.
  for (Widget* w : {&nameCaption_, &nameValue_, &pathCaption_, &pathValue_}) w->SetParent(this);
  for (std::size_t g = 0; g < 4; ++g) groupCaptions_[g].SetParent(this);
  for (int b = 0; b < kButtonCount; ++b) {
    ButtonControl& button = buttons_[static_cast<std::size_t>(b)];
    if (IsDropDown(b)) {
      button.InitWithLabel(kButtonIds[b], kButtonTexts[b], this);
    } else {
      button.id = kButtonIds[b];
      button.SetLabel(kButtonTexts[b]);
      button.SetParent(this);
    }
  }
  refresh.SetPriority(12);
}

NewProjectForm::~NewProjectForm() {
  DisconnectAll();
  contentChanged.CancelPending();
  for (auto& button : buttons_) button.Detach();
}

const NewProjectServices* NewProjectForm::Services() const {
  return env_.services != nullptr ? &env_.services->newProject : nullptr;
}

std::uint32_t NewProjectForm::Now() const {
  const ProjectPageServices* s = env_.services;
  // Without a clock the time is always 0, so the elapsed time is 0 as well and the pulse stays at
  // its first frame.
  return s != nullptr && s->milliseconds ? s->milliseconds() : 0;
}

// Returns null outside a project page. It takes no lock; each caller in this file holds the shared
// project lock around the call and its use of the result.
Project* NewProjectForm::PageProject() const {
  ProjectPage* page = FindEnclosingProjectPage(const_cast<NewProjectForm*>(this));
  return page != nullptr ? page->GetProject() : nullptr;
}

void NewProjectForm::DisconnectAll() {
  for (SignalCallback* callback : {&refresh, &colors, &pulse}) {
    callback->DisconnectFromAll();
    // Disconnecting stops new calls; cancelling drops one that is already queued, which would
    // otherwise reach a hidden or destroyed form through its bare pointer.
    callback->CancelPending();
  }
}

void NewProjectForm::OnShown(bool shown) {
  // Done for showing as well as hiding, so that repeated showings do not pile up connections and a
  // changed project is connected afresh.
  DisconnectAll();
  if (!shown) return;
  if (const NewProjectServices* s = Services()) {
    for (Signal* source : s->refreshSignals)
      if (source != nullptr) refresh.ConnectTo(*source);
    if (s->appearance != nullptr) colors.ConnectTo(*s->appearance);
    if (env_.services->tick != nullptr) pulse.ConnectTo(*env_.services->tick);
  }
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    if (Project* project = PageProject()) refresh.ConnectTo(project->Changed);
  }
  Refresh();
  UpdateColors();
  // The pulse starts from its beginning and not from wherever the time spent hidden would put it.
  pulseStart_ = Now();
}

// Changes the parent only when it differs from the wanted state, so it can be called for every
// child at each refresh.
void NewProjectForm::Attach(Widget& child, bool attached) {
  if (attached && child.Parent() != this) child.SetParent(this);
  if (!attached && child.Parent() == this) child.Detach();
}

void NewProjectForm::ReadProject() {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  Project* project = PageProject();
  if (project == nullptr) return;
  const std::wstring& name = project->GetName();
  // The substitute text is for display only. The file name below is made from the real name and
  // has its own substitute.
  nameValue_.text = name.empty() ? GetText(kEmptyTextId) : name;
  if (project->GetFilePath().empty()) {
    // The path the first save gives it: a free folder under the project
    // root, a file of the project's name inside.
    std::wstring file = SafeFolderName(name);
    if (file.empty()) file = L"Project";
    // With the name "Song" the file is Song.tvk inside the free folder; when no usable name is
    // left it is Project.tvk.
    pathValue_.text = JoinPath(project->MakeUniqueFolderPath(), file) + L".tvk";
  }
}

void NewProjectForm::ShowLines(const NewProjectLines& lines) {
  for (std::size_t g = 0; g < 4; ++g) {
    for (std::size_t i = 0; i < NewProjectLines::kLinesPerGroup; ++i) {
      TextLabel& line = lines_[g][i];
      // Entries beyond kLinesPerGroup are not shown, and labels without an entry are detached so
      // that Layout gives them no space.
      const bool used = i < lines.groups[g].size();
      if (used) line.text = lines.groups[g][i];
      Attach(line, used);
    }
  }
  // Only the texts are set here. Whether the folder lines are visible also depends on the planned
  // rows, so Refresh attaches them.
  for (std::size_t i = 0; i < folderLines_.size(); ++i)
    folderLines_[i].text = i < lines.folders.size() ? lines.folders[i] : std::wstring();
}

void NewProjectForm::Refresh() {
  // This run reads everything anew, so a refresh still queued would only repeat it.
  refresh.CancelPending();
  const NewProjectServices* s = Services();
  facts_ = s != nullptr && s->facts ? s->facts() : NewProjectFacts{};
  // A reference into facts_, so the correction below also reaches the labels, lines and rows
  // planned from facts_ afterwards.
  NewProjectSettings& settings = facts_.settings;
  // With neither flag set the settings stand for a template, and a negative index means that it is
  // no longer among the facts. Storing the correction keeps the next refresh from meeting the lost
  // template again.
  if (!settings.stereo && !settings.surround && FindTemplate(facts_) < 0) {
    // The template went: back to a stereo project, for good.
    settings.stereo = true;
    settings.templateFile.clear();
    if (s != nullptr && s->storeSettings) s->storeSettings(settings);
  }
  ButtonAt(kProjectOption).SetLabel(ProjectOptionLabel(facts_));
  ReadProject();

  const NewProjectLines lines = PlanNewProjectLines(facts_);
  ShowLines(lines);
  const NewProjectRows rows = PlanNewProjectRows(facts_, lines);
  Attach(ButtonAt(kPluginOption), rows.options);
  Attach(ButtonAt(kArrangementOption), rows.options);
  if (rows.options) {
    ButtonAt(kPluginOption)
        .SetLabel(PluginOptionLabel(settings.plugin, facts_.databaseExists, facts_.databaseUpdate));
    ButtonAt(kArrangementOption).SetLabel(ArrangementOptionLabel(settings.arrangement));
  }
  Attach(folderCaption_, rows.pluginFolders);
  Attach(ButtonAt(kConfigureFolders), rows.pluginFolders);
  for (std::size_t i = 0; i < folderLines_.size(); ++i)
    Attach(folderLines_[i], rows.pluginFolders && i < lines.folders.size());
  Attach(ButtonAt(kCreate), rows.create);

  // While the name button is highlighted the other highlights are held back, so one step is
  // pointed out first. EditName clears the flag and posts the refresh that lets them in.
  if (!nameHighlight_) ApplyHighlights(PlanNewProjectHighlights(facts_, lines, rows));
  InvalidateAll();
  contentChanged.Emit();
}

bool NewProjectForm::Highlighted(Button button) const {
  switch (button) {
    case kEditName: return nameHighlight_;
    case kConfigureAudio: return highlights_.audio;
    case kConfigureFolders: return highlights_.folders;
    case kCreate: return highlights_.create;
    default: return false;
  }
}

void NewProjectForm::SetNormalFace(Button button) { ButtonAt(button).SetFaceColor(kFace, 0, kText); }

void NewProjectForm::ApplyHighlights(const NewProjectHighlights& wanted) {
  bool changed = false;
  const std::pair<bool NewProjectHighlights::*, Button> flags[] = {{&NewProjectHighlights::audio, kConfigureAudio},
                                                                   {&NewProjectHighlights::folders, kConfigureFolders},
                                                                   {&NewProjectHighlights::create, kCreate}};
  for (const auto& [flag, button] : flags) {
    // Only flags that change are touched, so an ordinary refresh does not disturb a running pulse.
    if (highlights_.*flag == wanted.*flag) continue;
    highlights_.*flag = wanted.*flag;
    // OnPulseTick recolours highlighted buttons only; without this reset a button that loses its
    // highlight would keep the colour of its last frame.
    SetNormalFace(button);
    changed = true;
  }
  // A new highlight begins at the start of the pulse.
  if (changed) pulseStart_ = Now();
}

void NewProjectForm::OnPulseTick() {
  if (!pulseOn_) return;
  // The unsigned subtraction stays right when the millisecond counter wraps: a start 16 before the
  // wrap and a time 16 after it give 32.
  const std::int32_t amount = PulseFrame(Now() - pulseStart_) * 2;
  for (const Button button : {kEditName, kConfigureAudio, kConfigureFolders, kCreate})
    if (Highlighted(button)) ButtonAt(button).SetFaceColor(kFace, amount, kText);
}

void NewProjectForm::StopPulse() {
  // Nothing in the form sets this back to true. The highlight flags stay as they are, so
  // Highlighted may still answer true while no button pulses.
  pulseOn_ = false;
  for (const Button button : {kEditName, kConfigureAudio, kConfigureFolders, kCreate}) SetNormalFace(button);
}

void NewProjectForm::UpdateColors() {
  colors.CancelPending();
  // The captions hold a resolved mixture of text and panel colour, not a theme reference, so it
  // must be worked out again whenever the appearance changes.
  const ColorValue caption = BlendColors(ResolveThemeColor(kText), ResolveThemeColor(kPanel), 128);
  for (TextLabel* label : {&nameCaption_, &pathCaption_, &folderCaption_}) label->textColor = caption;
  for (TextLabel& label : groupCaptions_) label.textColor = caption;
  InvalidateAll();
}

// Places the attached children from top to bottom for the given width and derives the height from
// where they end. With a button size of 36, a scale of 1 and a width of 600, u is 10, the buttons
// are 150 wide and start at 430, and text starting at 40 is wrapped to 370. It therefore ends at
// 410, 2u short of the button column. The wide rows run to 580, leaving 2u at the right edge.
void NewProjectForm::Layout(std::int32_t w) {
  const std::int32_t b = env_.ButtonSize();
  const std::int32_t u = b * 5 / 18;
  const auto wb = static_cast<std::int32_t>(150 * env_.Scale());
  const std::int32_t hb = std::max(b, 22);
  const std::int32_t right = w - wb - 2 * u;
  const std::int32_t textWidth = w - 8 * u - wb;
  const std::int32_t wideWidth = w - 6 * u;
  auto place = [&](Button button, std::int32_t x, std::int32_t y) { ButtonAt(button).SetRect({x, y, wb, hb}); };

  place(kProjectOption, 2 * u, 2 * u);
  // The gap is 2u, a separator of 2 pixels and 2u again. In the example above the option button
  // ends at 56 and this section starts at 98. Paint draws the line at 76, so its offset must
  // change together with this gap.
  const std::int32_t y0 = 2 * u + hb + 2 + 4 * u;
  std::int32_t y = PlaceLabel(nameCaption_, 4 * u, y0, textWidth);
  y = PlaceLabel(nameValue_, 4 * u, y + u, textWidth);
  y = PlaceLabel(pathCaption_, 4 * u, y + 2 * u, wideWidth);
  y = PlaceLabel(pathValue_, 4 * u, y + u, wideWidth);
  place(kEditName, right, y0);

  // Moves the shared y down past one device group and leaves 2u below it; detached lines take no
  // space.
  auto group = [&](std::size_t g) {
    y = PlaceLabel(groupCaptions_[g], 4 * u, y, textWidth) + u;
    for (TextLabel& line : lines_[g])
      if (IsAttached(line)) y = PlaceLabel(line, 4 * u, y, textWidth);
    y += 2 * u;
  };
  // The section's top is kept because the groups advance y, and the button is placed level with
  // the first caption afterwards.
  const std::int32_t y1 = y + 4 * u + 2;
  y = y1;
  group(kAudioInputGroup);
  group(kAudioOutputGroup);
  place(kConfigureAudio, right, y1);
  // Adds only 2u + 2, since the last group has already left its own 2u; the sum is the same
  // section gap of 4u + 2.
  const std::int32_t y2 = y + 2 * u + 2;
  y = y2;
  group(kMidiInputGroup);
  group(kMidiOutputGroup);
  place(kConfigureMidi, right, y2);

  y += 2 * u + 2;
  if (IsAttached(ButtonAt(kPluginOption))) {
    place(kPluginOption, 2 * u, y);
    y += hb + 2 * u;
    if (IsAttached(folderCaption_)) {
      const std::int32_t top = y;
      y = PlaceLabel(folderCaption_, 4 * u, y, textWidth) + u;
      for (TextLabel& line : folderLines_)
        if (IsAttached(line)) y = PlaceLabel(line, 4 * u, y, textWidth);
      place(kConfigureFolders, right, top);
      y += 2 * u;
    }
    // Completes the section gap in both cases: 2u was added either after the button or after the
    // folder lines.
    y += 2 + 2 * u;
  }
  if (IsAttached(ButtonAt(kArrangementOption))) {
    place(kArrangementOption, 2 * u, y);
    y += hb + 2 + 4 * u;
  }
  // The button is placed and its row counted in the height even while it is detached, so the form
  // does not change height when it appears.
  place(kCreate, right, y);
  const PixelSize before{RectRef().width, RectRef().height};
  SetSize(w, y + hb + 2 * u);
  // The parent is repainted as well, because a form that shrinks uncovers area outside its new
  // bounds.
  if ((before.width != w || before.height != RectRef().height) && Parent() != nullptr) Parent()->InvalidateAll();
}

void NewProjectForm::Paint(Painter& painter, const Rect& clip) {
  // Must be the same formula as in Layout, or the separators no longer fall in the middle of the
  // gaps.
  const std::int32_t u = env_.ButtonSize() * 5 / 18;
  const Rect option = ButtonAt(kProjectOption).GetRect();
  ShadeSet shades;
  MakeColorShades(shades, ResolveThemeColor(kPanel));
  // One separator goes above each section. The name and the two device sections are always there;
  // the others count only while their button is attached. The plug-in folders have no separator,
  // being part of the plug-in section.
  std::vector<std::int32_t> tops{nameCaption_.RectRef().y, groupCaptions_[kAudioInputGroup].RectRef().y,
                                 groupCaptions_[kMidiInputGroup].RectRef().y};
  for (const Button button : {kPluginOption, kArrangementOption, kCreate})
    if (IsAttached(ButtonAt(button))) tops.push_back(ButtonAt(button).GetRect().y);
  for (const std::int32_t top : tops)
    painter.FillRectClipped({option.x, top - 2 * u - 2, option.width, 2}, shades[2], 128, clip);
}

bool NewProjectForm::HandleEvent(WidgetEvent& event) {
  const bool click = event.code == kEventControlClicked || event.code == kEventControlRightClicked;
  const bool press = event.code == kEventControlPressed || event.code == kEventControlRightPressed;
  // Presses are consumed without effect; the action comes with the click. Left and right clicks
  // act alike.
  if (press) return true;
  if (!click) return false;
  // The event carries the sending widget as an integer, and its id selects the action. A click
  // without a sender is still consumed.
  if (const auto* sender = reinterpret_cast<const Widget*>(event.data1)) OnClicked(sender->id);
  return true;
}

void NewProjectForm::OnClicked(std::int32_t senderId) {
  const NewProjectServices* s = Services();
  switch (senderId) {
    case kButtonIds[kProjectOption]: ShowOptionMenu(kProjectOption); break;
    case kButtonIds[kPluginOption]: ShowOptionMenu(kPluginOption); break;
    case kButtonIds[kArrangementOption]: ShowOptionMenu(kArrangementOption); break;
    case kButtonIds[kEditName]: EditName(); break;
    case kButtonIds[kConfigureAudio]:
      if (s != nullptr && s->configure) s->configure(NewProjectDialog::kAudio);
      break;
    case kButtonIds[kConfigureMidi]:
      if (s != nullptr && s->configure) s->configure(NewProjectDialog::kMidi);
      break;
    case kButtonIds[kConfigureFolders]:
      if (s != nullptr && s->configure) s->configure(NewProjectDialog::kPluginFolders);
      break;
    case kButtonIds[kCreate]: HandOver(); break;
    default: break;
  }
}

void NewProjectForm::ShowOptionMenu(Button button) {
  const NewProjectServices* s = Services();
  // A copy, because a refresh may replace facts_ while the menu is open. The choice is then read
  // against the same facts from which the menu was built.
  const NewProjectFacts facts = facts_;
  const int chosen = ShowPageMenu(ButtonAt(button), [&](PopupMenu& menu) {
    if (button == kProjectOption)
      BuildProjectOptionMenu(menu, facts, [&](MenuBuilder&) {
        if (s != nullptr && s->addTemplateItems) s->addTemplateItems(menu, kFirstTemplateItem, kTemplateItemLimit);
      });
    else if (button == kPluginOption)
      BuildPluginOptionMenu(menu, facts);
    else
      BuildArrangementOptionMenu(menu, facts);
  });
  if (chosen == 0) return;
  NewProjectSettings settings = facts.settings;
  const bool store = button == kProjectOption  ? ApplyProjectOptionChoice(settings, chosen, facts)
                     : button == kPluginOption ? ApplyPluginOptionChoice(settings, chosen, facts.databaseExists)
                                               : ApplyArrangementOptionChoice(settings, chosen);
  // Only the copy is changed and passed on. The form itself shows the new choice once a Refresh
  // has read the facts again.
  if (store && s != nullptr && s->storeSettings) s->storeSettings(settings);
}

void NewProjectForm::EditName() {
  // The project is held by reference and the lock released before editName runs, so the lock is
  // not kept while the user edits.
  ObjectRef project;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    project.SetTarget(hold, PageProject());
  }
  if (project.Get() == nullptr) return;
  if (const NewProjectServices* s = Services(); s != nullptr && s->editName) s->editName(project);
  // The first use of the button ends this highlight, whether or not the name was changed, and it
  // does not come back during the form's life.
  if (nameHighlight_) {
    nameHighlight_ = false;
    SetNormalFace(kEditName);
  }
  refresh.Post();
}

void NewProjectForm::HandOver() {
  ProjectPage* page = FindEnclosingProjectPage(this);
  ProjectWindowFrame* frame = page != nullptr ? FindProjectWindowFrame(page) : nullptr;
  if (frame == nullptr) return;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  Project* project = page->GetProject();
  // A project that already has a file path is not handed over. The pulse is stopped only after all
  // the checks, so a click that leads nowhere leaves the highlight running.
  if (project == nullptr || !project->GetFilePath().empty()) return;
  StopPulse();
  frame->RequestCreation(project);
}
