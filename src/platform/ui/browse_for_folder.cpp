#include "platform/ui/browse_for_folder.h"

#include "platform/base/fs_path.h"
#include "platform/base/qt_text.h"
#include "platform/base/shell.h"
#include "platform/ui/qt_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>
#include <type_traits>

namespace platform {

namespace fs = std::filesystem;

namespace {

std::u16string& LastChosen() {
  static std::u16string folder;
  return folder;
}

// An absolute, lexically normal path without a trailing "/" (except the root itself).
fs::path Normalized(const fs::path& path) {
  std::error_code ec;
  fs::path result = fs::absolute(path, ec).lexically_normal();
  if (ec) return fs::path();
  std::string text = result.native();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return fs::path(text);
}

QString ToQPath(const fs::path& path) {
  return QString::fromStdString(path.native());
}

// True when path is root or lies below it (both normalized; an empty root holds everything).
bool IsWithin(const QString& path, const QString& root) {
  if (root.isEmpty()) return true;
  if (root == QLatin1String("/")) return path.startsWith(QLatin1Char('/'));
  return path == root || path.startsWith(root + QLatin1Char('/'));
}

// Shows only the root folder with what lies below it, and the folders on the way to it.
class RootFilter : public QSortFilterProxyModel {
public:
  explicit RootFilter(QString root) : root_(std::move(root)) {}

protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    if (root_.isEmpty()) return true;
    const auto* model = static_cast<const QFileSystemModel*>(sourceModel());
    const QString path = model->filePath(model->index(row, 0, parent));
    return IsWithin(path, root_) || IsWithin(root_, path);
  }

private:
  QString root_;
};

// A part of the dialog, named, shown or not, added to its layout; labels wrap their words.
template <class Part>
Part* AddPart(QDialog& dialog, QVBoxLayout& layout, const char* name, bool visible) {
  auto* part = new Part(&dialog);
  part->setObjectName(QString::fromLatin1(name));
  if constexpr (std::is_same_v<Part, QLabel>) part->setWordWrap(true);
  part->setVisible(visible);
  layout.addWidget(part);
  return part;
}

// Where the tree starts: the initial folder, else the last chosen one, when it is a folder inside
// the root; else the root.
fs::path StartFolder(const std::u16string& initial, const fs::path& root, const QString& rootText) {
  fs::path start;
  if (!initial.empty()) {
    start = Normalized(ResolveFsPath(initial));
  } else if (!LastChosen().empty()) {
    start = Normalized(ResolveFsPath(LastChosen()));
  }
  std::error_code ec;
  if (!start.empty() && (!fs::is_directory(start, ec) || !IsWithin(ToQPath(start), rootText))) {
    start.clear();
  }
  return start.empty() ? root : start;
}

// The folder OK takes: the selected one, or the typed name (full, or below the selection or the
// root); empty when that is none, lies outside the root or names something other than a folder.
fs::path AcceptedFolder(const QString& selected, const QString& typed, const QString& rootText) {
  fs::path candidate;
  if (typed.isEmpty() || (!selected.isEmpty() && typed == QFileInfo(selected).fileName())) {
    if (selected.isEmpty()) return {};
    candidate = Normalized(fs::path(selected.toStdString()));
  } else {
    const std::u16string text = FromQString(typed);
    if (IsFsRootedPath(text)) {
      candidate = Normalized(ResolveFsPath(text));
    } else {
      const QString base = selected.isEmpty() ? rootText : selected;
      if (base.isEmpty()) return {};
      candidate = Normalized(ResolveFsPath(FromQString(base) + u"/" + text));
    }
  }
  std::error_code error;
  const auto kind = fs::status(candidate, error).type();
  if (candidate.empty() || !IsWithin(ToQPath(candidate), rootText) ||
      (kind != fs::file_type::not_found && kind != fs::file_type::directory)) {
    return {};
  }
  return candidate;
}

} // namespace

