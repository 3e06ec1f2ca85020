/*
 * Drives the modal folder picker from inside its own event loop and checks what it returns and
 * leaves behind. RunPicker queues a driver, then blocks in Browse; the driver finds child widgets
 * by object name, acts on them and presses a button, which lets Browse return 1 with a path or 0
 * with an empty one. The fixture gives each test a temporary folder, and Wide turns names below it
 * into the UTF-16 paths the picker takes. The folder chosen last is shared between picker objects,
 * so one run can affect a later one.
 */
#include "platform/ui/browse_for_folder.h"

#include "common/event_loop.h"
#include "common/temp_folder.h"
#include "platform/base/fs_path.h"
#include "platform/ui/qt_window.h"
#include "platform/ui/ui_test_util.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::CBrowseForFolder;
using test_common::RunEventLoopUntil;

namespace {

QDialog* OpenPicker() {
  return qobject_cast<QDialog*>(QApplication::activeModalWidget());
}

// The click is handled before this returns, so a caller can check at once whether the dialog
// closed. The button must be in the dialog's box: button() gives null for one that is not.
void Press(QDialog* dialog, QDialogButtonBox::StandardButton which) {
  dialog->findChild<QDialogButtonBox*>()->button(which)->click();
}

// The child of parent in the picker's tree whose name is name (invalid when it never shows).
// Indexes are held as persistent ones: the tree's model changes while the folders are listed.
QPersistentModelIndex ChildNamed(QTreeView* tree, const QPersistentModelIndex& parent,
                                 const QString& name) {
  QAbstractItemModel* model = tree->model();
  // Children are listed on demand, so the parent is expanded and asked for more before the rows
  // are searched.
  tree->expand(parent);
  if (model->canFetchMore(parent)) model->fetchMore(parent);
  QPersistentModelIndex found;
  // Rows can arrive later from the event loop, so the search starts over from row 0 on each check
  // until the name turns up.
  RunEventLoopUntil([&] {
    for (int row = 0; row < model->rowCount(parent); ++row) {
      const QModelIndex index = model->index(row, 0, parent);
      if (index.data().toString() == name) found = index;
    }
    return found.isValid();
  });
  return found;
}

// Runs the picker with a driver that acts on the open dialog once it shows.
int RunPicker(CBrowseForFolder& picker, std::u16string& path,
              std::function<void(QDialog*)> driver) {
  bool driven = false;
  // Queued before Browse, which blocks: the timer fires inside the picker's modal loop, where the
  // driver can reach the dialog.
  QTimer::singleShot(0, [&] {
    QDialog* dialog = nullptr;
    // If no modal dialog turns up, the driver is skipped and driven stays false, which fails the
    // check after Browse.
    if (!RunEventLoopUntil([&] { return (dialog = OpenPicker()) != nullptr; })) return;
    driven = true;
    driver(dialog);
    // A failed ASSERT in a driver returns from the driver alone, so control still comes here and
    // Browse can end.
    if (dialog->isVisible()) // a driver that stopped early must not leave the dialog open
      dialog->reject();
  });
  const int result = picker.Browse(path);
  EXPECT_TRUE(driven);
  return result;
}

class BrowseForFolderTest : public ::testing::Test {
protected:
  // An empty name gives the root itself; root_ / "" would add a trailing separator and so a
  // different string.
  std::u16string Wide(const std::string& relative) const {
    return platform::FromFsPath(relative.empty() ? root_ : root_ / relative);
  }

