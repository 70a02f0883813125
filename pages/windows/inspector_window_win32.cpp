/*
 * Keeps the floating inspector linked to the shown editor from Show until Hide, destruction or the
 * signal that this editor is leaving.
 */
#include "pages/windows/page_windows.h"

InspectorWindow::InspectorWindow(WindowClassRecord* cls, InspectorWindowLink link)
    : InspectorWindowPage(std::move(link.services)),
      PageWindow(cls, inspector, 65547, kInitialFrame),
      link_(std::move(link)) {
  // At once: the editor must be let go before it is destroyed.
  leaving_.SetPriority(SignalCallback::kImmediate);
  if (link_.editorLeaving != nullptr) leaving_.ConnectTo(*link_.editorLeaving);
}

InspectorWindow::~InspectorWindow() {
  leaving_.Close();
  // The inspector sits in a base class that outlives the window part, so it is unlinked
  // explicitly.
  inspector.SetEditor(nullptr);
}

bool InspectorWindow::Show() {
  inspector.SetEditor(link_.shownEditor ? link_.shownEditor() : nullptr);
  return PageWindow::Show();
}

bool InspectorWindow::Hide() {
  inspector.SetEditor(nullptr);
  return PageWindow::Hide();
}

void InspectorWindow::OnEditorLeaving() {
  // Another editor's leaving must not unlink the one shown here, hence the comparison.
  if (link_.leavingEditor && inspector.Editor() != nullptr && inspector.Editor() == link_.leavingEditor())
    inspector.SetEditor(nullptr);
}
