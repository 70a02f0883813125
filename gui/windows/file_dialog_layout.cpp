#include "gui/windows/file_dialog_layout.h"

ControlShift FileDialogControlShift(int controlId, bool isToolbar, int parentId, int growX, int growY) {
  switch (controlId) {
    case 1:  // OK, or the toolbar that carries the same id
      return isToolbar ? ControlShift{growX, 0, 0, 0} : ControlShift{growX, growY, 0, 0};
    case 2:     // Cancel
    case 1038:  // Help
      return {growX, growY, 0, 0};
    case 1040:
    case 1089:
    case 1090:
      return {0, growY, 0, 0};
    case 1088:
      return {growX, 0, 0, 0};
    case 1120:  // the file list
      return {0, 0, growX, growY};
    case 1137:
      return {0, 0, growX, 0};
    case 1148:
      if (parentId == 1148) return {};
      [[fallthrough]];
    case 1136:
    case 1152:
      return {0, growY, growX, 0};
    case 1184:
      return {0, 0, 0, growY};
    default:
      return {};
  }
}