  test_common::TempFolder temp_;
  // Declared after temp_ because members are initialised in that order and this one reads temp_.
  const fs::path root_ = temp_.Path();
};

TEST_F(BrowseForFolderTest, SettingsAndFolderCreation) {
  CBrowseForFolder picker;
  // The edit box adds 0x10 and the status text holds 0x04: 0x45 + 0x10 = 0x55, then 0x55 - 0x04 =
  // 0x51.
  EXPECT_EQ(picker.GetFlags(), 0x45u);
  picker.SetEditBox(true);
  EXPECT_EQ(picker.GetFlags(), 0x55u);
  picker.SetStatusText(false);
  EXPECT_EQ(picker.GetFlags(), 0x51u);
  picker.SetEditBox(false);
  picker.SetStatusText(true);
  EXPECT_EQ(picker.GetFlags(), 0x45u);

  EXPECT_FALSE(picker.SetRootFolder(u""));
  EXPECT_FALSE(picker.SetInitialFolder(u""));
  EXPECT_TRUE(picker.GetRootFolder().empty());
  // Stored paths with "\" are created with every missing parent.
  const std::u16string stored = Wide("") + u"\\Root\\a\\b";
  EXPECT_TRUE(picker.SetRootFolder(stored));
  // The getter gives back the stored spelling with its backslashes, while the folders on disk are
  // Root/a/b.
  EXPECT_EQ(picker.GetRootFolder(), stored);
  EXPECT_TRUE(fs::is_directory(root_ / "Root/a/b"));
  EXPECT_TRUE(picker.SetInitialFolder(Wide("start/here")));
  EXPECT_TRUE(fs::is_directory(root_ / "start/here"));
  // A file in the way cannot become a folder.
  std::FILE* file = std::fopen((root_ / "plain").c_str(), "w");
  std::fclose(file);
  EXPECT_FALSE(picker.SetInitialFolder(Wide("plain")));
}

TEST_F(BrowseForFolderTest, AcceptsThePreselectedFolderAndRejects) {
  CBrowseForFolder picker;
  picker.SetInitialFolder(Wide("pre/selected"));
  // A leftover value shows that Browse writes the path in both outcomes: the choice on OK, empty
  // on Cancel.
  std::u16string path = u"stale";
  QString status;
  const int accepted = RunPicker(picker, path, [&](QDialog* dialog) {
    auto* label = dialog->findChild<QLabel*>(QStringLiteral("statusText"));
    // The status text may be filled in after the dialog shows, so wait for it before reading; on a
    // timeout the empty text fails the comparison below.
    RunEventLoopUntil([&] { return !label->text().isEmpty(); });
    status = label->text();
    EXPECT_FALSE(dialog->findChild<QLineEdit*>(QStringLiteral("folderEdit"))->isVisible());
    Press(dialog, QDialogButtonBox::Ok);
  });
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(path, Wide("pre/selected"));
  EXPECT_EQ(status.toStdString(), (root_ / "pre/selected").native());
  EXPECT_EQ(CBrowseForFolder::LastChosenFolder(), Wide("pre/selected"));

  path = u"stale";
  EXPECT_EQ(RunPicker(picker, path, [](QDialog* d) { Press(d, QDialogButtonBox::Cancel); }), 0);
  EXPECT_TRUE(path.empty());
  EXPECT_EQ(CBrowseForFolder::LastChosenFolder(), Wide("pre/selected"));

  // Without an initial folder the folder chosen last is preselected.
  CBrowseForFolder other;
  EXPECT_EQ(RunPicker(other, path, [](QDialog* d) { Press(d, QDialogButtonBox::Ok); }), 1);
  EXPECT_EQ(path, Wide("pre/selected"));
}

TEST_F(BrowseForFolderTest, TheOwnersWindowIsTheDialogsParent) {
  ui_test::LogWindow owner;
  ASSERT_TRUE(owner.Create(nullptr, RECT{0, 0, 300, 200}, u"", WS_POPUP | WS_VISIBLE));
  for (const HWND given : {owner.Handle(), HWND{}}) {
    CBrowseForFolder picker;
    picker.SetOwner(given);
    std::u16string path;
    // A value no widget has, and one that is not dereferenced: starting from nullptr would let the
    // ownerless case pass even if the driver did not run.
    const QWidget* parent = reinterpret_cast<const QWidget*>(1);
    RunPicker(picker, path, [&](QDialog* dialog) {
      parent = dialog->parentWidget();
      Press(dialog, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(parent, given ? platform::GetWindowWidget(given) : nullptr);
  }
}

TEST_F(BrowseForFolderTest, TreeIsLimitedToTheRoot) {
  fs::create_directories(root_ / "top/inner/leaf");
  fs::create_directories(root_ / "beside");
  CBrowseForFolder picker;
  picker.SetRootFolder(Wide("top"));
  picker.SetTitle(u"Choose the target");
  std::u16string path;
  const int result = RunPicker(picker, path, [&](QDialog* dialog) {
    auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("folderTree"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("titleText"))->text(),
              QStringLiteral("Choose the target"));
    // The root is the one top item; nothing beside it shows.
    const QModelIndex top = tree->rootIndex();
    ASSERT_EQ(tree->model()->rowCount(top), 1);
    const QPersistentModelIndex rootItem = tree->model()->index(0, 0, top);
    EXPECT_EQ(rootItem.data().toString(), QStringLiteral("top"));
    EXPECT_EQ(QPersistentModelIndex(tree->currentIndex()), rootItem); // preselected
    const QPersistentModelIndex inner = ChildNamed(tree, rootItem, QStringLiteral("inner"));
    ASSERT_TRUE(inner.isValid());
    const QPersistentModelIndex leaf = ChildNamed(tree, inner, QStringLiteral("leaf"));
    ASSERT_TRUE(leaf.isValid());
    tree->setCurrentIndex(leaf);
    Press(dialog, QDialogButtonBox::Ok);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(path, Wide("top/inner/leaf"));
}

TEST_F(BrowseForFolderTest, EditBoxTakesNamesBelowTheSelectionAndStaysInsideTheRoot) {
  fs::create_directories(root_ / "top/inner");
  fs::create_directories(root_ / "beside");
  std::FILE* file = std::fopen((root_ / "top/inner/file").c_str(), "w");
  std::fclose(file);

  CBrowseForFolder picker;
  picker.SetRootFolder(Wide("top"));
  // Typed names are resolved against this folder: "new folder" becomes top/inner/new folder.
  picker.SetInitialFolder(Wide("top/inner"));
  picker.SetEditBox(true);
  std::u16string path;
  int result = RunPicker(picker, path, [&](QDialog* dialog) {
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("folderEdit"));
    EXPECT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->text(), QStringLiteral("inner")); // the selected folder's name
    edit->setText(QStringLiteral("new folder"));
    Press(dialog, QDialogButtonBox::Ok);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(path, Wide("top/inner/new folder"));

  // Paths that climb out of the root, lead elsewhere or name a file are not accepted: the dialog
  // stays open until it is cancelled.
  const QString refused[] = {
      QStringLiteral("../../beside"),
      QString::fromStdString((root_ / "beside").native()),
      QStringLiteral("file"),
  };
  // The same picker starts from top/inner in each pass, although the folder chosen last was
  // top/inner/new folder, so the initial folder takes precedence. From there ../../beside leaves
  // top, and file is the plain file made above.
  for (const QString& text : refused) {
    bool stayedOpen = false;
    result = RunPicker(picker, path, [&](QDialog* dialog) {
      dialog->findChild<QLineEdit*>(QStringLiteral("folderEdit"))->setText(text);
      Press(dialog, QDialogButtonBox::Ok);
      // OK has been handled by now, so a visible dialog means the text was refused.
      stayedOpen = dialog->isVisible();
      Press(dialog, QDialogButtonBox::Cancel);
    });
    EXPECT_TRUE(stayedOpen) << text.toStdString();
    EXPECT_EQ(result, 0) << text.toStdString();
    EXPECT_TRUE(path.empty());
  }

  // Climbing that ends inside the root is fine.
  result = RunPicker(picker, path, [&](QDialog* dialog) {
    // From top/inner, ../x leads to top/x, which is still below the root.
    dialog->findChild<QLineEdit*>(QStringLiteral("folderEdit"))->setText(QStringLiteral("../x"));
    Press(dialog, QDialogButtonBox::Ok);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(path, Wide("top/x"));
}

TEST_F(BrowseForFolderTest, TheCheckBoxKeepsItsStateWhenTheDialogCloses) {
  CBrowseForFolder picker;
  picker.SetInitialFolder(Wide("chosen"));
  std::u16string path;
  EXPECT_EQ(RunPicker(picker, path,
                      [](QDialog* d) {
                        // The check box exists even when it is not asked for, but stays hidden.
                        EXPECT_FALSE(
                            d->findChild<QCheckBox*>(QStringLiteral("folderCheck"))->isVisible());
                        Press(d, QDialogButtonBox::Ok);
                      }),
            1);
  EXPECT_FALSE(picker.GetCheckState());

  picker.SetShowCheckBox(true);
  picker.SetCheckBoxText(u"Copy sub-folders");
  picker.SetCheckState(true);
  const struct {
    QDialogButtonBox::StandardButton button;
    int answer;
    bool clicked;
  } cases[] = {
      {QDialogButtonBox::Ok, 1, true},     // true -> false
      {QDialogButtonBox::Cancel, 0, true}, // false -> true, kept when cancelled
      {QDialogButtonBox::Ok, 1, false},    // untouched
  };
  // The state the box should show next. One picker serves all three cases, so each run starts from
  // the state the run before left: shown true, false, true; afterwards false, true, true.
  bool expected = true;
  for (const auto& c : cases) {
    // Starts out wrong on purpose so that a driver that did not run fails the check.
    bool shownState = !expected;
    EXPECT_EQ(RunPicker(picker, path,
                        [&](QDialog* d) {
                          auto* check = d->findChild<QCheckBox*>(QStringLiteral("folderCheck"));
                          EXPECT_TRUE(check->isVisible());
                          EXPECT_EQ(check->text(), QStringLiteral("Copy sub-folders"));
                          shownState = check->isChecked();
                          if (c.clicked) check->click();
                          Press(d, c.button);
                        }),
              c.answer);
    EXPECT_EQ(shownState, expected);
    if (c.clicked) expected = !expected;
    EXPECT_EQ(picker.GetCheckState(), expected);
  }
}

} // namespace
