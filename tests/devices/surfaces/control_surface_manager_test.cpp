// The manager: settings in the setup file, rebuilding main and extension
// units with their shared banks, and the MIDI traffic it hands to the
// surfaces by interface name.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/setup/ini_file.h"
#include "core/signals/signal_queue.h"
#include "devices/surfaces/control_surface.h"
#include "devices/surfaces/control_surface_manager.h"
#include "devices/surfaces/surface_bank_state.h"
#include "devices/surfaces/surface_midi_output.h"
#include "tests/support/temp_folder.h"

namespace tarvik_test {
namespace {

// A surface that records what the manager asks of it.
class ProbeSurface final : public ControlSurface {
 public:
  ProbeSurface(const SurfaceSettings& settings, std::shared_ptr<SurfaceBankState> bank)
      : ControlSurface(settings), bank(std::move(bank)) {}
  void Update() override { ++updates; }
  bool ReceiveMidi(const std::uint8_t* data, std::uint32_t length) override {
    received.insert(received.end(), data, data + length);
    return true;
  }
  void SendOutput(SurfaceMidiOutput&) override {
    ++sends;
    ClearOutputPending();
  }
  void MarkPending() { SetOutputPending(); }

  std::shared_ptr<SurfaceBankState> bank;
  int updates = 0;
  int sends = 0;
  std::vector<std::uint8_t> received;
};

class NamedOutput final : public SurfaceMidiOutput {
 public:
  explicit NamedOutput(std::wstring name) : name_(std::move(name)) {}
  const std::wstring& InterfaceName() const noexcept override { return name_; }
  void QueueShort(std::uint8_t, std::uint8_t, std::uint8_t) override {}
  void QueueBytes(std::unique_ptr<std::uint8_t[]>, std::uint32_t) override {}

 private:
  std::wstring name_;
};

class SurfaceManagerTest : public ::testing::Test {
 protected:
  SurfaceManagerTest()
      : manager([this](const SurfaceSettings& s, std::shared_ptr<SurfaceBankState> bank) {
          ++built;
          return std::make_unique<ProbeSurface>(s, std::move(bank));
        }) {}

  ProbeSurface& At(std::size_t i) { return *static_cast<ProbeSurface*>(manager.SurfaceAt(i)); }
  void Apply(int index, const std::wstring& in, const std::wstring& out, int offset) {
    manager.SetSurfaceSettings(index, in, out, offset);
    SignalQueue::DeliverPending();
  }

