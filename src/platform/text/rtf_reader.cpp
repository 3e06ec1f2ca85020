#include "platform/text/rtf_reader.h"

#include "platform/base/encoding.h"
#include "platform/base/qt_text.h"
#include "platform/text/rtf_destinations_p.h"
#include "platform/text/rtf_reader_state_p.h"
#include "platform/text/rtf_tokenizer_p.h"
#include "platform/text/text_accumulator_p.h"

#include <QTextCursor>
#include <optional>

namespace platform {

namespace {

using namespace rtf;

// Drives the reading: tokens from the tokenizer, groups opened and closed here, everything else
// handed to the destination of the group it is read in.
class Reader {
public:
  Reader(std::u16string_view in, QTextDocument& doc)
      : tokens_(in), state_(doc), destinations_(state_) {}

  bool Run() {
    state_.groups.reserve(32);
    state_.groups.emplace_back();
    while (!done_) {
      const Token token = tokens_.Next();
      if (token.type == Token::Type::End) break;
      Take(token);
    }
    Finish();
    return !overflow_;
  }

private:
  GroupState& Cur() { return state_.Cur(); }
  Destination& Here() { return destinations_.For(Cur().dest); }

  // Whether the character is one of the \uc fallback characters after a \u, which are skipped.
  bool Skipped() {
    if (state_.skip == 0) return false;
    --state_.skip;
    return true;
  }

  void Take(const Token& token) {
    switch (token.type) {
    case Token::Type::GroupOpen:
      OpenGroup();
      break;
    case Token::Type::GroupClose:
      CloseGroup();
      break;
    case Token::Type::Word:
      Word(token);
      break;
    case Token::Type::Symbol:
      Symbol(token.character);
      break;
    case Token::Type::EscapedByte:
      if (!Skipped() && token.hasParameter)
        Here().EscapedByte(static_cast<unsigned char>(token.parameter));
      break;
    case Token::Type::Binary:
      // Binary data is skipped whatever the destination, or its bytes would be read as RTF.
      if (!Skipped()) Here().Binary(token.data);
      break;
    case Token::Type::Character:
      if (!Skipped()) Here().Character(token.character);
      break;
    case Token::Type::End:
      break;
    }
  }

  void OpenGroup() {
    state_.skip = 0;
    if (static_cast<int>(state_.groups.size()) - 1 >= kRtfMaxGroupDepth) {
      overflow_ = true;
      done_ = true;
      return;
    }
    GroupState copy = Cur();
    copy.starred = false;
    state_.groups.push_back(std::move(copy));
  }

  void CloseGroup() {
    state_.skip = 0;
    if (state_.groups.size() <= 1) {
      // A closing brace with no group open: the document ended.
      done_ = true;
      return;
    }
    const int depth = static_cast<int>(state_.groups.size());
    if (state_.picture && state_.picture->depth == depth) {
      std::optional<PictureGroup> picture = std::move(state_.picture);
      state_.picture.reset();
      state_.groups.pop_back();
      if (Cur().dest == Dest::Text) PlacePicture(*picture, state_.builder, state_.pictureBudget);
    } else {
      if (depth == 2)
        finalState_ = Cur(); // the document group: its formatting is in force at the end
      state_.groups.pop_back();
    }
    if (state_.groups.size() == 1) done_ = true; // the document group closed
  }

  void Word(const Token& token) {
    GroupState& g = Cur();
    if (g.dest == Dest::Skip) return;
    const Keyword* keyword = FindKeyword(token.word);
    const bool starred = g.starred;
    g.starred = false;
    if (starred) {
      // A starred destination is skipped unless it is one the destination reads.
      if (!keyword || !Here().OpenStarred(*keyword)) Cur().dest = Dest::Skip;
      return;
    }
    if (Skipped()) return;
    // A word the table does not know is ignored.
    if (keyword) Here().Word(*keyword, token.hasParameter, token.parameter);
  }

  void Symbol(char16_t c) {
    if (c == u'*') {
      Cur().starred = true;
      return;
    }
    if (Skipped()) return;
    switch (c) {
    case u'\\':
    case u'{':
    case u'}':
    case u'\t':
      Here().UnicodeChar(c);
      break;
    case u'~':
      Here().UnicodeChar(0x00A0);
      break;
    case u'-':
      Here().UnicodeChar(0x00AD);
      break;
    case u'_':
      Here().UnicodeChar(0x2011);
      break;
    case u'\r':
    case u'\n':
      Here().Paragraph();
      break;
    default:
      break;
    }
  }

  void Finish() {
    state_.picture.reset();
    // The last paragraph had no \par: it takes the formatting in force at the end.
    const GroupState& g = finalState_ ? *finalState_ : Cur();
    state_.builder.Finish(g.para, g.ch);
  }

  Tokenizer tokens_;
  ReaderState state_;
  Destinations destinations_;
  bool done_ = false;
  bool overflow_ = false;
  std::optional<GroupState> finalState_;
};

void PrepareDocument(QTextDocument& doc) {
  doc.clear();
  doc.setUndoRedoEnabled(false);
  SetDefaultTabStop(doc, kRtfDefaultTabTwips);
}

bool ReadPlainText(std::u16string_view text, QTextDocument& doc) {
  QTextCursor cursor(&doc);
  TextAccumulator line;
  bool first = true;
  auto endLine = [&]() {
    if (!first) cursor.insertBlock();
    first = false;
    std::u16string t = line.Take();
    RemoveNonText(t);
    if (!t.empty()) cursor.insertText(ToQString(t));
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      endLine();
      continue;
    }
    if (c < 0x100)
      line.AddByte(static_cast<unsigned char>(c), kAnsiCodePage);
    else
      line.AddChar(c);
  }
  if (!line.Empty() || first) endLine();
  return true;
}

bool StartsWithRtf(std::u16string_view text) {
  return text.size() >= 5 && text.substr(0, 5) == u"{\\rtf";
}

} // namespace

bool ReadRtf(std::u16string_view text, QTextDocument& doc) {
  PrepareDocument(doc);
  if (!StartsWithRtf(text)) return ReadPlainText(text, doc);
  Reader reader(text, doc);
  return reader.Run();
}

bool ReadRtf(std::string_view bytes, QTextDocument& doc) {
  std::u16string wide(bytes.size(), u'\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) wide[i] = static_cast<unsigned char>(bytes[i]);
  return ReadRtf(std::u16string_view(wide), doc);
}

} // namespace platform
