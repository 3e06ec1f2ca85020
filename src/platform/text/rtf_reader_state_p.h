#pragma once
// What the RTF reader knows while it reads: the open groups, the document's tables, the picture
// being read and the document being filled. The destinations work on it.

#include "platform/base/encoding.h"
#include "platform/imaging/embedded_picture.h"
#include "platform/text/rtf_color_table_p.h"
#include "platform/text/rtf_document_builder_p.h"
#include "platform/text/rtf_field_p.h"
#include "platform/text/rtf_font_table_p.h"
#include "platform/text/rtf_group_state_p.h"
#include "platform/text/rtf_picture_p.h"
#include "platform/text/rtf_reader.h"

#include <QTextDocument>
#include <optional>
#include <vector>

namespace platform::rtf {

struct ReaderState {
  explicit ReaderState(QTextDocument& document)
      : doc(document), builder(document, fonts, colors, fields) {}

  GroupState& Cur() { return groups.back(); }
  // The code page of 8-bit text in the formatting ch.
  unsigned TextCodePage(const CharState& ch) {
    const FontEntry* f = fonts.Find(ch.font);
    return f ? FontTable::CodePage(*f, docCodePage) : docCodePage;
  }

  QTextDocument& doc;
  std::vector<GroupState> groups; // groups[0] stands outside the document group
  int skip = 0;                   // characters still to skip after a \u
  unsigned docCodePage = kAnsiCodePage;
  FontTable fonts;
  ColorTable colors;
  std::vector<Field> fields;
  std::optional<PictureGroup> picture; // the picture group being read
  PixelBudget pictureBudget{kRtfMaxDocumentPixels};
  DocumentBuilder builder;
};

} // namespace platform::rtf
