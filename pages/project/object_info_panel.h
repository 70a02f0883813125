#pragma once
// The info panel below a project page's object list: the bound object's
// icon and name, its properties button and its note button (the note as
// the button's hint), and up to six caption and value rows of facts about
// it. It follows every change of the object while shown.

#include <array>
#include <cstdint>
#include <vector>

#include "core/project_lock.h"
#include "core/refs/object_ref.h"
#include "core/signals/signal.h"
#include "gui/controls/button_control.h"
#include "gui/controls/text_label.h"
#include "gui/controls/tool_button.h"
#include "gui/widgets/widget.h"
#include "pages/project/object_info_rows.h"

class DatabaseObject;
struct ProjectPageEnvironment;

class ObjectInfoPanel : public Widget {
 public:
  static constexpr std::int32_t kPropertiesId = 65611;   // project.panelproperties
  static constexpr std::int32_t kStickieNoteId = 65612;  // project.panelstickienote
  static constexpr std::uint8_t kBandAlpha = 208;

  explicit ObjectInfoPanel(const ProjectPageEnvironment& environment);
  ~ObjectInfoPanel() override;
  ObjectInfoPanel(const ObjectInfoPanel&) = delete;
  ObjectInfoPanel& operator=(const ObjectInfoPanel&) = delete;

  // Binds the panel to the object (none: empty); the texts follow on the
  // next delivery of the refresh.
  void SetObject(LockToken& token, DatabaseObject* object, bool showIcon);
  DatabaseObject* Object() const;
  // Rebuilds the header and rows from the object (shared lock taken).
  void Refresh();
  void ApplyCaptionColors();

  void OnShown(bool shown) override;
  void OnResized() override;
  void Paint(Painter& painter, const Rect& clip) override;
  bool HandleEvent(WidgetEvent& event) override;

  // The rows shown, in order.
  std::vector<ObjectInfoRow> ShownRows() const;
  const TextLabel& NameLabel() const { return name_; }
  ToolButton& StickieButton() { return stickie_; }
  ButtonControl& PropertiesButton() { return properties_; }
  std::int32_t HeaderHeight() const;

 private:
  static void RefreshThunk(void* self) { static_cast<ObjectInfoPanel*>(self)->Refresh(); }
  static void LayoutThunk(void* self) { static_cast<ObjectInfoPanel*>(self)->OnResized(); }
  static void ColorThunk(void* self) { static_cast<ObjectInfoPanel*>(self)->ApplyCaptionColors(); }

  void ConnectToObject(DatabaseObject& object);
  // The note button's picture and hint; true when the project's new note
  // still asks for attention.
  bool RefreshNoteButton(DatabaseObject* object);
  // Clears that request and starts the button's pulse.
  void TakeNoteAttention();
  void ShowRows(const std::vector<ObjectInfoRow>& rows);
  void OpenProperties();
  void OpenNote();

  const ProjectPageEnvironment& env_;
  ObjectRef object_;
  bool showIcon_ = false;
  TextLabel icon_;
  TextLabel name_;
  ButtonControl properties_;
  ToolButton stickie_;
  std::array<TextLabel, kMaxObjectInfoRows> captions_;
  std::array<TextLabel, kMaxObjectInfoRows> values_;
  SignalCallback refresh_{this, &RefreshThunk};
  SignalCallback layout_{this, &LayoutThunk};
  SignalCallback colors_{this, &ColorThunk};
};
