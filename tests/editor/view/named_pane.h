#pragma once
// A region that answers the focus offers of Tab by name: it takes the
// focus (writing its name into taken) unless its name is among refusing.
// It records each key offered to it and handles only M.

#include <set>
#include <string>
#include <utility>

#include "editor/view/region.h"

class NamedPane final : public Region {
 public:
  NamedPane(RegionType& descriptor, std::string& taken, const std::set<std::string>& refusing, std::string name)
      : Region(descriptor), taken_(taken), refusing_(refusing), name_(std::move(name)) {}
  bool TakeFocus() override {
    if (refusing_.count(name_) != 0) return false;
    taken_ = name_;
    return true;
  }
  bool OnKey(int virtualKey, int /*keyFlags*/) override {
    offered += name_ + ":" + static_cast<char>(virtualKey) + " ";
    return virtualKey == 'M';
  }
  std::string offered;

 private:
  std::string& taken_;
  const std::set<std::string>& refusing_;
  std::string name_;
};
