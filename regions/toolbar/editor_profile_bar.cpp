/*
 * Shows the profiles that suit the editor, other than generic ones, as a row of joined buttons
 * with a right-click menu. Measure does the real setup: it fills the profile slots, labels and
 * attaches the buttons and stores their widths, so it must run before SetRect, which places them.
 * HandleEvent maps a clicked button to its slot and either queues a switch or opens the menu,
 * whose choice goes to RunCommand. Indexes here are positions on the bar; IndexOf finds the
 * matching place in the profile list.
 */
#include "regions/toolbar/editor_profile_bar.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include <string>

#include "app/setup/editor_profile_list.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/toolbar_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/editor_view_services.h"
#include "gui/windows/menu_builder.h"
#include "regions/toolbar/toolbar_element_support.h"
#include "regions/toolbar/toolbar_layout.h"
#include "regions/toolbar/toolbar_menu.h"
#include "regions/toolbar/toolbar_region.h"
#include "regions/toolbar/toolbar_services.h"

namespace {

constexpr int kSwitchProfile = 1, kDeleteProfile = 2, kCustomizeProfile = 3;

EditorProfileList* Profiles() { return GetEditorViewServices().profiles; }

// The list index of a profile; Count() when it is not listed.
std::size_t IndexOf(const EditorProfileList& list, const EditorProfile* profile) {
  for (std::size_t i = 0; i < list.Count(); ++i)
    if (&list.At(i) == profile) return i;
  return list.Count();
}

}  // namespace

EditorProfileBar::EditorProfileBar() {
  id = kElementId;
  for (int j = 0; j < kMaxButtons; ++j) {
    auto button = std::make_unique<ButtonControl>();
    button->Init(j, nullptr);
    button->image = nullptr;
    button->highlightImage = nullptr;
    button->ClearImages();
    button->acceptsRightClick = true;
    buttons_[static_cast<std::size_t>(j)] = std::move(button);
  }
}

EditorProfileBar::~EditorProfileBar() {
  relay_.DisconnectFromAll();
  // Detached while the buttons still exist, because buttons_ is destroyed before the base class
  // and would leave it with dead children.
  for (auto& button : buttons_)
    if (button->Parent() == this) button->SetParent(nullptr);
}

EditorProfile* EditorProfileBar::ProfileAt(int index) const {
  if (index < 0 || index >= count_) return nullptr;
  return static_cast<EditorProfile*>(profiles_[static_cast<std::size_t>(index)].Get());
}

std::int32_t EditorProfileBar::Measure(std::int32_t h) {
  relay_.DisconnectFromAll();
  EditorView* editor = ElementEditor(*this);
  EditorProfileList* list = Profiles();
  int n = 0;
  if (editor != nullptr && list != nullptr) {
    relay_.ConnectTo(list->Changed);
    for (std::size_t i = 0; i < list->Count() && n < kMaxButtons; ++i) {
      EditorProfile& profile = list->At(i);
      if (profile.Kind() == EditorProfileKind::kGeneric || !editor->ProfileSuits(profile)) continue;
      relay_.ConnectTo(profile.NameChanged);
      profiles_[static_cast<std::size_t>(n++)].Set(&profile);
    }
  }
  // count_ still holds the old number here: going from five profiles to three clears slots 3 and 4
  // and detaches their buttons.
  for (int j = n; j < count_; ++j) {
    profiles_[static_cast<std::size_t>(j)].Set(nullptr);
    if (buttons_[static_cast<std::size_t>(j)]->Parent() == this) buttons_[static_cast<std::size_t>(j)]->SetParent(nullptr);
  }
  // Set before the loop below, because ProfileAt refuses indexes from count_ upward.
  count_ = n;
  // The extra room the two outer buttons get on their outer sides; at h 28 and roundness 50 it is
  // 1400 / 700 = 2.
  const std::int32_t d = h * ToolbarRoundness() / 700;
  std::int32_t total = 0;
  for (int j = 0; j < n; ++j) {
    ButtonControl& button = *buttons_[static_cast<std::size_t>(j)];
    const bool first = j == 0, last = j == n - 1;
    if (n == 1) {
      button.SetFaceKind(kFaceRound);
      button.SetHorizontalPadding(0, 0);
    } else {
      button.SetFaceKind(first ? kFaceFlatRight : last ? kFaceFlatLeft : kFaceFlat);
      button.SetHorizontalPadding(first ? d : 0, last ? d : 0);
    }
    const EditorProfile* profile = ProfileAt(j);
    button.SetLabel(profile->Name());
    button.SetHighlighted(editor->Profile() == profile);
    std::int32_t w = ToolbarTextWidth(profile->Name()) + h;
    if (n > 1 && (first || last)) w += d;
    widths_[static_cast<std::size_t>(j)] = w;
    if (button.Parent() != this) button.SetParent(this);
    total += w;
  }
  // One unit of gap separates neighbours, as SetRect lays them out: widths 60, 50 and 60 make 172.
  // The empty bar is handled apart, as the formula would give -1.
  return n == 0 ? 0 : total + (n - 1);
}

