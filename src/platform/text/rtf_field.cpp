/*
 * Scans a field instruction from left to right and builds a link address from its first non-empty
 * argument and its \l place.
 */
#include "platform/text/rtf_field_p.h"

#include "platform/base/qt_text.h"

namespace platform::rtf {

QString HyperlinkTarget(const std::u16string& instruction) {
  const QString inst = ToQString(instruction).trimmed();
  if (!inst.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive)) return {};
  QString rest = inst.mid(9);
  // The keyword must end here, so HYPERLINKS is refused.
  if (!rest.isEmpty() && !rest[0].isSpace()) return {};
  // Arguments: a quoted or bare address and switches; \l names a place in the document.
  QString address, place;
  int i = 0;
  const int n = static_cast<int>(rest.size());
  auto readArg = [&]() {
    while (i < n && rest[i].isSpace()) ++i;
    QString out;
    if (i < n && rest[i] == QLatin1Char('"')) {
      ++i;
      while (i < n && rest[i] != QLatin1Char('"')) {
        // Inside quotes a backslash escapes only a backslash or a quote.
        if (rest[i] == QLatin1Char('\\') && i + 1 < n &&
            (rest[i + 1] == QLatin1Char('\\') || rest[i + 1] == QLatin1Char('"')))
          ++i;
        out += rest[i++];
      }
      if (i < n) ++i;
    } else {
      while (i < n && !rest[i].isSpace()) out += rest[i++];
    }
    return out;
  };
  while (i < n) {
    while (i < n && rest[i].isSpace()) ++i;
    if (i >= n) break;
    // A doubled backslash starts an address, such as a network path, and not a switch.
    if (rest[i] == QLatin1Char('\\') && i + 1 < n && rest[i + 1] != QLatin1Char('\\')) {
      const QChar sw = rest[i + 1].toLower();
      i += 2;
      if (sw == QLatin1Char('l'))
        place = readArg();
      else if (sw == QLatin1Char('o') || sw == QLatin1Char('t'))
        readArg();
      continue;
    }
    QString arg = readArg();
    if (address.isEmpty()) address = arg;
  }
  // A place without an address gives just "#place".
  if (!place.isEmpty()) return address + QLatin1Char('#') + place;
  return address;
}

} // namespace platform::rtf
