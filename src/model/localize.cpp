/*
 * Stores a localisable text through its interface; presence is tested before reading, so an absent
 * key changes nothing.
 */
#include "model/localize.h"

unfs::Settings& WriteLocalizeString(unfs::Settings& record, const CILocalize& text) {
  return record.WriteWString(text.GetText());
}

unfs::Settings& ReadLocalizeString(unfs::Settings& record, CILocalize& text) {
  const bool present = record.HasKey();
  std::u16string value;
  record.ReadWString(value);
  if (present) text.SetText(value);
  return record;
}
