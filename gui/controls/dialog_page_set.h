#pragma once
// A tab control carrying one modeless dialog page per tab (windows tree):
// the pages are made from their dialog resources inside the window that
// owns the tab control, each tab is captioned with the application's text
// for its page, and exactly one page is shown and enabled at a time.

#include <vector>

#include "gui/controls/control_wrapper.h"

class DialogPageSet : public ControlWrapper {
 public:
  explicit DialogPageSet(int controlId = 0, std::uint32_t flags = 0) : ControlWrapper(kControlPageSet, controlId, flags) {}
  ~DialogPageSet() override;

  // Binds the tab control, gives it the window's font and makes the pages.
  void Attach(void* hwnd) override;
  // Takes the list over (the caller's is left empty) and makes the pages.
  void SetPages(std::vector<int>& pageIds);
  // Destroys the pages there are and makes one per id.
  void CreatePages();
  // Hides the current page (the focus leaves it for the tab control first)
  // and shows the page of the index.
  void ShowPage(int index) override;
  // No pages and no tabs any more.
  void Clear();

  void* FindPageControl(int controlId) const override;
  bool HasPages() const override { return !pages_.empty(); }
  int CurrentPage() const { return currentPage_; }
  const std::vector<void*>& Pages() const { return pages_; }

 private:
  void DestroyPages();

  std::vector<int> pageIds_;
  int currentPage_ = -1;
  std::vector<void*> pages_;
};
