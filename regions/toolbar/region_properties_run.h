#pragma once
// Runs a pane's properties dialog modally over the widget's window (windows
// tree; the host tree has no dialogs). True when the user accepted it.

class RegionType;
class Widget;

bool RunRegionProperties(RegionType& descriptor, Widget& owner);
