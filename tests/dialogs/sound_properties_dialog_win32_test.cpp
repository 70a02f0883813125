// The Sound Properties on the virtual display: a saved sound's name and
// path, an unsaved one renamed, the channel and speaker fields and the
// seconds that win over the samples at OK, "Link file..." asking before it
// drops unsaved changes, and the dialog's reference picture.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dialogs/properties/create_properties_dialog.h"
#include "dialogs/properties/property_dialog_services.h"
#include "dialogs/properties/sound_properties_dialog.h"
#include "model/sounds/sound.h"
#include "samples/sample_block_cache.h"
#include "tests/dialogs/property_dialog_fixture_win32.h"
#include "tests/dialogs/scripted_dialog_win32.h"

using namespace tarvik_test;

namespace {

using SD = SoundPropertiesDialog;

// A sound whose unsaved-changes flag the test sets.
class EditedSound : public Sound {
 public:
  using Sound::Sound;
  using DatabaseObject::SetContentDirty;
};

// Each test gets a fresh project with one attached sound, "Kick", and reset dialog services, so a
// test may replace a service or change the sound without affecting the next one.
class SoundPropertiesDialogTest : public PropertyDialogTest {
 protected:
  SoundPropertiesDialogTest() {
    // The last position is kept outside any dialog object, so it would otherwise carry over from
    // an earlier test.
    SD::ForgetLastPosition();
    ThePropertyDialogServices() = {};
    sound = new EditedSound(token);
    sound->AttachChild(token, *project, nullptr);
    sound->SetName(token, L"Kick");
    sound->SetSampleRate(token, 44100);
    // 88200 frames at 44100 are exactly 2 s, the text the seconds field is expected to show. The
    // check is an EXPECT because the ASSERT macros return from the function, which a constructor
    // does not allow.
    EXPECT_TRUE(sound->SetFormat(token, 0x600003F, 24, 88200));
  }
  // The services outlive the test, while the functions a test puts in them refer to its local
  // variables, so they are cleared here.
  ~SoundPropertiesDialogTest() override { ThePropertyDialogServices() = {}; }
  static int Number(const WindowBase& dialog, int id) {
    // The last argument reads the field as signed. With no success flag passed, a field that holds
    // no number also reads as 0.
    return static_cast<int>(GetDlgItemInt(H(dialog), id, nullptr, TRUE));
  }

