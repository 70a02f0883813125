#include "core/messages/message_texts.h"

#include <fmt/xchar.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/messages/label_texts.h"

namespace {

int CountPlaceholders(std::wstring_view text) {
  int count = 0;
  for (std::size_t at = text.find(L"{}"); at != std::wstring_view::npos; at = text.find(L"{}", at + 2)) ++count;
  return count;
}

// Every format string takes as many values as its users pass, and formats.
TEST(MessageTexts, FormatStringsTakeTheirValues) {
  struct Case {
    const wchar_t* text;
    int values;
  };
  const Case cases[] = {
      {kTextCouldNotOpenFile, 1},          {kTextCouldNotOpenSomeFiles, 2},
      {kTextCouldNotOpenAnyFiles, 1},      {kTextCouldNotCreateDirectory, 1},
      {kTextCouldNotSaveFile, 1},          {kTextOlderProjectFormat, 1},
      {kTextDamagedSetupFileKept, 2},      {kTextDamagedSetupFileNotKept, 1},
      {kTextNewerFormat, 0},               {kTextNewerFormatInFile, 1},
      {kTextNewerFormatInSomeFiles, 1},    {kTextNewerFormatInAllFiles, 0},
      {kTextNamedSoundAlreadyImported, 1}, {kTextSomeSoundsAlreadyImported, 1},
      {kTextCouldNotOpenPlugin, 1},        {kTextCouldNotOpenSomePlugins, 2},
      {kTextCouldNotOpenAnyPlugins, 1},    {kTextSomePluginsNotX64, 1},
      {kTextCouldNotLoadPluginPreset, 1},  {kTextCouldNotImportPluginPreset, 1},
      {kTextPluginsIllegalActions, 1},     {kTextPresetDataTooLarge, 2},
      {kTextCouldNotAccessMidiInput, 1},   {kTextCouldNotAccessMidiOutput, 1},
      {kTextCouldNotAccessAudio, 1},       {kTextCouldNotAccessInterfaces, 1},
      {kTextCouldNotInitializeSampleRate, 1}, {kTextAskSaveProject, 1},
      {kTextDeleteNamed, 1},               {kTextAskDeleteObjects, 1},
      {kTextAskDeleteObjectAndChild, 0},   {kTextAskDeleteObjectAndChildren, 1},
      {kTextAskDeleteObjectsAndChild, 1},  {kTextAskDeleteObjectsAndChildren, 2},
      {kTextAskDeleteNamed, 1},            {kTextSoundChangesLost, 1},
      {kTextSoundsChangesLost, 1},         {kLabelContainsSysEx, 1},
      {kLabelContainsPluginProgram, 1},    {kLabelContainsPluginBank, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CountPlaceholders(c.text), c.values);
    EXPECT_NO_THROW((void)fmt::format(fmt::runtime(std::wstring_view(c.text)), 1, 2));
  }
}

TEST(MessageTexts, FilledInOrder) {
  EXPECT_EQ(fmt::format(fmt::runtime(kTextAskDeleteObjectsAndChildren), 3, 7),
            L"Are you sure you want to delete 3 selected objects and 7 child objects?");
  EXPECT_EQ(fmt::format(fmt::runtime(kTextCouldNotAccessAudio), L"Line 6"),
            L"Could not access audio interface:\n\nLine 6\n\nThe interface is either not connected/powered on\n"
            L"or it is locked by another running application.");
  EXPECT_STREQ(kProductName, "Tarvik");
}

}  // namespace
