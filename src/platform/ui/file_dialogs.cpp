/*
 * Shows Qt's own file dialog behind a Windows-style interface and asks before a file is
 * overwritten. The UTF-16 function does the dialog work; the UTF-8 one converts its arguments,
 * calls it and converts the result back. Filters on the way in and several chosen files on the way
 * out travel as one string with NULs between the pieces, so the string object's length counts, not
 * the first NUL. The caller's file string is written only on success.
 */
#include "platform/ui/file_dialogs.h"

#include "platform/base/encoding.h"
#include "platform/base/fs_path.h"
#include "platform/base/qt_text.h"
#include "platform/ui/message_box.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {

// "Text\0*.txt;*.doc\0All\0*.*\0\0" as Qt's "Text (*.txt *.doc)" list.
QStringList QtFilters(std::u16string_view filter) {
  // Descriptions and patterns alternate here: the sample gives Text, *.txt;*.doc, All and *.*. The
  // first empty piece ends the list, whatever follows it.
  std::vector<std::u16string> parts;
  std::size_t start = 0;
  while (start < filter.size()) {
    const std::size_t end = filter.find(u'\0', start);
    const std::u16string_view part = filter.substr(
        start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start);
    if (part.empty()) break;
    parts.emplace_back(part);
    if (end == std::u16string_view::npos) break;
    start = end + 1;
  }
  QStringList filters;
  // A last description without a pattern is dropped, because i + 1 must still be a valid index.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = ToQString(parts[i + 1]);
    patterns.replace(u';', u' ');
    // As a plain wildcard *.* demands a dot in the name, while * also matches names such as
    // Makefile.
    patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
    filters << ToQString(parts[i]) + QStringLiteral(" (") + patterns + QStringLiteral(")");
  }
  return filters;
}

} // namespace

int FileDialogW(HWND owner, std::u16string& file, int bufferSize, std::u16string_view folder,
                std::u16string_view filter, std::u16string_view defaultExtension, int filterIndex,
                bool open, bool multiSelect) {
  // The cast also fails for a plain QCoreApplication, under which no widget may be created.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;
  std::u16string preset = file.substr(0, file.find(u'\0'));
  if (open && !preset.empty()) {
    // With the error code the check does not throw; a path that cannot be examined counts as no
    // regular file.
    std::error_code ec;
    if (!fs::is_regular_file(ResolveFsPath(preset), ec)) preset.clear();
  }
  QFileDialog dialog(nullptr, open ? QStringLiteral("Open file") : QStringLiteral("Select file"),
                     ToQString(folder));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(open ? (multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile)
                          : QFileDialog::AnyFile);
  const QStringList filters = QtFilters(filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // An index of 2 selects filters[1]; 0 or one past the end leaves the selection to Qt.
    if (filterIndex >= 1 && filterIndex <= filters.size())
      dialog.selectNameFilter(filters[filterIndex - 1]);
  }
  if (!defaultExtension.empty()) dialog.setDefaultSuffix(ToQString(defaultExtension));
  if (!preset.empty()) dialog.selectFile(ToQString(preset));
  if (dialog.exec() != QDialog::Accepted) return 0;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return 0;
  std::u16string result;
  // Choosing a.txt and b.txt in /tmp gives /tmp, NUL, a.txt, NUL, b.txt, NUL; the string's own
  // terminator is the final NUL.
  if (multiSelect && chosen.size() > 1) {
    result = FromQString(QFileInfo(chosen.front()).absolutePath());
    result.push_back(u'\0');
    for (const QString& path : chosen) {
      result += FromQString(QFileInfo(path).fileName());
      result.push_back(u'\0');
    }
  } else {
    result = FromQString(chosen.front());
    if (multiSelect) result.push_back(u'\0');
  }
  // The extra one is the terminator: a result of 9 characters needs a bufferSize of 10. A negative
  // size turns the check off.
  if (bufferSize >= 0 && result.size() + 1 > static_cast<std::size_t>(bufferSize)) return 0;
  file = std::move(result);
  return 1;
}

int FileDialogA(HWND owner, std::string& file, int bufferSize, std::string_view folder,
                std::string_view filter, std::string_view defaultExtension, int filterIndex,
                bool open, bool multiSelect) {
  // UTF-8 pieces between the NULs of the filter and of the result.
  const auto widen = [](std::string_view text) {
    std::u16string out;
    std::size_t start = 0;
    // The bound includes text.size() so that a text ending in a NUL keeps it and closes with an
    // empty piece.
    while (start <= text.size()) {
      const std::size_t end = std::min(text.find('\0', start), text.size());
      out += Utf8ToUtf16(text.substr(start, end - start));
      if (end == text.size()) break;
      out.push_back(u'\0');
      start = end + 1;
    }
    return out;
  };
  std::u16string wide = widen(file);
  // The size check is switched off with -1 here, since bufferSize counts UTF-8 bytes, which are
  // known only after the conversion below.
  if (!FileDialogW(owner, wide, -1, widen(folder), widen(filter), widen(defaultExtension),
                   filterIndex, open, multiSelect))
    return 0;
  std::string narrow;
  std::size_t start = 0;
  while (start <= wide.size()) {
    const std::size_t end = std::min(wide.find(u'\0', start), wide.size());
    narrow += Utf16ToUtf8(std::u16string_view(wide).substr(start, end - start));
    if (end == wide.size()) break;
    narrow.push_back('\0');
    start = end + 1;
  }
  if (bufferSize >= 0 && narrow.size() + 1 > static_cast<std::size_t>(bufferSize)) return 0;
  file = std::move(narrow);
  return 1;
}

int ConfirmOverwriteA(HWND owner, const char* path) {
  if (!path) return 1;
  std::error_code ec;
  if (!fs::exists(ResolveFsPath(Utf8ToUtf16(path)), ec)) return 1;
  const std::u16string text = u"File already exists\n" + Utf8ToUtf16(path) + u"\nOverwrite ?";
  // Only IDYES lets the caller overwrite; a closed box (IDNO) and one that could not be shown (0)
  // both count as a refusal.
  return MessageBox(owner, text, u"Warning", MB_YESNO | MB_ICONWARNING) == IDYES ? 1 : 0;
}

} // namespace platform
