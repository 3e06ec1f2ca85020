#pragma once
// The destinations of RTF text: the document text, the font table (with a font's alternative
// names), the colour table, a picture's data and a field's instruction. The reader hands each
// token to the destination of the group it is read in; a destination that is skipped takes the
// base's defaults, which drop everything.

#include "platform/text/rtf_keywords_p.h"
#include "platform/text/rtf_reader_state_p.h"

#include <string_view>

namespace platform::rtf {

class Destination {
public:
  explicit Destination(ReaderState& state) : state_(state) {}
  virtual ~Destination() = default;
  Destination(const Destination&) = delete;
  Destination& operator=(const Destination&) = delete;

  // A character of the input that is no control: a byte below U+0100, else a character of its
  // own.
  virtual void Character(char16_t c) {}
  // A byte written as \'hh.
  virtual void EscapedByte(unsigned char b) {}
  // A character that needs no code page: from \u, a control symbol or a symbol word.
  virtual void UnicodeChar(char16_t c) {}
  // The data of \bin.
  virtual void Binary(std::u16string_view data) {}
  // A control word the table knows.
  virtual void Word(const Keyword& keyword, bool hasParam, int param) {}
  // A line end after a backslash.
  virtual void Paragraph() {}
  // A \* destination word: true when the destination reads it (the group is skipped else).
  virtual bool OpenStarred(const Keyword& keyword);

protected:
  // \u and \uc, which read alike wherever text is read; false for other words.
  bool UnicodeWord(const Keyword& keyword, int param);
  // \fldinst: the group becomes the field's instruction (skipped outside a field).
  void OpenFieldInstruction();

  ReaderState& state_;
};

class TextDestination final : public Destination {
public:
  using Destination::Destination;
  void Character(char16_t c) override;
  void EscapedByte(unsigned char b) override;
  void UnicodeChar(char16_t c) override;
  void Word(const Keyword& keyword, bool hasParam, int param) override;
  void Paragraph() override;

private:
  void OpenDestination(DestinationWord word);
  bool DocumentWord(const Keyword& keyword, bool hasParam, int param);
  void StartPicture();
};

// Both the font table and an alternative font name (Dest::FontAltName) read here.
class FontTableDestination final : public Destination {
public:
  using Destination::Destination;
  void Character(char16_t c) override;
  void EscapedByte(unsigned char b) override;
  void UnicodeChar(char16_t c) override;
  void Word(const Keyword& keyword, bool hasParam, int param) override;
  bool OpenStarred(const Keyword& keyword) override;

private:
  // Name text; unicode is true for a character that needs no code page (never a ';').
  void NameText(char16_t c, bool unicode);
  // The name the group's text goes to and the flag of its end; null once it has ended.
  TextAccumulator* Name(FontEntry& font, bool*& done);
};

class ColorTableDestination final : public Destination {
public:
  using Destination::Destination;
  void Character(char16_t c) override;
  void Word(const Keyword& keyword, bool hasParam, int param) override;
};

class PictureDestination final : public Destination {
public:
  using Destination::Destination;
  void Character(char16_t c) override;
  void Binary(std::u16string_view data) override;
  void Word(const Keyword& keyword, bool hasParam, int param) override;
};

class FieldInstructionDestination final : public Destination {
public:
  using Destination::Destination;
  void Character(char16_t c) override;
  void EscapedByte(unsigned char b) override;
  void UnicodeChar(char16_t c) override;
  void Word(const Keyword& keyword, bool hasParam, int param) override;

private:
  TextAccumulator* Instruction();
};

// One destination of each kind over one reader state.
class Destinations {
public:
  explicit Destinations(ReaderState& state);
  Destination& For(Dest dest);

private:
  TextDestination text_;
  FontTableDestination fontTable_;
  ColorTableDestination colorTable_;
  PictureDestination picture_;
  FieldInstructionDestination fieldInstruction_;
  Destination skip_;
};

} // namespace platform::rtf
