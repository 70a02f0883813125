#include "app/filework/import_failure_summary.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "core/files/path_utils.h"
#include "core/messages/message_texts.h"

namespace {

constexpr std::wstring_view kLatestRelease = L"\nPlease install the latest Tarvik release.";

// The four forms of a remark about `count` of the `failures` files; `name`
// is the file-name part of the one file when there is one.
struct RemarkForms {
  const wchar_t* oneOfSeveral;  // with the file's name
  const wchar_t* theOnlyOne;
  const wchar_t* someOfSeveral;  // with the count
  const wchar_t* all;
};

constexpr RemarkForms kNewerForms{
    L"The file format used in '{}' is from a newer version of Tarvik.",
    L"The file format used in this file is from a newer version of Tarvik.",
    L"The file format used in {} of these files are from a newer version of Tarvik.",
    L"The file format used in these files are from a newer version of Tarvik.",
};

constexpr RemarkForms kImportedForms{
    L"The sound file '{}' is already imported.",
    L"The sound file is already imported.",
    L"{} of the sound files are already imported.",
    L"The sound files are already imported.",
};

std::wstring Remark(const RemarkForms& forms, int count, int failures, const std::wstring& path) {
  if (count == 1) {
    if (count < failures) return fmt::format(fmt::runtime(forms.oneOfSeveral), GetFileNamePart(path));
    return forms.theOnlyOne;
  }
  if (count < failures) return fmt::format(fmt::runtime(forms.someOfSeveral), count);
  return forms.all;
}

}  // namespace

void ImportFailureSummary::AddFailure(const std::wstring& path, FileStatus status) {
  ++failures_;
  lastFailed_ = path;
  lastStatus_ = status;
  if (status == kFileNewerVersion) {
    ++newer_;
    lastNewer_ = path;
  } else if (status == kFileAlreadyImported) {
    ++imported_;
    lastImported_ = path;
  }
}

FileStatus ImportFailureSummary::StatusToExplain() const noexcept {
  if (failures_ != 1 || newer_ != 0 || imported_ != 0) return kFileOk;
  return lastStatus_;
}

std::wstring ImportFailureSummary::Text() const {
  if (failures_ == 0) return {};
  std::wstring text;
  if (failures_ == 1)
    text = fmt::format(kTextCouldNotOpenFile, GetFileNamePart(lastFailed_));
  else if (failures_ < files_)
    text = fmt::format(kTextCouldNotOpenSomeFiles, failures_, files_);
  else
    text = fmt::format(kTextCouldNotOpenAnyFiles, failures_);
  if (newer_ > 0) text += L"\n\n" + Remark(kNewerForms, newer_, failures_, lastNewer_) + std::wstring(kLatestRelease);
  if (imported_ > 0) text += L"\n\n" + Remark(kImportedForms, imported_, failures_, lastImported_);
  return text;
}
