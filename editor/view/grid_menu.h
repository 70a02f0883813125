#pragma once
// The grid menu of the toolbar's grid and snap element: Bar, 1/1 to 1/128,
// Triplet and Dotted, with the items of a grid code checked, and the code
// that each of its commands makes of it.

#include <cstdint>

class MenuBuilder;

class GridMenu {
 public:
  static constexpr int kBarCommand = 33408;       // cmd.grid.bar
  static constexpr int kWholeCommand = 33409;     // cmd.grid.1 ... cmd.grid.128 = 33416
  static constexpr int kTripletCommand = 33417;   // cmd.grid.triplet
  static constexpr int kDottedCommand = 33418;    // cmd.grid.dotted

  explicit GridMenu(std::int32_t code) noexcept : code_(code) {}

  // Appends the items with the checks and greys of the code.
  void Build(MenuBuilder& menu) const;
  // The code a command gives; any other id keeps the code.
  std::int32_t CodeForCommand(int commandId) const noexcept;
  std::int32_t Code() const noexcept { return code_; }

 private:
  std::int32_t code_;
};
