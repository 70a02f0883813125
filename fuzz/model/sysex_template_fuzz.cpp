// The SysEx template parser on arbitrary text: every parsed template must be
// consistent (one mask byte per pattern byte, variables inside the message)
// and building and reading back a message must stay inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/project_lock.h"
#include "core/text/utf8.h"
#include "model/devices/parameter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  // Four bytes choose the variables' values, the rest is the template.
  const std::int32_t value = static_cast<std::int32_t>(data[0] | data[1] << 8 | data[2] << 16 | std::uint32_t{data[3]} << 24);
  const std::wstring text = FromUtf8(std::string_view(reinterpret_cast<const char*>(data + 4), size - 4));

  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Parameter parameter;
  parameter.SetKind(token, parameter_kind::kSysEx);
  parameter.SetSysExTemplate(token, text);
  const SysExTemplate& parsed = parameter.GetParsedTemplate();
  if (parsed.mask.size() != parsed.pattern.size()) std::abort();
  for (const SysExVariable& variable : parsed.variables) {
    if (variable.position < 0 || static_cast<std::size_t>(variable.position) >= parsed.pattern.size()) std::abort();
    if (variable.width > 7) std::abort();
  }

  std::vector<std::uint8_t> message;
  parameter.BuildSysExMessage(message, value, value >> 1, value >> 2, value & 15, value & 127, value);
  if (message.size() != parsed.pattern.size()) std::abort();
  parameter.ExtractSysExValue(message);
  parameter.ExtractSysExValue(std::span(data, size));
  return 0;
}