bool CBrowseForFolder::SetRootFolder(std::u16string_view path) {
  if (path.empty()) return false;
  root_ = path;
  return CreateDirectories(ResolveFsPath(path));
}

bool CBrowseForFolder::SetInitialFolder(std::u16string_view path) {
  if (path.empty()) return false;
  initial_ = path;
  return CreateDirectories(ResolveFsPath(path));
}

std::u16string CBrowseForFolder::LastChosenFolder() {
  return LastChosen();
}

int CBrowseForFolder::Browse(std::u16string& path) {
  path.clear();
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;

  const fs::path root = root_.empty() ? fs::path() : Normalized(ResolveFsPath(root_));
  const QString rootText = ToQPath(root);

  const fs::path start = StartFolder(initial_, root, rootText);

  // The models outlive the dialog, whose tree view refers to them.
  QFileSystemModel model;
  model.setReadOnly(true);
  model.setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  model.setRootPath(rootText.isEmpty() ? QStringLiteral("/") : rootText);
  RootFilter filter(rootText);
  filter.setSourceModel(&model);

  // The owner's top-level widget is the dialog's parent: it stays above it and centred on it.
  QWidget* owner = GetWindowWidget(owner_);
  QDialog dialog(owner ? owner->window() : nullptr);
  dialog.setObjectName(QStringLiteral("browseForFolder"));
  dialog.setWindowTitle(QStringLiteral("Browse For Folder"));
  dialog.setModal(true);
  dialog.resize(420, 480);
  auto* layout = new QVBoxLayout(&dialog);

  AddPart<QLabel>(dialog, *layout, "titleText", !title_.empty())->setText(ToQString(title_));

  auto* tree = new QTreeView(&dialog);
  tree->setObjectName(QStringLiteral("folderTree"));
  tree->setModel(&filter);
  tree->setHeaderHidden(true);
  for (int column = 1; column < model.columnCount(); ++column) tree->hideColumn(column);
  if (!root.empty() && root != root.root_path())
    tree->setRootIndex(filter.mapFromSource(model.index(ToQPath(root.parent_path()))));
  layout->addWidget(tree, 1);

  auto* edit = AddPart<QLineEdit>(dialog, *layout, "folderEdit", (flags_ & BIF_EDITBOX) != 0);
  auto* status = AddPart<QLabel>(dialog, *layout, "statusText", (flags_ & BIF_STATUSTEXT) != 0);

  auto* row = new QHBoxLayout;
  auto* check = new QCheckBox(ToQString(checkBoxText_), &dialog);
  check->setObjectName(QStringLiteral("folderCheck"));
  check->setChecked(checked_);
  check->setVisible(showCheckBox_);
  QObject::connect(check, &QCheckBox::toggled, &dialog, [this](bool on) { checked_ = on; });
  row->addWidget(check);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  row->addWidget(buttons, 1);
  layout->addLayout(row);

  auto selectedFolder = [&]() -> QString {
    const QModelIndex current = tree->currentIndex();
    return current.isValid() ? model.filePath(filter.mapToSource(current)) : QString();
  };

  QObject::connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, &dialog,
                   [&](const QModelIndex& current, const QModelIndex&) {
                     const QModelIndex source = filter.mapToSource(current);
                     status->setText(model.filePath(source));
                     edit->setText(model.fileName(source));
                   });

  fs::path chosen;
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&]() {
    const fs::path candidate = AcceptedFolder(
        selectedFolder(), edit->isVisible() ? edit->text() : QString(), rootText);
    if (candidate.empty()) return;
    chosen = candidate;
    dialog.accept();
  });

  if (!start.empty()) {
    const QModelIndex index = filter.mapFromSource(model.index(ToQPath(start)));
    if (index.isValid()) {
      tree->setCurrentIndex(index);
      tree->scrollTo(index);
    }
  }

  if (dialog.exec() != QDialog::Accepted || chosen.empty()) return 0;
  path = FromFsPath(chosen);
  LastChosen() = path;
  return 1;
}

} // namespace platform
