// vst_test_host: loads a VST 2.4 plug-in DLL, shows what it answers and runs
// it through a full cycle (open, rate, block size, resume, start, process,
// stop, suspend, close), optionally rendering a WAV file through it.
//
//   vst_test_host PLUGIN.dll [--rate HZ] [--block N] [--double] [--varied]
//                 [--param INDEX=VALUE]... [--in IN.wav] [--out OUT.wav]
//                 [--frames N] [--check]
//
// Without --in a test signal (an impulse, then noise, then silence) is used.
// --check fails (exit code 1) when an output sample is not finite. Exit code
// 2 means the plug-in could not be loaded or created.

#include "tests/plugins/host/lib/hosted_plugin.h"
#include "tests/plugins/host/lib/plugin_module.h"
#include "tests/plugins/host/lib/render.h"
#include "tests/plugins/host/lib/wav_file.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Settings from the command line, with their defaults. A WAV file given by --in overrides rate,
// and frames then goes unused, as it only sets the length of the test signal.
struct Options {
  std::string plugin, in, out;
  float rate = 44100.0f;
  int block = 512;
  bool doublePrecision = false, varied = false, check = false;
  long frames = 44100;
  std::vector<std::pair<int, float>> parameters;
};

// Takes arguments from left to right. An option that needs a value but stands last matches no
// branch and is refused like an unknown one, and so is a second plug-in path.
bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool more = i + 1 < argc;
    if (a == "--rate" && more) {
      o.rate = std::strtof(argv[++i], nullptr);
    } else if (a == "--block" && more) {
      o.block = std::atoi(argv[++i]);
    } else if (a == "--frames" && more) {
      o.frames = std::atol(argv[++i]);
    } else if (a == "--in" && more) {
      o.in = argv[++i];
    } else if (a == "--out" && more) {
      o.out = argv[++i];
    } else if (a == "--param" && more) {
      const std::string p = argv[++i];
      const auto eq = p.find('=');
      if (eq == std::string::npos) return false;
      // 3=0.7 becomes the pair 3 and 0.7. Pairs stay in the order given, and main applies them in
      // that order, repeats included.
      o.parameters.emplace_back(std::atoi(p.substr(0, eq).c_str()), std::strtof(p.c_str() + eq + 1, nullptr));
    } else if (a == "--double") {
      o.doublePrecision = true;
    } else if (a == "--varied") {
      o.varied = true;
    } else if (a == "--check") {
      o.check = true;
    } else if (!a.empty() && a[0] != '-' && o.plugin.empty()) {
      o.plugin = a;
    } else {
      return false;
    }
  }
  // Text that is not a number parses as 0, so a mistyped rate, block size or frame count is
  // refused here as well.
  return !o.plugin.empty() && o.block > 0 && o.rate > 0 && o.frames > 0;
}

// Builds two channels, the second at half the level of the first, so that swapped or mixed
// channels can be told apart. The fixed seed makes the noise the same on each run.
AudioClip TestSignal(float rate, long frames) {
  AudioClip clip;
  clip.sampleRate = rate;
  clip.channels.assign(2, std::vector<double>(static_cast<std::size_t>(frames)));
  std::mt19937 random(1);
  std::uniform_real_distribution<double> noise(-0.5, 0.5);
  for (long f = 0; f < frames; ++f) {
    // With 44100 frames the impulse is at frame 0, the noise runs from 5513 to 22049 and the rest
    // is silent, which leaves room to see an effect ring out.
    const double v = f == 0 ? 1.0 : (f > frames / 8 && f < frames / 2) ? noise(random) : 0.0;
    clip.channels[0][f] = v;
    clip.channels[1][f] = f < frames / 2 ? v * 0.5 : 0.0;
  }
  return clip;
}

