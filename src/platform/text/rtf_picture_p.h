#pragma once
// A picture group (\pict) of an RTF document: its kind, sizes and stored bytes as read, and its
// placing in the document, shown when the imaging kit decodes it and as a blank of its size when
// it does not.

#include "platform/imaging/embedded_picture.h"
#include "platform/text/rtf_group_state_p.h"
#include "platform/text/rtf_keywords_p.h"

#include <QByteArray>
#include <QString>

namespace platform::rtf {

class DocumentBuilder;

struct PictureGroup {
  EmbeddedPictureKind kind = EmbeddedPictureKind::None;
  QString keyword; // with its parameter: "wmetafile8"
  QByteArray data;
  bool tooLarge = false;
  int nibble = -1;
  int picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100;
  CharState ch;
  int depth = 0; // of the group stack when the group was opened

  // A character of the hex data (others are ignored).
  void AddHexDigit(char16_t c);
  // A byte of the data; past kRtfMaxPictureBytes the data is dropped.
  void AddByte(char b);
  // \pngblip, \picw and the other picture words.
  void ApplyWord(const Keyword& keyword, bool hasParam, int param);
};

// Places the picture after the text so far (pictures without a kind or data are dropped),
// decoding within the document's budget.
void PlacePicture(const PictureGroup& picture, DocumentBuilder& builder, PixelBudget& budget);

} // namespace platform::rtf
