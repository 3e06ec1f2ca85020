/*
 * Turns the tokens of an RTF document into text, fonts, colours, pictures and fields, with one
 * handler class per kind of content. The handlers hold no data of their own: they share one
 * ReaderState, and Destinations::For picks the handler from a group's dest. A handler switches the
 * reading by writing dest in the current group, so tokens looked up after that go elsewhere. Text
 * goes on to the document builder, while table entries, picture bytes and field instructions are
 * collected in the state.
 */
#include "platform/text/rtf_destinations_p.h"

#include <algorithm>

namespace platform::rtf {

namespace {

bool IsIgnoredDestination(const Keyword& k) {
  return k.kind == KeywordKind::Destination && k.As<DestinationWord>() == DestinationWord::Ignored;
}

} // namespace

// --- every destination

bool Destination::OpenStarred(const Keyword& keyword) {
  if (keyword.kind != KeywordKind::Destination) return false;
  switch (keyword.As<DestinationWord>()) {
  case DestinationWord::FieldInstruction:
    OpenFieldInstruction();
    return true;
  // Nothing is opened here: dest stays as it is, so a picture word inside the group goes to the
  // handler already in force.
  case DestinationWord::ShapePicture:
    return true; // the picture of a shape is read; its \nonshppict twin is skipped
  default:
    return false;
  }
}

bool Destination::UnicodeWord(const Keyword& keyword, int param) {
  if (keyword.kind == KeywordKind::Unicode) {
    int v = param;
    if (v < 0) v += 65536;
    if (v >= 0 && v <= 0xFFFF) UnicodeChar(static_cast<char16_t>(v));
    state_.skip = state_.Cur().uc;
    return true;
  }
  if (keyword.kind == KeywordKind::UnicodeSkip) {
    state_.Cur().uc = std::clamp(param, 0, 255);
    return true;
  }
  return false;
}

void Destination::OpenFieldInstruction() {
  GroupState& g = state_.Cur();
  if (g.field >= 0) {
    state_.builder.FlushRun();
    g.dest = Dest::FieldInstruction;
  } else {
    g.dest = Dest::Skip;
  }
}

// --- document text

void TextDestination::Character(char16_t c) {
  // Tab is passed on first because the other characters below 0x20 are dropped. Those from 0x20 to
  // 0xFF are bytes that still need a code page: 0xE9 is é in 1252 but й in 1251.
  if (c == u'\t')
    UnicodeChar(c);
  else if (c >= 0x100)
    UnicodeChar(c);
  else if (c >= 0x20)
    EscapedByte(static_cast<unsigned char>(c));
}

void TextDestination::EscapedByte(unsigned char b) {
  const CharState& ch = state_.Cur().ch;
  state_.builder.AddByte(ch, b, state_.TextCodePage(ch));
}

void TextDestination::UnicodeChar(char16_t c) {
  state_.builder.AddChar(state_.Cur().ch, c);
}

void TextDestination::Paragraph() {
  const GroupState& g = state_.Cur();
  state_.builder.Paragraph(g.para, g.ch);
}

void TextDestination::Word(const Keyword& keyword, bool hasParam, int param) {
  switch (keyword.kind) {
  case KeywordKind::Destination:
    OpenDestination(keyword.As<DestinationWord>());
    return;
  case KeywordKind::Break:
    Paragraph();
    return;
  case KeywordKind::Character:
    UnicodeChar(static_cast<char16_t>(keyword.argument));
    return;
  default:
    break;
  }
  // The handlers are tried in turn until one takes the word. Paragraph formatting comes last and
  // sees only words that character formatting refused.
  if (UnicodeWord(keyword, param) || DocumentWord(keyword, hasParam, param)) return;
  GroupState& g = state_.Cur();
  if (!ApplyCharacterWord(g.ch, keyword, hasParam, param))
    ApplyParagraphWord(g.para, keyword, param);
}

void TextDestination::OpenDestination(DestinationWord word) {
  GroupState& g = state_.Cur();
  switch (word) {
  case DestinationWord::FontTable:
    // The builder looks fonts and colours up when it writes a run, so waiting text is written
    // before the table can change.
    state_.builder.FlushRun();
    g.dest = Dest::FontTable;
    // No font is selected until \f comes; name text before that is dropped.
    g.fontEntry = -1;
    break;
  case DestinationWord::ColorTable:
    state_.builder.FlushRun();
    g.dest = Dest::ColorTable;
    state_.colors.Begin();
    break;
  case DestinationWord::Picture:
    StartPicture();
    break;
  case DestinationWord::Field:
    state_.builder.FlushRun();
    // The group keeps an index and not a pointer, because a later field can make the vector
    // reallocate.
    state_.fields.emplace_back();
    g.field = static_cast<int>(state_.fields.size()) - 1;
    break;
  case DestinationWord::FieldInstruction:
    OpenFieldInstruction();
    break;
  case DestinationWord::FieldResult:
    // The address is worked out once, when the result opens, so it sees only the instruction text
    // read by then. The field number put into the character state is what lets the builder make a
    // link of the result's text.
    if (g.field >= 0) {
      Field& f = state_.fields[static_cast<std::size_t>(g.field)];
      f.href = HyperlinkTarget(f.instruction.Text());
      g.ch.field = g.field;
    }
    break;
  case DestinationWord::Ignored:
    state_.builder.FlushRun();
    g.dest = Dest::Skip;
    break;
  case DestinationWord::FontAltName:
  case DestinationWord::ShapePicture:
    break; // words of starred destinations only
  }
}

bool TextDestination::DocumentWord(const Keyword& keyword, bool hasParam, int param) {
  switch (keyword.kind) {
  case KeywordKind::CharacterSet:
    // Here the code page is the keyword's own argument. In the next case it is the number written
    // in the document, and a missing or non-positive one leaves the code page unchanged.
    state_.docCodePage = static_cast<unsigned>(keyword.argument);
    return true;
  case KeywordKind::CodePage:
    if (hasParam && param > 0) state_.docCodePage = static_cast<unsigned>(param);
    return true;
  case KeywordKind::DefaultFont:
    state_.fonts.SetDefaultFont(param);
    return true;
  case KeywordKind::DefaultTab:
    // Zero and negative distances are ignored and large ones are capped at 22 inches: 1440 * 22 =
    // 31680 twips, or 2112 pixels.
    if (param > 0) SetDefaultTabStop(state_.doc, std::min(param, 1440 * 22));
    return true;
  default:
    return false;
  }
}

void TextDestination::StartPicture() {
  state_.builder.FlushRun();
  GroupState& g = state_.Cur();
  g.dest = Dest::Picture;
  // This replaces a picture still held from before. The new one records the character state and
  // the number of open groups at its start.
  state_.picture.emplace();
  state_.picture->ch = g.ch;
  state_.picture->depth = static_cast<int>(state_.groups.size());
}

// --- font table

TextAccumulator* FontTableDestination::Name(FontEntry& font, bool*& done) {
  if (state_.Cur().dest == Dest::FontAltName) {
    // A \f inside an alternative name's group can select a font that has no alternatives yet, and
    // back() needs at least one.
    if (font.altNames.empty() || font.altDone) return nullptr;
    done = &font.altDone;
    return &font.altNames.back();
  }
  if (font.nameDone) return nullptr;
  done = &font.nameDone;
  return &font.name;
}

void FontTableDestination::NameText(char16_t c, bool unicode) {
  const int entry = state_.Cur().fontEntry;
  if (entry < 0) return;
  FontEntry& f = state_.fonts.Entry(entry);
  bool* done = nullptr;
  TextAccumulator* name = Name(f, done);
  if (!name) return;
  if (!unicode && c == u';') {
    *done = true;
    return;
  }
  if (!unicode && c < 0x20) return;
  // The code page is asked for at every byte, so \fcharset and \cpg count only for the name text
  // after them. With charset 204 and no \cpg, for example, the bytes are read as 1251.
  if (!unicode && c < 0x100)
    name->AddByte(static_cast<unsigned char>(c), FontTable::CodePage(f, state_.docCodePage));
  else
    name->AddChar(c);
}

void FontTableDestination::Character(char16_t c) {
  NameText(c, false);
}

void FontTableDestination::UnicodeChar(char16_t c) {
  NameText(c, true);
}

// An escaped byte is name text, never the ';' that ends a name.
void FontTableDestination::EscapedByte(unsigned char b) {
  const int entry = state_.Cur().fontEntry;
  if (entry < 0) return;
  FontEntry& f = state_.fonts.Entry(entry);
  bool* done = nullptr;
  if (TextAccumulator* name = Name(f, done))
    name->AddByte(b, FontTable::CodePage(f, state_.docCodePage));
}

void FontTableDestination::Word(const Keyword& keyword, bool hasParam, int param) {
  GroupState& g = state_.Cur();
  // This word is handled before the check for a selected font because it is the one that selects
  // it.
  if (keyword.kind == KeywordKind::Font) {
    g.fontEntry = param;
    // Making the entry now lets the font be found even if no name follows.
    state_.fonts.Entry(param);
    return;
  }
  // Other words describe the selected font, so before the first \f there is nothing to apply them
  // to.
  if (UnicodeWord(keyword, param) || g.fontEntry < 0) return;
  FontEntry& f = state_.fonts.Entry(g.fontEntry);
  switch (keyword.kind) {
  case KeywordKind::FontCharset:
    f.charset = std::clamp(param, 0, 255);
    break;
  case KeywordKind::FontCodePage:
    f.codePage = std::max(param, 0);
    break;
  case KeywordKind::FontPitch:
    f.pitch = std::clamp(param, 0, 2);
    break;
  case KeywordKind::FontFamily:
    f.familyClass = keyword.argument;
    break;
  default:
    if (IsIgnoredDestination(keyword)) g.dest = Dest::Skip;
    break;
  }
}

bool FontTableDestination::OpenStarred(const Keyword& keyword) {
  if (keyword.kind != KeywordKind::Destination ||
      keyword.As<DestinationWord>() != DestinationWord::FontAltName)
    return Destination::OpenStarred(keyword);
  GroupState& g = state_.Cur();
  // An alternative name is accepted only directly in the font table's text and after a \f. Inside
  // another alternative name it is refused.
  if (g.dest != Dest::FontTable || g.fontEntry < 0) return false;
  FontEntry& f = state_.fonts.Entry(g.fontEntry);
  f.altNames.emplace_back();
  // One flag serves all alternatives and speaks for the newest, so it is cleared for each name
  // added.
  f.altDone = false;
  g.dest = Dest::FontAltName;
  return true;
}

// --- colour table

void ColorTableDestination::Character(char16_t c) {
  // Other characters between the entries, such as spaces, have no meaning here.
  if (c == u';') state_.colors.EndEntry();
}

void ColorTableDestination::Word(const Keyword& keyword, bool hasParam, int param) {
  // The keyword tells which component is meant, and the number in the document is its value.
  if (keyword.kind == KeywordKind::ColorComponent)
    state_.colors.SetComponent(keyword.argument, param);
}

// --- picture data

void PictureDestination::Character(char16_t c) {
  if (state_.picture) state_.picture->AddHexDigit(c);
}

void PictureDestination::Binary(std::u16string_view data) {
  if (!state_.picture) return;
  // Each character carries one byte of the data in its low half.
  for (char16_t c : data) state_.picture->AddByte(static_cast<char>(c & 0xFF));
}

void PictureDestination::Word(const Keyword& keyword, bool hasParam, int param) {
  if (state_.picture) state_.picture->ApplyWord(keyword, hasParam, param);
}

// --- field instruction

TextAccumulator* FieldInstructionDestination::Instruction() {
  // The field is looked up again on each call, so no pointer is kept while the vector of fields
  // may grow.
  const int field = state_.Cur().field;
  return field >= 0 ? &state_.fields[static_cast<std::size_t>(field)].instruction : nullptr;
}

void FieldInstructionDestination::Character(char16_t c) {
  if (c < 0x20) return;
  if (c < 0x100)
    EscapedByte(static_cast<unsigned char>(c));
  else
    UnicodeChar(c);
}

void FieldInstructionDestination::EscapedByte(unsigned char b) {
  // Instruction bytes are read in the document's code page, whatever font is in force.
  if (TextAccumulator* instruction = Instruction()) instruction->AddByte(b, state_.docCodePage);
}

void FieldInstructionDestination::UnicodeChar(char16_t c) {
  if (TextAccumulator* instruction = Instruction()) instruction->AddChar(c);
}

void FieldInstructionDestination::Word(const Keyword& keyword, bool hasParam, int param) {
  // Formatting words inside an instruction have no effect.
  if (!UnicodeWord(keyword, param) && IsIgnoredDestination(keyword)) state_.Cur().dest = Dest::Skip;
}

// --- all of them

Destinations::Destinations(ReaderState& state)
    : text_(state), fontTable_(state), colorTable_(state), picture_(state),
      fieldInstruction_(state), skip_(state) {}

Destination& Destinations::For(Dest dest) {
  switch (dest) {
  case Dest::Text:
    return text_;
  case Dest::FontTable:
  // Both share one object, which tells them apart by the group's dest when it chooses the name to
  // extend.
  case Dest::FontAltName:
    return fontTable_;
  case Dest::ColorTable:
    return colorTable_;
  case Dest::Picture:
    return picture_;
  case Dest::FieldInstruction:
    return fieldInstruction_;
  case Dest::Skip:
    break;
  }
  return skip_;
}

} // namespace platform::rtf
