#pragma once
// The object-list commands both project panel lists offer.

namespace object_command {
inline constexpr int kDelete = 32820;
inline constexpr int kMoveToNewFolder = 32821;
inline constexpr int kSortAlphabetically = 32822;
inline constexpr int kProperties = 32843;
inline constexpr int kStickieNote = 32844;
}  // namespace object_command
