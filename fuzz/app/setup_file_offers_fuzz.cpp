// A file dropped onto an object list as the idle step offers it: it is
// offered and applied only when it is a setup file of this program, and the
// dropped file is never written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/filework/setup_file_offers.h"
#include "core/setup/ini_file.h"
#include "core/signals/signal_queue.h"
#include "fuzz/support/fuzz_input_file.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

std::string Contents(const std::wstring& path) {
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tarvik_fuzz::FuzzInputFile dropped(".ini");
  const std::wstring& path = dropped.Write(data, size);
  const std::string before(reinterpret_cast<const char*>(data), size);

  int asked = 0;
  int applied = 0;
  SetupFileOffers offers;
  offers.confirm = [&](const std::wstring&) { return ++asked != 0; };
  offers.apply = [&](IniFile& setup) {
    ++applied;
    setup.SetValue("Settings", "WindowCount", "0");  // an edit that must not reach the file
  };
  offers.Add(path);
  SignalQueue::DeliverPending();

  const bool ours = IniFile(path).IsSetupFileOf(L"Tarvik");
  Check(asked == (ours ? 1 : 0) && applied == asked);
  Check(Contents(path) == before);
  return 0;
}
