#pragma once
// The Start page of a project window frame: the centre page while no
// project page is current. Its tiles of the projects under the project root
// are its own work; the frame only places it and its tab.

#include "gui/dropdown/drop_down_selector.h"

class StartPage : public DropDownSelector {};
