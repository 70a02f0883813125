#pragma once
// What the surface wants the device to show, with a dirty bit for every
// value. The GUI thread writes a value and then sets its bit; the MIDI
// thread that sends takes a whole dirty word (fetching and clearing it in
// one atomic step) before it reads the values, so a change made while it
// sends sets the bit again and goes out with the next send.
//
// The LCD text is guarded by its own lock, which the sender only tries.

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string_view>

class MackieOutputState {
 public:
  static constexpr int kFaders = 9;
  static constexpr int kStrips = 8;
  static constexpr int kLeds = 119;
  static constexpr int kDisplayChars = 12;  // two assignment digits, ten time digits
  static constexpr int kLcdChars = 111;
  static constexpr int kLcdLine = 56;

  // Each setter marks the value dirty when it changed (`force`: always).
  void SetFader(int fader, std::uint16_t position, bool force = false) noexcept;
  void SetLed(int note, std::uint8_t value, bool force = false) noexcept;
  void SetRing(int strip, std::uint8_t value, bool force = false) noexcept;
  void SetDisplayChar(int index, char c, bool force = false) noexcept;
  void SetMeterMode(int strip, std::uint8_t mode, bool force = false) noexcept;
  // A meter level 0..12; always sent.
  void SendMeterLevel(int strip, std::uint8_t level) noexcept;
  void SetOverload(int strip, bool on, bool force = false) noexcept;
  void MarkAllMeterModes() noexcept;

  std::uint16_t Fader(int fader) const noexcept { return faders_[std::size_t(fader)].load(std::memory_order_relaxed); }
  std::uint8_t Led(int note) const noexcept { return leds_[std::size_t(note)].load(std::memory_order_relaxed); }
  std::uint8_t Ring(int strip) const noexcept { return rings_[std::size_t(strip)].load(std::memory_order_relaxed); }
  char DisplayChar(int index) const noexcept { return char(display_[std::size_t(index)].load(std::memory_order_relaxed)); }
  std::uint8_t MeterMode(int strip) const noexcept { return meterModes_[std::size_t(strip)].load(std::memory_order_relaxed); }
  bool Overloaded(int strip) const noexcept { return (overload_.load(std::memory_order_relaxed) >> strip & 1) != 0; }

  // Clears everything to the start state: values 0, display spaces, meter
  // modes 1, LCD spaces with the device's copy all zero bytes, no dirty bits.
  void Reset() noexcept;

  // LCD text (GUI thread). Characters outside 32..125 become '.'; nothing
  // is written past the last offset. Both take the LCD lock.
  void WriteLcdText(int offset, std::string_view text);
  void ClearLcd();
  // Under the caller's hold of the LCD lock.
  void WriteLcdTextLocked(int offset, std::string_view text) noexcept;
  void ClearLcdLocked() noexcept;
  // One character as it is (the help marks 0x7E and 0x7F lie outside the text range).
  void PutLcdCharLocked(int offset, char c) noexcept;
  std::string_view LcdText() const noexcept { return {lcd_.data(), lcd_.size()}; }
  std::mutex& LcdLock() noexcept { return lcdLock_; }
  void MarkLcdDirty() noexcept { lcdDirty_.store(true, std::memory_order_release); }

  // The sender's side: each takes and clears the dirty bits.
  std::uint32_t TakeFaderDirty() noexcept { return faderDirty_.exchange(0, std::memory_order_acq_rel); }
  std::uint32_t TakeLedDirty(int word) noexcept {
    return ledDirty_[std::size_t(word)].exchange(0, std::memory_order_acq_rel);
  }
  std::uint32_t TakeRingDirty() noexcept { return ringDirty_.exchange(0, std::memory_order_acq_rel); }
  std::uint32_t TakeDisplayDirty() noexcept { return displayDirty_.exchange(0, std::memory_order_acq_rel); }
  std::uint32_t TakeMeterModeDirty() noexcept { return meterModeDirty_.exchange(0, std::memory_order_acq_rel); }
  std::uint32_t TakeMeterDirty() noexcept { return meterDirty_.exchange(0, std::memory_order_acq_rel); }
  std::uint32_t TakeOverloadDirty() noexcept { return overloadDirty_.exchange(0, std::memory_order_acq_rel); }
  std::uint8_t MeterLevel(int strip) const noexcept { return levels_[std::size_t(strip)].load(std::memory_order_relaxed); }
  bool LcdDirty() const noexcept { return lcdDirty_.load(std::memory_order_acquire); }
  bool TakeLcdDirty() noexcept { return lcdDirty_.exchange(false, std::memory_order_acq_rel); }
  // Under the LCD lock: the range [first, last] where the text differs from
  // the device's copy, copied into it; false when nothing differs.
  bool TakeLcdChange(int& first, int& last) noexcept;

 private:
  template <typename T, std::size_t N>
  static bool Store(std::array<std::atomic<T>, N>& values, int index, T value, bool force) noexcept;
  static void Mark(std::atomic<std::uint32_t>& word, int bit) noexcept;

  std::array<std::atomic<std::uint16_t>, kFaders> faders_{};
  std::atomic<std::uint32_t> faderDirty_{0};
  std::array<std::atomic<std::uint8_t>, kLeds> leds_{};
  std::array<std::atomic<std::uint32_t>, 4> ledDirty_{};
  std::array<std::atomic<std::uint8_t>, kStrips> rings_{};
  std::atomic<std::uint32_t> ringDirty_{0};
  std::array<std::atomic<std::uint8_t>, kDisplayChars> display_{};
  std::atomic<std::uint32_t> displayDirty_{0};
  std::array<std::atomic<std::uint8_t>, kStrips> meterModes_{};
  std::atomic<std::uint32_t> meterModeDirty_{0};
  std::array<std::atomic<std::uint8_t>, kStrips> levels_{};
  std::atomic<std::uint32_t> meterDirty_{0};
  std::atomic<std::uint32_t> overload_{0};
  std::atomic<std::uint32_t> overloadDirty_{0};

  std::mutex lcdLock_;
  std::array<char, kLcdChars> lcd_{};
  std::array<char, kLcdChars> shown_{};
  std::atomic<bool> lcdDirty_{false};
};
