#include "gui/hints/hint_placement.h"

#include "gui/hints/hint_bubble.h"

bool PlaceHintOverRoot(HintBubble& bubble, const Widget& owner, const Rect& anchor, std::int32_t side) {
  Widget* root = const_cast<Widget*>(&owner);
  while (root->Parent() != nullptr) root = root->Parent();
  Rect inRoot = anchor;
  inRoot.x += owner.AbsolutePosition().x - root->AbsolutePosition().x;
  inRoot.y += owner.AbsolutePosition().y - root->AbsolutePosition().y;
  if (bubble.Place(inRoot, side, *root)) return true;
  bubble.Detach();
  return false;
}
