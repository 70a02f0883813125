#pragma once
// The help window of the program: the guide view on the application's
// metrics, fonts, texture and colours, following the application's menus,
// modal dialogs and hovered widgets (windows tree).

class WindowBase;
class WindowTypeFactory;

// The "Help" window type's maker; null without a living application.
WindowBase* MakeProgramGuideWindow(WindowTypeFactory& factory);
