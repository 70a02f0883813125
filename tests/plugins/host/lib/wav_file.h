#pragma once

// WAV files for the test host: reads 16/24/32-bit integer and 32/64-bit
// float PCM, writes 32-bit float.

#include <string>
#include <vector>

struct AudioClip {
  float sampleRate = 44100.0f;
  std::vector<std::vector<double>> channels;  // samples per channel
  std::size_t Frames() const { return channels.empty() ? 0 : channels[0].size(); }
};

bool ReadWavFile(const std::string& path, AudioClip& clip, std::string& error);
bool WriteWavFile(const std::string& path, const AudioClip& clip, std::string& error);