  int built = 0;
  ControlSurfaceManager manager;
};

TEST_F(SurfaceManagerTest, UnitsShareTheBankOfTheMainUnitBeforeThem) {
  Apply(1, L"Ext", L"Ext", 8);         // an extension before any main unit
  Apply(2, L"Main", L"Main", 0);
  Apply(3, L"", L"Ext 2", 8);          // output only: still a surface
  Apply(5, L"Main 2", L"Main 2", 0);
  ASSERT_EQ(manager.SurfaceCount(), 4u);
  EXPECT_TRUE(manager.IsActive());
  EXPECT_EQ(manager.Period(), 25u);
  EXPECT_EQ(At(0).InputInterface(), L"Ext");
  EXPECT_NE(At(0).bank, At(1).bank) << "an extension without a main unit has a bank of its own";
  EXPECT_EQ(At(1).bank, At(2).bank);
  EXPECT_EQ(At(1).bank->ChannelCount(), 16);
  EXPECT_NE(At(3).bank, At(1).bank) << "a second main unit starts a new bank";
  EXPECT_EQ(At(3).bank->ChannelCount(), 8);

  const int before = built;
  Apply(3, L"", L"Ext 2", 8);
  EXPECT_EQ(built, before) << "the same values again do not rebuild";
}

TEST_F(SurfaceManagerTest, WithoutSurfacesTheTrafficPassesUntouched) {
  const std::uint8_t note[] = {0x90, 0x10, 0x7F};
  EXPECT_FALSE(manager.ReceiveMidi(L"Main", note, 3));
  NamedOutput port(L"Main");
  EXPECT_FALSE(manager.FlushOutput(port));
  EXPECT_FALSE(manager.IsActive());
  Apply(0, L"Main", L"Main", 0);
  Apply(0, L"", L"", 0);
  EXPECT_EQ(manager.SurfaceCount(), 0u);
  EXPECT_FALSE(manager.IsActive()) << "the timer stops with the last surface";
}

TEST_F(SurfaceManagerTest, MidiGoesToTheSurfacesOfThatInterfaceOnly) {
  Apply(0, L"Main", L"Main out", 0);
  Apply(1, L"Other", L"Other", 0);
  const std::uint8_t note[] = {0x90, 0x10, 0x7F};
  EXPECT_TRUE(manager.ReceiveMidi(L"Main", note, 3));
  EXPECT_FALSE(manager.ReceiveMidi(L"Mai", note, 3)) << "names compare exactly";
  EXPECT_EQ(At(0).received, (std::vector<std::uint8_t>{0x90, 0x10, 0x7F}));
  EXPECT_TRUE(At(1).received.empty());

  NamedOutput port(L"Main out");
  At(0).MarkPending();
  At(1).MarkPending();
  EXPECT_TRUE(manager.FlushOutput(port));
  EXPECT_EQ(At(0).sends, 1);
  EXPECT_EQ(At(1).sends, 0);
  manager.FlushOutput(port);
  EXPECT_EQ(At(0).sends, 1) << "nothing pending, nothing asked";

  manager.UpdateSurfaces();
  EXPECT_EQ(At(0).updates, 1);
  EXPECT_EQ(At(1).updates, 1);
}

TEST_F(SurfaceManagerTest, SettingsRoundTripThroughTheSetupFile) {
  TempFolder folder;
  const std::wstring path = folder.Path(L"setup.ini");
  {
    std::ofstream file(std::filesystem::path(path), std::ios::binary);
    file << "[ControlSurface1]\r\nInputInterfaceID=\"Caf\xC3\xA9 In\"\r\nOutputInterfaceID=\"Out\"\r\n"
            "ChannelOffset=8\r\n"
            "[ControlSurface2]\r\nInputInterfaceID=\"Half\"\r\nChannelOffset=0\r\n"
            "[ControlSurface3]\r\nInputInterfaceID=\"X\"\r\nOutputInterfaceID=\"X\"\r\nChannelOffset=abc\r\n";
  }
  manager.SetSurfaceSettings(1, L"Kept", L"Kept", 0);
  {
    IniFile setup(path);
    EXPECT_TRUE(manager.LoadSettings(setup));
  }
  EXPECT_EQ(manager.Settings(0), (SurfaceSettings{L"Caf\u00E9 In", L"Out", 8}));
  EXPECT_EQ(manager.Settings(1), (SurfaceSettings{L"Kept", L"Kept", 0})) << "a missing key leaves the setting";
  EXPECT_EQ(manager.Settings(2), SurfaceSettings{}) << "an offset that is no number";

  const std::wstring saved = folder.Path(L"saved.ini");
  {
    IniFile setup(saved);
    EXPECT_TRUE(manager.SaveSettings(setup));
    EXPECT_TRUE(setup.Save());
  }
  IniFile reread(saved);
  EXPECT_EQ(reread.GetValue("ControlSurface1", "InputInterfaceID"), "\"Caf\xC3\xA9 In\"");
  EXPECT_EQ(reread.GetValue("ControlSurface1", "ChannelOffset"), "8");
  EXPECT_EQ(reread.GetValue("ControlSurface8", "OutputInterfaceID"), "\"\"") << "all eight sections";
  ControlSurfaceManager other([](const SurfaceSettings& s, std::shared_ptr<SurfaceBankState>) {
    return std::make_unique<ProbeSurface>(s, nullptr);
  });
  other.LoadSettings(reread);
  for (int i = 0; i < ControlSurfaceManager::kSettingCount; ++i) EXPECT_EQ(other.Settings(i), manager.Settings(i));
}

}  // namespace
}  // namespace tarvik_test