  // The sample data a format change cuts and extends.
  SampleBlockCache cache;
  EditedSound* sound = nullptr;
};

// An empty path means unsaved. A path below the project file's folder is shown with that folder
// replaced by [Project], and a path elsewhere is shown in full.
TEST_F(SoundPropertiesDialogTest, ASavedSoundShowsItsPathBelowTheProjectAndAnUnsavedOneIsRenamed) {
  project->SetFilePath(token, L"C:\\Songs\\Demo\\Demo.tvk");
  struct Case {
    const wchar_t* path;
    const wchar_t* shown;
  };
  const Case cases[] = {
      {L"", L"<Not saved>"},
      {L"C:\\Songs\\Demo\\Audio\\Kick.wav", L"[Project]\\Audio\\Kick.wav"},
      {L"D:\\Samples\\Kick.wav", L"D:\\Samples\\Kick.wav"},
  };
  for (const Case& c : cases) {
    sound->SetFilePath(token, c.path);
    // The cases share one sound and the unsaved case renames it to Snare, so the name is put back
    // before each dialog opens.
    sound->SetName(token, L"Kick");
    SD dialog(project.get(), *sound);
    std::wstring shown, label;
    ASSERT_EQ(Run(dialog,
                  [&] {
                    // The texts come from live controls, so they are copied while the dialog is
                    // open and compared after it closes.
                    shown = Text(dialog, SD::kFilePathId);
                    label = Text(dialog, SD::kNameLabelId);
                    // The new name is typed in each case, also for a saved sound, where OK must
                    // leave Kick in place.
                    Type(dialog, SD::kNameId, L"Snare");
                  }),
              IDOK);
    EXPECT_EQ(shown, c.shown);
    const bool saved = c.path[0] != L'\0';
    EXPECT_EQ(label, saved ? L"Sound name (same as filename):"
                           : L"Sound &name (used as filename when the sound is saved):");
    EXPECT_EQ(sound->GetName(), saved ? L"Kick" : L"Snare") << "a saved sound keeps its file's name";
    EXPECT_EQ(sound->GetLength(), 88200) << "an unchanged format stays";
    EXPECT_EQ(sound->GetLayout(), 0x600003Fu);
  }
}

// The count and the boxes edit one working layout. Typing 2 cuts 5.1 down to its two lowest
// speakers, 0x3; ticking LFE adds 0x8, giving 0xB, and raises the count to 3. The sound itself is
// checked only after OK.
TEST_F(SoundPropertiesDialogTest, ChannelsAndSpeakersFollowEachOtherAndSecondsWinAtOk) {
  SD dialog(project.get(), *sound);
  ChannelLayout afterCount = 0, afterLfe = 0;
  int countAfterLfe = 0;
  std::wstring seconds;
  ASSERT_EQ(Run(dialog,
                [&] {
                  seconds = Text(dialog, SD::kSecondsId);
                  Type(dialog, SD::kChannelsId, L"2");
                  afterCount = dialog.WorkingLayout();
                  Tick(dialog, SD::kSpeakerIds[3]);  // LFE
                  afterLfe = dialog.WorkingLayout();
                  countAfterLfe = Number(dialog, SD::kChannelsId);
                  // The samples field has not been typed in, yet the length must follow the
                  // seconds: 0.5 * 44100 is 22050 frames.
                  Type(dialog, SD::kSecondsId, L"0.5");
                }),
            IDOK);
  EXPECT_EQ(seconds, L"2");
  EXPECT_EQ(afterCount, 0x2000003u) << "FL and FR kept";
  EXPECT_EQ(afterLfe, 0x300000Bu);
  EXPECT_EQ(countAfterLfe, 3);
  EXPECT_EQ(sound->GetLayout(), 0x300000Bu);
  EXPECT_EQ(sound->GetLength(), 22050) << "the seconds typed";
}

// This length is 27.9947 s, which whole milliseconds cannot hold: 27.994 s would come back as
// about 1234535 frames. Seconds nobody typed must therefore not be turned back into the length.
TEST_F(SoundPropertiesDialogTest, ALongSoundShowsAndKeepsEveryDigitOfItsLength) {
  ASSERT_TRUE(sound->SetFormat(token, 0x2000003, 24, 1234567));
  SD dialog(project.get(), *sound);
  std::wstring shown;
  ASSERT_EQ(Run(dialog, [&] { shown = Text(dialog, SD::kFramesId); }), IDOK);
  EXPECT_EQ(shown, L"1234567");
  EXPECT_EQ(sound->GetLength(), 1234567) << "OK without a change keeps the length";
}

// Link file is pressed twice, first with the question answered No, then with Yes. Both presses
// ask, but only the second reaches the file picker, hence two captions and one title.
TEST_F(SoundPropertiesDialogTest, LinkingAsksFirstWhenTheSoundHoldsUnsavedChanges) {
  // The flag is set by hand so that no real edit of the samples is needed to bring up the
  // question.
  sound->SetContentDirty(true);
  std::vector<std::wstring> asked, titles;
  bool answer = false;
  PropertyDialogServices& services = ThePropertyDialogServices();
  services.confirm = [&](WindowBase*, const std::wstring& caption, const std::wstring&) {
    asked.push_back(caption);
    return answer;
  };
  services.chooseSoundFile = [&](WindowBase*, const std::wstring& title, const std::wstring&) {
    titles.push_back(title);
    // An empty optional stands for a picker closed without a choice, so the sound's path must stay
    // empty.
    return std::optional<std::wstring>();
  };
  SD dialog(project.get(), *sound);
  ASSERT_EQ(Run(dialog,
                [&] {
                  Tick(dialog, SD::kLinkFileId);
                  // The confirm function holds answer by reference, so this change takes effect at
                  // the next press.
                  answer = true;
                  Tick(dialog, SD::kLinkFileId);
                },
                IDCANCEL),
            IDCANCEL);
  EXPECT_EQ(asked, (std::vector<std::wstring>{L"Link Sound File", L"Link Sound File"}));
  EXPECT_EQ(titles, (std::vector<std::wstring>{L"Link Sound 'Kick'"})) << "No stops before the picker";
  EXPECT_EQ(sound->GetFilePath(), L"");
}

TEST_F(SoundPropertiesDialogTest, EachSoundOpensItsDialogWhichLooksAsItsReference) {
  // The factory returns a general dialog, and the cast proves which kind it made for a sound. The
  // dialog is not opened here.
  EXPECT_NE(dynamic_cast<SD*>(CreatePropertiesDialog(token, project.get(), *sound).get()), nullptr);
  ShotComparison shot;
  ScriptedDialog<SD> dialog([&](ScriptedDialog<SD>& d) { shot = d.Shot("sound_dialog"); }, project.get(), *sound);
  // The picture is taken while the dialog runs, so the comparison is skipped if the dialog did not
  // end with OK.
  ASSERT_EQ(RunModalDialog(dialog, main.get()), IDOK);
  ExpectLikeReference(shot, "sound_dialog");
}

}  // namespace
