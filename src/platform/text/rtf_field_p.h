#pragma once
// Fields of an RTF document (\field): the instruction as read, and the address that makes the
// field's result a link.

#include "platform/text/text_accumulator_p.h"

#include <QString>
#include <string>

namespace platform::rtf {

struct Field {
  TextAccumulator instruction;
  QString href;
};

// The address of a HYPERLINK field instruction (with "#place" for its \l switch); empty for any
// other field.
QString HyperlinkTarget(const std::u16string& instruction);

} // namespace platform::rtf