// Prints the record's fields and the plug-in's own texts, then one row per parameter with its
// name, display, label and raw value. It only asks questions, but the plug-in must not be closed
// yet.
void Describe(HostedPlugin& plugin) {
  const AEffect* e = plugin.Effect();
  std::printf("effect   \"%s\"  vendor \"%s\"  product \"%s\"\n", plugin.Text(effGetEffectName).c_str(),
              plugin.Text(effGetVendorString).c_str(), plugin.Text(effGetProductString).c_str());
  std::printf("id       0x%08x  version %d  vendor version %d  VST %d\n", static_cast<unsigned>(e->uniqueID),
              e->version, static_cast<int>(plugin.Dispatch(effGetVendorVersion)),
              static_cast<int>(plugin.Dispatch(effGetVstVersion)));
  std::printf("record   programs %d  parameters %d  in %d  out %d  flags 0x%x  delay %d\n", e->numPrograms,
              e->numParams, e->numInputs, e->numOutputs, static_cast<unsigned>(e->flags), e->initialDelay);
  std::printf("program  %d \"%s\"\n", static_cast<int>(plugin.Dispatch(effGetProgram)),
              plugin.Text(effGetProgramName).c_str());
  for (int i = 0; i < e->numParams; ++i)
    std::printf("  %3d %-20s %10s %-5s %.6f\n", i, plugin.Text(effGetParamName, i).c_str(),
                plugin.Text(effGetParamDisplay, i).c_str(), plugin.Text(effGetParamLabel, i).c_str(),
                plugin.GetParameter(i));
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: vst_test_host PLUGIN.dll [--rate HZ] [--block N] [--double] [--varied]\n"
                 "       [--param INDEX=VALUE]... [--in IN.wav] [--out OUT.wav] [--frames N] [--check]\n");
    return 2;
  }
  std::string error;
  // Declared before plugin, so it is destroyed after it and the DLL stays loaded until the effect
  // is closed.
  auto module = PluginModule::Open(o.plugin, error);
  // When loading fails this stays null and error keeps the reason from Open, so one test below
  // covers both steps.
  auto plugin = module ? HostedPlugin::Create(module->Entry(), HostAnswers{}, &error) : nullptr;
  if (!plugin) {
    std::fprintf(stderr, "vst_test_host: %s\n", error.c_str());
    return 2;
  }
  AudioClip input;
  if (!o.in.empty()) {
    if (!ReadWavFile(o.in, input, error)) {
      std::fprintf(stderr, "vst_test_host: %s\n", error.c_str());
      return 2;
    }
    // The file's own rate wins over --rate, because nothing here resamples.
    o.rate = input.sampleRate;
  } else {
    input = TestSignal(o.rate, o.frames);
  }

  // Values are written before Start, so the plug-in receives them before it is opened or told the
  // sample rate.
  for (const auto& [index, value] : o.parameters) plugin->SetParameter(index, value);
  plugin->Start(o.rate, o.block, o.doublePrecision);
  // Shown after Start, so the table gives the values the plug-in settled on once it knew the rate.
  Describe(*plugin);
  const AudioClip output = RenderClip(*plugin, input, {o.block, o.doublePrecision, o.varied});
  plugin->Stop();
  plugin->Close();

  double peak = 0.0;
  bool finite = true;
  for (const auto& channel : output.channels)
    for (double v : channel) {
      finite = finite && std::isfinite(v);
      // fmax passes over a NaN, so the peak still reports the largest of the other samples, while
      // finite stays false after the first bad one.
      peak = std::fmax(peak, std::fabs(v));
    }
  std::printf("rendered %zu frames, %zu channels, %s precision, peak %.6f%s\n", output.Frames(),
              output.channels.size(), o.doublePrecision ? "double" : "single", peak, finite ? "" : ", NOT FINITE");
  // The file is written even when samples are not finite, so the output can still be examined.
  if (!o.out.empty() && !WriteWavFile(o.out, output, error)) {
    std::fprintf(stderr, "vst_test_host: %s\n", error.c_str());
    return 2;
  }
  // A length that differs from the input also fails the check. A plug-in without outputs, for
  // example, returns no channels and so 0 frames. Without --check, bad samples are only mentioned
  // in the printed line.
  return o.check && (!finite || output.Frames() != input.Frames()) ? 1 : 0;
}
