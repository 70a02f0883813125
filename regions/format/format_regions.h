#pragma once
// Makes the editors build the Format pane for region kind Format.
void RegisterFormatRegion();
