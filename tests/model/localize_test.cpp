/*
 * Checks that a localisable string is translated in place through a collected list of pointers,
 * and that text and category survive copying and the text survives storage.
 */
#include "model/localize.h"

#include <gtest/gtest.h>

namespace {

TEST(LocalizeStringTest, TranslationReplacesTheTextAndCategoryIsPlain) {
  CLocalizeString text;
  EXPECT_EQ(text.GetTextCategory(), TextCategoryPlain);
  text.SetTextSz(u"Hello");
  CLocalizeList collected;
  collected.PushBack(&text);
  collected.GetAt(0)->SetText(u"Hallo");
  EXPECT_EQ(text.GetText(), u"Hallo");
  // A null pointer is accepted and empties the text.
  text.SetTextSz(nullptr);
  EXPECT_EQ(text.GetText(), u"");

  CLocalizeString other(u"x");
  other.SetTextCategory(TextCategoryDisplay);
  EXPECT_TRUE(text.IsDifferent(other));
  // Both text and category differ before this copy, and it has to carry both over.
  text.CopyConstruct(other);
  EXPECT_FALSE(text.IsDifferent(other));
  EXPECT_EQ(text.GetTextCategory(), TextCategoryDisplay);
}

TEST(LocalizeStringTest, RecordStorageWritesTheTextAndAbsentKeyKeepsIt) {
  CLocalizeString text(u"Caption \u00e9");
  unfs::Settings record;
  WriteLocalizeString(record.SelectKey(4), text);
  record.SetMode(0);
  CLocalizeString back(u"old");
  ReadLocalizeString(record.SelectKey(4), back);
  EXPECT_EQ(back.GetText(), u"Caption \u00e9");
  // Nothing was written under key 5, so the text read before stays.
  ReadLocalizeString(record.SelectKey(5), back);
  EXPECT_EQ(back.GetText(), u"Caption \u00e9");
}

} // namespace
