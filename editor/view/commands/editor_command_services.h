#pragma once
// What the editor's commands and keys use of the program, given to them at
// start-up: the transport and the object clipboard, the file and project
// work of the application, and the menus and dialogs other parts own (the
// track menu, the object and event property dialogs). Anything left empty
// makes its commands do nothing (they still count as handled).

#include <cstdint>
#include <functional>
#include <string>

#include "core/project_lock.h"
#include "core/refs/object_ref.h"

class Arrangement;
class Bitmap;
class MenuBuilder;
class Preset;
class DatabaseObject;
class EditorProfile;
class EditorView;
struct Event;
struct ScaleReport;
class ObjectClipboard;
class Sequence;
class Sound;
class Track;
class TransportController;
class Widget;

struct EditorCommandServices {
  std::function<TransportController*()> transport;
  std::function<ObjectClipboard*()> clipboard;

  // The track menu's command executor for the focus track (none: no
  // track); false lets the command go on to the frame.
  std::function<bool(EditorView&, int command, const ObjectRef& track)> trackMenu;

  // The project's save commands; true when the project was written.
  std::function<bool(const ObjectRef& project)> saveProject;
  std::function<bool(const ObjectRef& project)> saveProjectAs;
  std::function<void(const ObjectRef& project)> closeProject;
  // The content of the widget's window as a bitmap (false: none).
  std::function<bool(Widget& widget, Bitmap& picture)> captureWindow;
  // Keeps the picture as the project file's image (the start page shows it).
  std::function<void(const std::wstring& projectFile, Bitmap& picture)> storeProjectImage;

  std::function<void(const ObjectRef& sound)> saveSound;
  std::function<void(const ObjectRef& sound)> saveSoundAs;
  std::function<void(const ObjectRef& sound, bool selectionOnly)> exportSound;
  std::function<void(const ObjectRef& object, const ObjectRef& track, bool selectionOnly)> exportMidi;
  std::function<void(EditorView&, const ObjectRef& track)> exportBouncedAudio;
  std::function<void(const ObjectRef& arrangement)> renderBounceTracks;

  // The properties dialog of an object, owned by the view's window.
  std::function<void(EditorView&, const ObjectRef& object)> editObjectProperties;
  // The edit dialogs by their command id (adjust timing, transposition,
  // velocities, points, sound events, beat slice, the event properties),
  // run modally after the caller released the lock.
  std::function<void(EditorView&, int command)> editDialog;
  // Closes the editor: its page shows the project again, a window of its
  // own is hidden; nothing in the main window.
  std::function<void(EditorView&)> closeEditor;
  // The properties dialog of a new preset, modal; true for OK.
  std::function<bool(EditorView&, Preset&)> presetProperties;
  // The Find Matching Scale report, modal; the id of the button pressed.
  std::function<int(EditorView&, const ScaleReport&)> showScaleReport;
  // The application's track templates: whether there are any, their items
  // from the first id on, and the insertion of the one of an index.
  std::function<bool()> hasTrackTemplates;
  std::function<void(MenuBuilder&, int firstId)> addTrackTemplateItems;
  std::function<void(LockToken&, Arrangement&, int index)> insertTrackTemplate;
  // The editor profile properties dialog on a profile, over the view.
  std::function<void(EditorView&, EditorProfile&)> profileProperties;
  // The Marker and the Tempo Event Properties dialogs, modal, run after the
  // caller released the lock. The event is one of the object's (the dialog
  // finds it again under the lock before it reads it), or with isNew one
  // made for the dialog and in no object yet, which the caller inserts on
  // OK and frees otherwise. True for OK.
  std::function<bool(EditorView&, const ObjectRef& object, Event* event, bool isNew)> markerProperties;
  std::function<bool(EditorView&, const ObjectRef& object, Event* event, bool isNew)> tempoEventProperties;
  // Sound Event Properties on a sound event of the view's object (the
  // dialog finds it again under the lock), with the gain (0), fade-in (1)
  // or fade-out (2) time focused first (-1: the dialog's choice); modal,
  // run after the caller released the lock.
  std::function<void(EditorView&, Event* event, int startFocus)> soundEventProperties;
  // Parameter Event Properties on a parameter event of the view's object,
  // the same way.
  std::function<void(EditorView&, Event* event)> parameterEventProperties;
  // Opens the inner object of a sequence or sound event of the view's
  // arrangement in place under the event (the opener finds the event again
  // under the lock); run after the caller released the lock.
  std::function<void(EditorView&, const Event* event)> openEvent;

  // [Settings] LinkEditAndPlayCursor.
  std::function<void(bool)> setLinkEditAndPlayCursor;
};

void SetEditorCommandServices(EditorCommandServices services);
const EditorCommandServices& GetEditorCommandServices() noexcept;
