#pragma once
// QString <-> UTF-16 strings, for the platform code that talks to Qt.

#include <QString>
#include <string>
#include <string_view>

namespace platform {

inline QString ToQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

inline std::u16string FromQString(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                        static_cast<std::size_t>(text.size()));
}

} // namespace platform
