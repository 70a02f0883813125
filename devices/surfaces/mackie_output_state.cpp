#include "devices/surfaces/mackie_output_state.h"

#include <algorithm>

template <typename T, std::size_t N>
bool MackieOutputState::Store(std::array<std::atomic<T>, N>& values, int index, T value, bool force) noexcept {
  if (index < 0 || std::size_t(index) >= N) return false;
  const T old = values[std::size_t(index)].exchange(value, std::memory_order_relaxed);
  return force || old != value;
}

void MackieOutputState::Mark(std::atomic<std::uint32_t>& word, int bit) noexcept {
  word.fetch_or(std::uint32_t{1} << bit, std::memory_order_release);
}

void MackieOutputState::SetFader(int fader, std::uint16_t position, bool force) noexcept {
  if (Store(faders_, fader, std::uint16_t(position & 0x3FF), force)) Mark(faderDirty_, fader);
}

void MackieOutputState::SetLed(int note, std::uint8_t value, bool force) noexcept {
  if (Store(leds_, note, value, force)) Mark(ledDirty_[std::size_t(note / 32)], note % 32);
}

void MackieOutputState::SetRing(int strip, std::uint8_t value, bool force) noexcept {
  if (Store(rings_, strip, value, force)) Mark(ringDirty_, strip);
}

void MackieOutputState::SetDisplayChar(int index, char c, bool force) noexcept {
  if (Store(display_, index, std::uint8_t(c), force)) Mark(displayDirty_, index);
}

void MackieOutputState::SetMeterMode(int strip, std::uint8_t mode, bool force) noexcept {
  if (Store(meterModes_, strip, mode, force)) Mark(meterModeDirty_, strip);
}

void MackieOutputState::SendMeterLevel(int strip, std::uint8_t level) noexcept {
  if (Store(levels_, strip, std::min<std::uint8_t>(level, 12), true)) Mark(meterDirty_, strip);
}

void MackieOutputState::SetOverload(int strip, bool on, bool force) noexcept {
  if (strip < 0 || strip >= kStrips) return;
  const std::uint32_t bit = std::uint32_t{1} << strip;
  const std::uint32_t old = on ? overload_.fetch_or(bit, std::memory_order_relaxed)
                               : overload_.fetch_and(~bit, std::memory_order_relaxed);
  if (force || ((old & bit) != 0) != on) Mark(overloadDirty_, strip);
}

void MackieOutputState::MarkAllMeterModes() noexcept {
  meterModeDirty_.fetch_or((1u << kStrips) - 1, std::memory_order_release);
}

void MackieOutputState::Reset() noexcept {
  for (auto& v : faders_) v.store(0, std::memory_order_relaxed);
  for (auto& v : leds_) v.store(0, std::memory_order_relaxed);
  for (auto& v : rings_) v.store(0, std::memory_order_relaxed);
  for (auto& v : display_) v.store(' ', std::memory_order_relaxed);
  for (auto& v : meterModes_) v.store(1, std::memory_order_relaxed);
  for (auto& v : levels_) v.store(0, std::memory_order_relaxed);
  overload_.store(0, std::memory_order_relaxed);
  faderDirty_.store(0);
  for (auto& w : ledDirty_) w.store(0);
  ringDirty_.store(0);
  displayDirty_.store(0);
  meterModeDirty_.store(0);
  meterDirty_.store(0);
  overloadDirty_.store(0);
  std::lock_guard hold(lcdLock_);
  lcd_.fill(' ');
  shown_.fill(0);
  lcdDirty_.store(false);
}

void MackieOutputState::WriteLcdText(int offset, std::string_view text) {
  std::lock_guard hold(lcdLock_);
  WriteLcdTextLocked(offset, text);
}

void MackieOutputState::ClearLcd() {
  std::lock_guard hold(lcdLock_);
  ClearLcdLocked();
}

void MackieOutputState::WriteLcdTextLocked(int offset, std::string_view text) noexcept {
  if (offset < 0) return;
  for (std::size_t i = 0; i < text.size() && offset + int(i) < kLcdChars; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    lcd_[std::size_t(offset) + i] = c >= 32 && c <= 125 ? char(c) : '.';
  }
}

void MackieOutputState::ClearLcdLocked() noexcept { lcd_.fill(' '); }

void MackieOutputState::PutLcdCharLocked(int offset, char c) noexcept {
  if (offset >= 0 && offset < kLcdChars) lcd_[std::size_t(offset)] = c;
}

bool MackieOutputState::TakeLcdChange(int& first, int& last) noexcept {
  int f = 0;
  while (f < kLcdChars && lcd_[std::size_t(f)] == shown_[std::size_t(f)]) ++f;
  if (f == kLcdChars) return false;
  int l = kLcdChars - 1;
  while (lcd_[std::size_t(l)] == shown_[std::size_t(l)]) --l;
  std::copy(lcd_.begin() + f, lcd_.begin() + l + 1, shown_.begin() + f);
  first = f;
  last = l;
  return true;
}
