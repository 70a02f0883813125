/*
 * Answers interface queries from a public vector that the test fills before use. Find turns a name
 * into an index, and the other methods take that index and read the entry through At, which checks
 * its range.
 */
#pragma once
// An interface list filled by the test, standing in for the ASIO driver
// list: entries with channel names, rates and clock sources.

#include <string>
#include <vector>

#include "devices/audio/audio_interface_list.h"

namespace tarvik_test {

class TestInterfaceList final : public AudioInterfaceList {
 public:
  struct Entry {
    std::wstring name;
    std::vector<std::wstring> inputNames;
    std::vector<std::wstring> outputNames;
    std::vector<std::int32_t> rates;
    std::vector<std::wstring> clockSources;
  };
  std::vector<Entry> entries;

  // Gives the first entry whose name matches exactly, or -1; passing that -1 on to the other
  // methods throws.
  std::int32_t Find(const std::wstring& name) const override {
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (entries[i].name == name) return std::int32_t(i);
    return -1;
  }
  std::int32_t Inputs(std::int32_t e) const override { return std::int32_t(At(e).inputNames.size()); }
  std::int32_t Outputs(std::int32_t e) const override { return std::int32_t(At(e).outputNames.size()); }
  std::wstring ChannelName(std::int32_t e, bool input, std::int32_t channel) const override {
    const auto& names = input ? At(e).inputNames : At(e).outputNames;
    return names.at(std::size_t(channel));
  }
  // The reference points into entries, so it must not be used after that vector is changed in a
  // way that moves its elements.
  const std::vector<std::int32_t>& Rates(std::int32_t e) const override { return At(e).rates; }
  const std::vector<std::wstring>& ClockSources(std::int32_t e) const override { return At(e).clockSources; }

 private:
  // A negative index converts to a huge size_t, so at() throws std::out_of_range for it as well.
  const Entry& At(std::int32_t e) const { return entries.at(std::size_t(e)); }
};

}  // namespace tarvik_test
