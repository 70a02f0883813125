/*
 * Carries a section's unrecognized keys from a read to a later write: the caller's predicate
 * filters them, duplicates collapse to their first value, and writing sets them again in the order
 * they were read.
 */
#include "editor/profiles/other_setup_keys.h"

#include <algorithm>

void OtherSetupKeys::Remember(IniFile& setup, std::string_view section, const KnownKey& known) {
  entries_.clear();
  for (IniFile::KeyValue& entry : setup.SectionEntries(section)) {
    if (known(entry.key)) continue;
    const bool seen = std::any_of(entries_.begin(), entries_.end(),
                                  [&](const IniFile::KeyValue& kept) { return kept.key == entry.key; });
    if (!seen) entries_.push_back(std::move(entry));
  }
}

void OtherSetupKeys::Write(IniFile& setup, std::string_view section) const {
  for (const IniFile::KeyValue& entry : entries_) setup.SetValue(section, entry.key, entry.value);
}
