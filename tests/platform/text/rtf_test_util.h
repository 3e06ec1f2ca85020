#pragma once
// Helpers shared by the RTF reader and writer tests.

#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <string>

namespace rtf_test {

inline std::string ReadFixture(const char* name) {
  QFile f(QStringLiteral(VANTOREL_TEST_DATA "/rtf/") + QString::fromLatin1(name));
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = f.readAll();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The document's text with paragraphs and line breaks as "\n" and object marks removed.
inline QString PlainText(const QTextDocument& doc) {
  QString text = doc.toPlainText();
  text.remove(QChar(0xFFFC));
  return text;
}

// The text LibreOffice extracted from a fixture: UTF-8 with a byte-order mark, "\n" line ends
// and a final line end.
inline QString ExtractedText(const char* name) {
  const std::string bytes = ReadFixture(name);
  QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  return text;
}

// The format of the first character of the first occurrence of needle (an invalid format when the
// text is not found).
inline QTextCharFormat FormatOf(const QTextDocument& doc, const QString& needle) {
  QTextCursor c = doc.find(needle, 0, QTextDocument::FindCaseSensitively);
  if (c.isNull()) return {};
  QTextCursor at(const_cast<QTextDocument*>(&doc));
  at.setPosition(c.selectionStart() + 1);
  return at.charFormat();
}

inline QTextBlockFormat BlockFormatOf(const QTextDocument& doc, const QString& needle) {
  QTextCursor c = doc.find(needle, 0, QTextDocument::FindCaseSensitively);
  if (c.isNull()) return {};
  return c.block().blockFormat();
}

inline QString FamilyOf(const QTextCharFormat& f) {
  const QStringList families = f.fontFamilies().toStringList();
  return families.isEmpty() ? QString() : families.first();
}

} // namespace rtf_test
