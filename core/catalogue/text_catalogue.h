#pragma once
// The keyed texts of the program: every menu command, dialog title, label,
// undo name and default object name, by numeric id (for the code) and by
// dotted key (for the markdown guide). The catalogue starts from the
// compiled-in defaults; the user's guide can replace texts and attach help
// descriptions.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct TextRecord;

class TextCatalogue {
 public:
  TextCatalogue();
  ~TextCatalogue();
  TextCatalogue(const TextCatalogue&) = delete;
  TextCatalogue& operator=(const TextCatalogue&) = delete;

  // Restores the compiled-in texts; guide texts and descriptions are dropped.
  void LoadDefaults();

  // The current text of id; empty when it has none or is unknown. The
  // reference stays valid until the defaults or a guide are loaded again.
  const std::wstring& GetText(std::uint32_t id) const;
  // The guide's description of id; empty when there is none.
  const std::wstring& GetDescription(std::uint32_t id) const;

  // Overlays the defaults with the markdown guide at an absolute path.
  // True when the file was read and gave no warning.
  bool LoadGuide(const std::wstring& path);
  // Overlays the defaults with guide text already in memory (UTF-16, line
  // feeds only). True when it gave no warning.
  bool ApplyGuide(std::wstring_view guide);
  // What the last guide parse found wrong, in the order met.
  const std::vector<std::wstring>& GuideWarnings() const { return warnings_; }
  // Whether a guide was read that describes at least one element.
  bool HasGuide() const { return !descriptions_.empty(); }

  // The help of one element: a heading of its text (at the level of the
  // guide section that described it, else 4) followed by its plain
  // description; empty without a text or a description. With
  // removeAccelerators, "&&" reads "&" and a single "&" is dropped.
  std::wstring GetHelpMarkdown(std::uint32_t id, bool removeAccelerators) const;

  // The id of a key, or 0 with found false.
  std::uint32_t FindId(std::wstring_view key, bool* found) const;

  std::size_t Count() const { return count_; }

 private:
  struct GuideMarker;
  void ParseGuide(std::wstring_view text);
  void ApplyMarker(const GuideMarker& marker, std::wstring_view text);
  void ApplyHeadingMarker(const GuideMarker& marker, std::wstring_view text, std::size_t lineEnd, int level);
  void ApplyItemMarker(const GuideMarker& marker, std::wstring_view text, std::size_t lineStart,
                       std::size_t lineEnd);
  void ApplyTitle(std::uint32_t id, std::wstring_view title);
  void Warn(std::wstring warning) { warnings_.push_back(std::move(warning)); }

  std::size_t count_;
  std::unordered_map<std::wstring, const TextRecord*> recordByKey_;
  std::unordered_map<std::uint32_t, std::wstring> texts_;
  std::unordered_map<std::uint32_t, std::wstring> descriptions_;
  std::unordered_map<std::uint32_t, int> headingLevels_;
  bool defaultsLoaded_ = false;
  std::vector<std::wstring> warnings_;
};

// The application's catalogue, through which GetText finds texts. The
// catalogue clears it when it is destroyed.
void SetTextCatalogue(TextCatalogue* catalogue);
TextCatalogue* CurrentTextCatalogue();

// The text of id from the application's catalogue; empty without one.
const std::wstring& GetText(std::uint32_t id);
