#pragma once
// Localisable texts: whatever holds a text that a translation may replace exposes it through
// CILocalize, and localisation collects these interfaces and replaces their texts.

#include "storage/settings.h"
#include "storage/vector_ptr.h"

#include <string>

// The category bit of a localisable text; the project's localisation flags select categories.
enum TextCategory : int {
  TextCategoryPlain = 1,      // plain strings: tooltips, rich texts
  TextCategoryDisplay = 2,    // display texts with variable references
  TextCategoryPath = 4,       // file and folder paths, command parameters
  TextCategoryExpression = 8, // event conditions, values of variables
};

class CILocalize {
public:
  explicit CILocalize(int category) : category_(category) {}
  CILocalize(const CILocalize&) = default;
  CILocalize& operator=(const CILocalize&) = default;
  virtual ~CILocalize() = default;

  // The current text.
  virtual std::u16string GetText() const = 0;
  // Replaces the text.
  virtual void SetText(const std::u16string& text) = 0;

  int GetTextCategory() const { return category_; }
  void SetTextCategory(int category) { category_ = category; }

private:
  int category_;
};

// A plain localisable text (category 1, no variable references); the text is the object's own
// string part.
class CLocalizeString : public std::u16string, public CILocalize {
public:
  CLocalizeString() : CILocalize(TextCategoryPlain) {}
  explicit CLocalizeString(std::u16string text)
      : std::u16string(std::move(text)), CILocalize(TextCategoryPlain) {}
  CLocalizeString(const CLocalizeString&) = default;
  CLocalizeString& operator=(const CLocalizeString&) = default;

  std::u16string GetText() const override { return *this; }
  void SetText(const std::u16string& text) override { assign(text); }
  // Zero-terminated text; null gives the empty text.
  void SetTextSz(const char16_t* text) {
    if (text) {
      assign(text);
    } else {
      clear();
    }
  }
  // Takes over the text and the category.
  void CopyConstruct(const CLocalizeString& other) {
    assign(other);
    SetTextCategory(other.GetTextCategory());
  }
  bool IsDifferent(const CLocalizeString& other) const {
    return static_cast<const std::u16string&>(*this) != static_cast<const std::u16string&>(other);
  }
};

// The list in which objects, records, events and variables collect their localisable texts.
// It never owns the texts: they belong to their records.
class CLocalizeList : public CVectorPtr<CILocalize> {
public:
  CLocalizeList() : CVectorPtr<CILocalize>(false) {}
};

// Record storage of a localisable text: its GetText as a wide string at the current key.
unfs::Settings& WriteLocalizeString(unfs::Settings& record, const CILocalize& text);
// Reads the wide string at the current key into the text; an absent key keeps the text.
unfs::Settings& ReadLocalizeString(unfs::Settings& record, CILocalize& text);
