#pragma once
// Fills a QTextDocument from what the RTF reader reads: text in runs of one formatting,
// paragraphs with their formats, pictures; with the Qt formats of the reader's character and
// paragraph states.

#include "platform/text/rtf_color_table_p.h"
#include "platform/text/rtf_field_p.h"
#include "platform/text/rtf_font_table_p.h"
#include "platform/text/rtf_group_state_p.h"
#include "platform/text/text_accumulator_p.h"

#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <string>
#include <vector>

namespace platform::rtf {

// Text for the document: control characters (tab aside) go, and so do the characters the
// document keeps for its own structure (object, frame and paragraph marks), which text must not
// forge.
void RemoveNonText(std::u16string& s);

// The document's default distance between tab stops.
void SetDefaultTabStop(QTextDocument& doc, int twips);

class DocumentBuilder {
public:
  // The tables are the reader's, filled as it reads; formats are made from them when a run or
  // paragraph is written.
  DocumentBuilder(QTextDocument& doc, FontTable& fonts, const ColorTable& colors,
                  const std::vector<Field>& fields);

  // Text in the formatting ch (hidden text is dropped): a byte in the code page, or a character
  // of its own.
  void AddByte(const CharState& ch, unsigned char b, unsigned codePage);
  void AddChar(const CharState& ch, char16_t c);
  // Writes the text gathered so far into the document.
  void FlushRun();
  // Ends the paragraph with the formats in force.
  void Paragraph(const ParaState& para, const CharState& ch);
  // Adds the image to the document's resources under a name of its own, for an image format.
  QString AddImageResource(const QImage& image);
  // Inserts an image (its name from AddImageResource) after the text so far.
  void InsertImage(const QTextImageFormat& format);
  // Writes what is left; a last paragraph without \par takes the formats in force at the end.
  void Finish(const ParaState& para, const CharState& ch);

  QTextCharFormat CharFormat(const CharState& ch);
  static QTextBlockFormat BlockFormat(const ParaState& para);

private:
  void PrepareRun(const CharState& ch);
  void EnsureBlock();

  QTextDocument& doc_;
  QTextCursor cursor_;
  FontTable& fonts_;
  const ColorTable& colors_;
  const std::vector<Field>& fields_;
  TextAccumulator run_;
  CharState runState_;
  bool pendingBlock_ = false;
  int imageCount_ = 0;
};

} // namespace platform::rtf
