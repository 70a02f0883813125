#pragma once
// A project root of 500 projects over four folder levels for the Start page
// benches: 5 × 5 × 5 folders of four projects each, with a picture per
// folder, made in the temporary folder and removed afterwards.

#include <filesystem>
#include <fstream>
#include <string>

#include "core/text/utf8.h"

class ProjectTree {
 public:
  explicit ProjectTree(const char* name) : root_(std::filesystem::temp_directory_path() / name) {
    std::filesystem::remove_all(root_);
    for (int a = 0; a < 5; ++a)
      for (int b = 0; b < 5; ++b)
        for (int c = 0; c < 5; ++c) {
          const std::filesystem::path folder =
              root_ / ("A" + std::to_string(a)) / ("B" + std::to_string(b)) / ("C" + std::to_string(c)) / "D";
          std::filesystem::create_directories(folder);
          std::ofstream(folder / "cover.png") << "x";
          for (int p = 0; p < 4; ++p) std::ofstream(folder / ("Song " + std::to_string(p) + ".tvk")) << "x";
        }
  }
  ~ProjectTree() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  std::wstring Path() const { return FromUtf8(root_.string()); }

 private:
  std::filesystem::path root_;
};
