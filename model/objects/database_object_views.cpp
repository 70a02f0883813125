// Per-view display state of objects in the object list views.
#include "model/objects/database_object.h"

DatabaseObject::ViewState* DatabaseObject::FindViewState(const void* view) {
  for (ViewState& s : viewStates_)
    if (s.view == view) return &s;
  return nullptr;
}

const DatabaseObject::ViewState* DatabaseObject::FindViewState(const void* view) const {
  for (const ViewState& s : viewStates_)
    if (s.view == view) return &s;
  return nullptr;
}

void DatabaseObject::ForgetView(const void* view) {
  for (auto it = viewStates_.begin(); it != viewStates_.end(); ++it)
    if (it->view == view) {
      // Erasing invalidates the iterator, so the loop has to end here. One removal is enough
      // because SetViewFlag adds a record only when the view has none.
      viewStates_.erase(it);
      return;
    }
}

bool DatabaseObject::IsExpanded(const void* view) const {
  const ViewState* s = FindViewState(view);
  return s != nullptr && s->expanded;
}

bool DatabaseObject::IsSelected(const void* view) const {
  const ViewState* s = FindViewState(view);
  return s != nullptr && s->selected;
}

// Returns whether the flag changed. A missing record counts as both flags off, so switching off
// creates nothing, while switching on adds a record with just that flag set.
bool DatabaseObject::SetViewFlag(const void* view, bool on, bool ViewState::*flag) {
  ViewState* s = FindViewState(view);
  if (s == nullptr) {
    if (!on) return false;
    ViewState fresh{view, false, false};
    fresh.*flag = true;
    viewStates_.push_back(fresh);
    return true;
  }
  if (s->*flag == on) return false;
  s->*flag = on;
  return true;
}

bool DatabaseObject::SetExpanded(const void* view, bool on) {
  if (!on && IsExpanded(view)) {
    // Collapsing: rows that disappear lose their selection in this view.
    const TypeMask all(0xFFFFFFFFu);
    // The walk enters only descendants that are expanded in this view. The method's result reports
    // the expanded flag alone, not the selections cleared here.
    for (DatabaseObject* d = children_.First(); d != nullptr; d = NextVisible(this, view, d, all))
      if (ViewState* ds = d->FindViewState(view)) ds->selected = false;
  }
  return SetViewFlag(view, on, &ViewState::expanded);
}

bool DatabaseObject::SetSelected(LockToken& token, const void* view, bool on) {
  return SetViewFlag(view, on, &ViewState::selected);
}

// A row counts when it or a descendant has a wanted type, so the row returned may only lead to a
// match. With mask Sound, root holding an expanded folder F (sound S) and then an empty folder G:
// F gives S, and S climbs to F, passes over G and gives null.
DatabaseObject* DatabaseObject::NextVisible(const DatabaseObject* root, const void* view,
                                            const DatabaseObject* current, TypeMask typeMask) {
  if (current->children_.First() != nullptr && current->typeMask_.Meets(typeMask) && current->IsExpanded(view)) {
    for (DatabaseObject* c = current->children_.First(); c != nullptr; c = current->children_.Next(c))
      if (c->GetTypeMaskWithSelf().Meets(typeMask)) return c;
  }
  for (const DatabaseObject* c = current; c != root && c->parent_ != nullptr; c = c->parent_) {
    for (DatabaseObject* s = c->parent_->children_.Next(c); s != nullptr; s = c->parent_->children_.Next(s))
      if (s->GetTypeMaskWithSelf().Meets(typeMask)) return s;
    if (c->parent_ == root) break;
  }
  return nullptr;
}