void EditorProfileBar::SetRect(const Rect& slot) {
  const std::int32_t s = ToolbarSpacingUnit();
  Widget::SetRect({slot.x - s, slot.y - s, slot.width + 2 * s, slot.height + 2 * s});
  const std::int32_t all = RectRef().height;
  std::int32_t x = s;
  for (int j = 0; j < count_; ++j) {
    const std::int32_t w = widths_[static_cast<std::size_t>(j)];
    const std::int32_t left = j == 0 ? s : 1;
    const std::int32_t right = j == count_ - 1 && count_ > 1 ? s : 1;
    // The second rectangle extends the face over the gaps and into the margin s around the slot.
    // With s 4 and widths 60 and 50, the faces start at 4 and 65, and the second rectangles cover
    // 0 to 65 and 64 to 119.
    buttons_[static_cast<std::size_t>(j)]->SetFaceRect({x, s, w, slot.height}, {x - left, 0, w + left + right, all});
    x += w + 1;
  }
}

void EditorProfileBar::OnShown(bool shown) {
  if (!shown) relay_.DisconnectFromAll();
  RelayToToolbar(*this, relay_, shown);
  Widget::OnShown(shown);
}

bool EditorProfileBar::HandleEvent(WidgetEvent& event) {
  if (IsButtonPress(event)) return true;
  if (!IsButtonClick(event) && !IsButtonRightClick(event)) return false;
  for (int j = 0; j < count_; ++j) {
    if (event.data1 != reinterpret_cast<std::uintptr_t>(buttons_[static_cast<std::size_t>(j)].get())) continue;
    EditorView* editor = ElementEditor(*this);
    EditorProfile* profile = ProfileAt(j);
    if (editor == nullptr || profile == nullptr) return true;
    if (IsButtonRightClick(event))
      ShowMenu(j);
    else if (editor->Profile() != profile)
      editor->QueueProfileAction(kSwitchProfile, profile);
    return true;
  }
  return false;
}

void EditorProfileBar::BuildMenu(MenuBuilder& menu, int index) const {
  menu.AddItemText(kCustomize, L"Customize Editor Profile");
  menu.AddSeparator();
  menu.AddItemText(kDuplicate, L"Duplicate Editor Profile");
  menu.AddItemText(kDelete, L"Delete Editor Profile");
  menu.AddItemText(kMoveLeft, L"Move Left");
  menu.AddItemText(kMoveRight, L"Move Right");
  if (count_ <= 1) menu.EnableItem(kDelete, false);
  if (index <= 0) menu.EnableItem(kMoveLeft, false);
  if (index >= count_ - 1) menu.EnableItem(kMoveRight, false);
}

void EditorProfileBar::ShowMenu(int index) {
  ButtonControl& button = *buttons_[static_cast<std::size_t>(index)];
  // Only a highlight added here is taken off again, so the current profile's button keeps its own.
  const bool highlight = !button.IsHighlighted();
  if (highlight) button.SetHighlighted(true);
  const int chosen = RunMenuBelow(button, [this, index](MenuBuilder& menu) {
    BuildMenu(menu, index);
    return true;
  });
  DiscardPendingClicks();
  if (highlight) button.SetHighlighted(false);
  // The editor is looked up again after the menu closes rather than held across it, and RunCommand
  // does the same for the profile.
  if (EditorView* editor = ElementEditor(*this)) RunCommand(*editor, index, chosen);
}

void EditorProfileBar::RunCommand(EditorView& editor, int index, int command) {
  EditorProfile* profile = ProfileAt(index);
  EditorProfileList* list = Profiles();
  if (profile == nullptr || list == nullptr) return;
  const std::size_t at = IndexOf(*list, profile);
  if (at == list->Count()) return;
  switch (command) {
    case kCustomize: editor.QueueProfileAction(kCustomizeProfile, profile); break;
    case kDuplicate: list->Insert(at + 1, profile->Copy()); break;
    case kDelete: {
      const auto& ask = GetToolbarServices().confirm;
      const std::wstring question =
          fmt::format(L"Are you sure you want to delete the '{}' editor profile?", profile->Name());
      // Without a confirm callback nothing is deleted, and the only profile on the bar stays.
      if (count_ > 1 && ask && ask(*this, question)) editor.QueueProfileAction(kDeleteProfile, profile);
      break;
    }
    case kMoveLeft:
      if (index >= 1) {
        // The neighbour on the bar may be several places away in the list, with profiles the bar
        // leaves out in between. With A, a generic G and B listed, moving B left calls Move(2, 0).
        const std::size_t before = IndexOf(*list, ProfileAt(index - 1));
        if (before < at) list->Move(at, before);
      }
      break;
    case kMoveRight:
      if (index < count_ - 1) {
        const std::size_t after = IndexOf(*list, ProfileAt(index + 1));
        // IndexOf returns Count() for an unlisted profile, so that must be ruled out here; in the
        // move to the left, before < at already does so.
        if (after < list->Count() && after > at) list->Move(at, after);
      }
      break;
    default: break;
  }
}
