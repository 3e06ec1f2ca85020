/*
 * Checks that each kind of action record starts with its expected values, stores them under fixed
 * keys and comes back unchanged from storage. A table of cases drives the main test: each row
 * supplies the callbacks that check a fresh record and then fill it, and the keys and texts
 * expected afterwards. The remaining tests cover what the table cannot: an action that is switched
 * off, stored lists whose count disagrees with their entries, and links that must take new object
 * ids. Records travel as plain bytes between saving and loading, so nothing but the stored form
 * links the two sides.
 */
#include "action_fixture.h"

#include "actions/prt_act_browse_folder.h"
#include "actions/prt_act_change_lng.h"
#include "actions/prt_act_change_var.h"
#include "actions/prt_act_copy_files.h"
#include "actions/prt_act_copy_folder.h"
#include "actions/prt_act_object_management.h"
#include "actions/prt_act_open_page.h"
#include "actions/prt_act_open_url.h"
#include "actions/prt_act_play_sound.h"
#include "actions/prt_act_run_file.h"
#include "actions/prt_act_send_mail.h"
#include "actions/prt_act_show_hide.h"
#include "actions/prt_act_wnd_manager.h"

#include <functional>

namespace act_test {
namespace {

// The texts with their categories.
std::vector<std::string> Texts(CPropertyBase& record) {
  // The category follows the text after a slash, so "a.txt/2" checks in one comparison what was
  // collected, in which order and as which category.
  CLocalizeList list;
  record.CollectLocalizable(list);
  std::vector<std::string> texts;
  for (CILocalize* text : list)
    texts.push_back(Narrow(text->GetText()) + "/" + std::to_string(text->GetTextCategory()));
  return texts;
}

template <class A> A& As(CPropertyBase& record) {
  // A cast to a reference throws std::bad_cast on a mismatch, so a record of the wrong class ends
  // the test here instead of being read as something else.
  return dynamic_cast<A&>(record);
}

// The three ids differ only in their first field, which is enough to tell a page, a window and a
// target apart when links are compared or replaced.
constexpr GUID kPage{0x11, 0, 0, {}};
constexpr GUID kWindow{0x22, 0, 0, {}};
constexpr GUID kTarget{0x33, 0, 0, {}};

// One row of the table. The callbacks take the base record because the factory returns that type,
// and each casts it to its own class. Only keys particular to the type are listed; those common to
// all the types are checked in the test itself.
struct ActionCase {
  int type;
  std::vector<std::uint32_t> keys;              // the own keys written
  std::vector<std::uint32_t> absent;            // keys that must not be written
  std::function<void(CPropertyBase&)> defaults; // checks the constructor's values
  std::function<void(CPropertyBase&)> fill;     // gives every member a value of its own
  std::vector<std::string> texts;               // collected after fill
};

// Shared by the six types that command another object. They are expected to start alike except for
// the kind of object their target link accepts, so that kind is passed in.
void ObjectCommandDefaults(CPropertyBase& record, int linkKind) {
  auto& action = As<CPrtActObjectManagement>(record);
  EXPECT_EQ(action.GetTarget().GetKind(), linkKind);
  EXPECT_EQ(action.command, 0);
  EXPECT_EQ(action.useParameter, 0);
  EXPECT_EQ(action.GetParameter().GetStoredText(), u"");
}

// The target gets a name as well as an id, yet the row expects just the parameter among the
// collected texts: a link's name is not handed to localisation.
void FillObjectCommand(CPropertyBase& record) {
  auto& action = As<CPrtActObjectManagement>(record);
  action.GetTarget().SetNameAndId(u"Target", kTarget);
  action.command = 4;
  action.useParameter = 1;
  action.GetParameter().AssignText(u"%Track%.mp3");
}

// The lambda holds linkKind by value, since the row outlives this call. The filler needs no kind
// and is passed as a plain function.
ActionCase ObjectCommandCase(int type, int linkKind) {
  return {type,
          {1, 2, 3, 4},
          {5},
          [linkKind](CPropertyBase& r) { ObjectCommandDefaults(r, linkKind); },
          FillObjectCommand,
          {"%Track%.mp3/4"}};
}

std::vector<ActionCase> Cases() {
  std::vector<ActionCase> cases = {
      {ActionTypeOpenPage,
       {2, 3, 4},
       {1},
       [](CPropertyBase& r) {
         auto& a = As<CPrtActOpenPage>(r);
         EXPECT_EQ(a.pageId, platform::GUID_NULL);
         EXPECT_EQ(a.navigationKind, OpenPageById);
         EXPECT_EQ(a.targetWindowId, GUID_ACTION_WINDOW);
       },
       [](CPropertyBase& r) {
         auto& a = As<CPrtActOpenPage>(r);
         // All three members are ids or numbers, so the row ends with an empty list of texts.
         a.pageId = kPage;
         a.navigationKind = OpenPageHistoryBack;
         a.targetWindowId = kWindow;
       },
       {}},
      {ActionTypePlaySound,
       {1, 2},
       {3},
       [](CPropertyBase& r) {
         auto& a = As<CPrtActPlaySound>(r);
         EXPECT_EQ(a.GetSoundFile().GetStoredText(), u"");
         EXPECT_EQ(a.volume, 50);
         EXPECT_EQ(a.GetPlayer(), nullptr);
       },
       [](CPropertyBase& r) {
         auto& a = As<CPrtActPlaySound>(r);
         a.GetSoundFile().AssignText(u"click.wav");
         a.volume = 80;
       },
       {"click.wav/4"}},
      {ActionTypeRunFile,
       {1, 2, 3, 4, 5, 6, 7, 8, 9},
       {10},
       [](CPropertyBase& r) {
         auto& a = As<CPrtActRunFile>(r);
         EXPECT_EQ(a.GetFile().GetStoredText(), u"");
         EXPECT_EQ(a.GetParameters().GetStoredText(), u"");
         EXPECT_EQ(a.GetAlternativeFile().GetStoredText(), u"");
         EXPECT_EQ(a.showMode, 0);
         EXPECT_EQ(a.retryAlternative, 0);
         EXPECT_EQ(a.shellErrorMessages, 1);
         EXPECT_EQ(a.waitForProcess, 0);
         EXPECT_EQ(a.waitMilliseconds, 0);
         EXPECT_EQ(a.runElevated, 0);
       },
       [](CPropertyBase& r) {
         auto& a = As<CPrtActRunFile>(r);
         // The three texts differ from one another, and the row lists them as file, parameters,
         // alternative file; a changed order of collection would fail the comparison.
         a.GetFile().AssignText(u"setup");
         a.GetParameters().AssignText(u"/quiet");
         a.GetAlternativeFile().AssignText(u"readme.txt");
         a.showMode = 2;
         a.retryAlternative = 1;
         // This flag starts at 1, so 0 is the value that shows it was really stored; the flags
         // around it start at 0 and are set to 1.
         a.shellErrorMessages = 0;
         a.waitForProcess = 1;
         a.waitMilliseconds = 5000;
         a.runElevated = 1;
       },
       {"setup/4", "/quiet/4", "readme.txt/4"}},
      {ActionTypeBrowseFolder,
       {1, 2, 3},
       {4},
       [](CPropertyBase& r) {
         auto& a = As<CPrtActBrowseFolder>(r);
         EXPECT_EQ(a.GetFolder().GetStoredText(), u"");
         EXPECT_EQ(a.showMode, 0);
         EXPECT_EQ(a.shellErrorMessages, 0);
       },
       [](CPropertyBase& r) {
         auto& a = As<CPrtActBrowseFolder>(r);
         // The %ROOT% marker is expected back as written: storing and collecting work on the text
         // before any replacement of markers.
         a.GetFolder().AssignText(u"%ROOT%\\docs");
         a.showMode = 3;
         a.shellErrorMessages = 1;
       },
       {"%ROOT%\\docs/4"}},
      {ActionTypeCopyFiles,
       {1, 2, 3, 4, 2000, 2001, 2002},
       {5, 2003},
       [](CPropertyBase& r) {
         auto& a = As<CPrtActCopyFiles>(r);
         EXPECT_TRUE(a.GetFiles().empty());
         EXPECT_EQ(a.fixedDestination, 2);
         EXPECT_EQ(a.GetDestination().GetStoredText(), u"%MYDOCUMENTS%\\");
         EXPECT_EQ(a.GetSubFolder().GetStoredText(), u"");
         EXPECT_EQ(a.GetBrowserTitle(), u"Select a folder");
       },
       [](CPropertyBase& r) {
         auto& a = As<CPrtActCopyFiles>(r);
         // Files take one key each from 2001 upwards, after their count in 2000. The two added
         // here fill 2001 and 2002, which is why the row lists 2003 as absent.
         a.AddFile(u"a.txt");
         a.AddFile(u""); // kept and stored, not handed to localisation
         a.fixedDestination = 0;
         a.GetDestination().AssignText(u"C:\\Out");
         a.GetSubFolder().AssignText(u"Data");
         // The browser title is left at its preset text, and the row expects it as the last text,
         // with category 1.
         a.showCopyErrors = 1;
       },
       {"a.txt/2", "C:\\Out/4", "Data/4", "Select a folder/1"}},
      {ActionTypeCopyFolder,
       {5, 1, 2, 3, 4, 6},
       {7},
       [](CPropertyBase& r) {
         auto& a = As<CPrtActCopyFolder>(r);
         EXPECT_EQ(a.GetSource().GetStoredText(), u"");
         EXPECT_EQ(a.fixedDestination, 2);
         EXPECT_EQ(a.GetDestination().GetStoredText(), u"%MYDOCUMENTS%\\");
         EXPECT_EQ(a.includeSubFolders, 1);
         EXPECT_EQ(a.GetBrowserTitle(), u"");
       },
       [](CPropertyBase& r) {
         auto& a = As<CPrtActCopyFolder>(r);
         a.GetSource().AssignText(u"%ROOT%\\Extras");
         a.fixedDestination = 1;
         a.GetDestination().AssignText(u"D:\\");
         a.GetSubFolder().AssignText(u"Extras");
         a.showCopyErrors = 1;
         // The title stays empty here and is still collected, hence the bare "/1" that ends the
         // row. An empty entry in the list of the copy-files action is skipped instead.
         a.includeSubFolders = 0;
       },
       {"%ROOT%\\Extras/4", "D:\\/4", "Extras/4", "/1"}},
      {ActionTypeOpenUrl,
       {1},
       {2},
       [](CPropertyBase& r) {
         EXPECT_EQ(As<CPrtActOpenUrl>(r).GetAddress().GetStoredText(), u"http://www.");
       },
       [](CPropertyBase& r) { As<CPrtActOpenUrl>(r).GetAddress().AssignText(u"https://x.org"); },
       {"https://x.org/2"}},
      {ActionTypeChangeVar,
       {1, 2},
       {3},
       [](CPropertyBase& r) {
         auto& a = As<CPrtActChangeVar>(r);
         EXPECT_EQ(a.GetVariable().GetKind(), LinkObjectVariable);
         EXPECT_EQ(a.GetValue().GetStoredText(), u"");
       },
       [](CPropertyBase& r) {
         auto& a = As<CPrtActChangeVar>(r);
         // As with the object commands, the linked name gives no text. The expression is the one
         // text collected, under category 8, unlike the plain texts of the other rows.
         a.GetVariable().SetNameAndId(u"Count", kTarget);
         a.GetValue().SetText(u"Count + 1");
       },
       {"Count + 1/8"}},
      {ActionTypeSendMail,
       {1, 2, 3},
       {4},
       [](CPropertyBase& r) {
         auto& a = As<CPrtActSendMail>(r);
         // This asks only that some recipient is preset; its wording is left open, unlike the
         // subject, which is compared exactly.
         EXPECT_FALSE(a.GetRecipient().IsEmpty());
         EXPECT_EQ(a.GetSubject().GetStoredText(), u"Subject");
         EXPECT_EQ(a.GetBody().GetStoredText(), u"");
       },
       [](CPropertyBase& r) {
         auto& a = As<CPrtActSendMail>(r);
         a.GetRecipient().AssignText(u"me@x.org");
         a.GetSubject().AssignText(u"Hi");
         a.GetBody().AssignText(u"Text");
       },
       {"me@x.org/2", "Hi/2", "Text/2"}},
      {ActionTypeShowHide,
       {1, 2, 3},
       {4},
       [](CPropertyBase& r) {
         auto& a = As<CPrtActShowHide>(r);
         EXPECT_EQ(a.mode, 1);
         EXPECT_TRUE(a.GetObjects().empty());
       },
       [](CPropertyBase& r) {
         auto& a = As<CPrtActShowHide>(r);
         a.mode = 0;
         // Two objects make the stored list longer than one entry, so the round trip covers their
         // order too. Their names are not collected as texts.
         a.AddObject(kTarget, u"Logo");
         a.AddObject(kPage, u"Title");
       },
       {}},
      {ActionTypeWndManager,
       {1},
       {2},
       [](CPropertyBase& r) { EXPECT_EQ(As<CPrtActWndManager>(r).kind, WindowManagerClose); },
       [](CPropertyBase& r) { As<CPrtActWndManager>(r).kind = WindowManagerToggleHidden; },
       {}},
      {ActionTypeChangeLng,
       {1},
       {2},
       [](CPropertyBase& r) { EXPECT_EQ(As<CPrtActChangeLng>(r).languageId, platform::GUID_NULL); },
       [](CPropertyBase& r) { As<CPrtActChangeLng>(r).languageId = kPage; },
       {}},
  };
  // These six rows differ in action type and link kind alone. With the twelve above they make the
  // 18 that the test asserts, so a new row needs that number raised.
  cases.push_back(ObjectCommandCase(ActionTypeMediaActions, LinkObjectMedia));
  cases.push_back(ObjectCommandCase(ActionTypeTimerActions, LinkObjectTimer));
  cases.push_back(ObjectCommandCase(ActionTypeWebActions, LinkObjectWebBrowser));
  cases.push_back(ObjectCommandCase(ActionTypeSoundActions, LinkObjectSound));
  cases.push_back(ObjectCommandCase(ActionTypeFlashActions, LinkObjectFlash));
  cases.push_back(ObjectCommandCase(ActionTypePluginsActions, LinkObjectPlugin));
  return cases;
}

TEST(ActionRecords, EveryTypeHasItsDefaultsKeysRoundTripAndTexts) {
  const std::vector<ActionCase> cases = Cases();
  ASSERT_EQ(cases.size(), 18u);
  for (const ActionCase& c : cases) {
    // The same checks run for every row, so the trace adds the action type to a failure message to
    // show which row it came from.
    SCOPED_TRACE(c.type);
    std::unique_ptr<CPropertyBase> action = CreateAction(c.type);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->GetTypeId(), c.type);
    EXPECT_EQ(action->GetSecondTypeId(), c.type);
    EXPECT_EQ(action->GetState(), PropertyStateSet);
    EXPECT_EQ(action->GetFlagWord2(), 1);
    EXPECT_EQ(action->GetHitTestCode(), 0);
    // Cloning is expected to give an object for the play-sound action and null for the other
    // types, so a caller cannot rely on a clone of an arbitrary action.
    EXPECT_EQ(action->Clone() != nullptr, c.type == ActionTypePlaySound);
    // The defaults must be checked before fill runs, because both work on the same record.
    c.defaults(*action);

    c.fill(*action);
    unfs::Settings record = Saved(*action);
    // These three keys belong to every action, whatever its type, and come on top of the row's
    // own.
    for (std::uint32_t key : {1000u, 1001u, 1002u}) EXPECT_TRUE(record.SelectKey(key).HasKey());
    for (std::uint32_t key : c.keys) EXPECT_TRUE(record.SelectKey(key).HasKey()) << key;
    for (std::uint32_t key : c.absent) EXPECT_FALSE(record.SelectKey(key).HasKey()) << key;
    EXPECT_EQ(Texts(*action), c.texts);

    // A fresh record loaded from the stored one stores the same bytes.
    std::unique_ptr<CPropertyBase> loaded = CreateAction(c.type);
    LoadInto(*loaded, Bytes(record));
    // Comparing bytes covers each stored member without naming it. A member lost in loading would
    // be written back with its default: a volume of 80 would return as 50 and the bytes would
    // differ.
    EXPECT_EQ(Bytes(Saved(*loaded)), Bytes(record));
  }
  // Between 999 and 1018 lie 18 numbers, as many as there are rows. Both neighbours must give null
  // rather than some default action.
  EXPECT_EQ(CreateAction(999), nullptr);
  EXPECT_EQ(CreateAction(1018), nullptr);
}

TEST(ActionRecords, SwitchedOffActionLoadsStoresAndNeverRuns) {
  RunningProject tree;
  CMenuVariable* count = AddVariable(*tree.page, u"Count", VariableInteger, u"0");
  auto& action = AddAction<CPrtActChangeVar>(*tree.item, ActionTypeChangeVar);
  // The link is set by id alone, and the action hangs on an event of type 1, the helper's default,
  // which is the type fired at the end.
  action.GetVariable().SetObjectId(count->GetGuid());
  action.GetValue().SetText(u"5");
  action.SetState(PropertyStateOff);
  // The state is changed before saving, so it has to be part of the bytes and survive in a record
  // that belongs to no object.
  const std::vector<std::uint8_t> bytes = Bytes(Saved(action));

  CPrtActChangeVar loaded;
  LoadInto(loaded, bytes);
  EXPECT_EQ(loaded.GetState(), PropertyStateOff);
  EXPECT_EQ(Bytes(Saved(loaded)), bytes);
  tree.item->FireEvent(1, nullptr);
  // The variable would read 5 had the action run. The event itself is fired, so it is the state of
  // the action that holds it back.
  EXPECT_EQ(ValueOf(count), u"0");
}

TEST(ActionRecords, CopyFilesListLoadsInOrderAndOnlyWhatIsStored) {
  // The count and the keys are given separately, so that a row can make them disagree as a damaged
  // or hand-made record might.
  struct Case {
    std::int32_t count;
    std::vector<std::uint32_t> stored; // keys holding a file
    std::vector<std::string> loaded;
  };
  const Case cases[] = {
      {3, {2001, 2002, 2003}, {"f2001", "f2002", "f2003"}},
      {0x7FFFFFFF, {2001, 2002}, {"f2001", "f2002"}}, // a count beyond the entries present
      {3, {2001, 2003}, {"f2001", "", "f2003"}},      // a gap loads as an empty text
      {-5, {2001}, {}},
      {2, {2001, 2002, 2003}, {"f2001", "f2002"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    // The record is written key by key instead of being saved from an action, which would store a
    // count that fits its files.
    unfs::Settings record;
    record.SelectKey(2000).WriteInt32(c.count);
    for (std::uint32_t key : c.stored)
      record.SelectKey(key).WriteWString(u"f" + platform::Utf8ToUtf16(std::to_string(key)));
    CPrtActCopyFiles action;
    // This file must be gone after each load, even when the count is -5 and nothing takes its
    // place.
    action.AddFile(u"replaced");
    LoadInto(action, Bytes(record));
    std::vector<std::string> files;
    // The row with a gap loads three files from two stored keys, so the list is not cut to the
    // number of keys found, nor does it end at the first one missing. The huge count still stops
    // at two.
    for (const auto& file : action.GetFiles()) {
      files.push_back(Narrow(file->GetStoredText()));
      // Files made while loading need the action as their parent, just as those added by hand
      // would.
      EXPECT_EQ(file->GetParent(), &action);
      EXPECT_EQ(file->GetTextCategory(), TextCategoryDisplay);
    }
    EXPECT_EQ(files, c.loaded);
  }
}

TEST(ActionRecords, ShowHideListIsReplacedAndCappedAtTheLinksStored) {
  CPrtActShowHide source;
  source.AddObject(kTarget, u"Logo");
  source.AddObject(kPage, u"Title");
  unfs::Settings record = Saved(source);

  CPrtActShowHide action;
  // An entry that is not in the stored list, to show that loading replaces the list and does not
  // add to it.
  action.AddObject(kWindow, u"Old");
  LoadInto(action, Bytes(record));
  ASSERT_EQ(action.GetObjects().size(), 2u);
  // The first link is checked by name and the second by id, which together also settle their
  // order.
  EXPECT_EQ(action.GetObjects()[0]->GetStoredName(), u"Logo");
  EXPECT_EQ(action.GetObjects()[1]->GetId(), kPage);
  EXPECT_EQ(action.GetObjects()[1]->GetKind(), LinkObjectShowHide);

  // A count of a million over two stored links loads the two.
  unfs::Settings big;
  big.SelectKey(2).WriteInt32(1000000);
  unfs::Settings links;
  // The nested links are copied over unchanged, so the count under key 2 is the only thing that
  // does not fit.
  record.SelectKey(3).ReadNested(links);
  big.SelectKey(3).WriteNested(links);
  // The action already holds two links from the load before. Two afterwards, not four, shows that
  // this load replaced them as well.
  LoadInto(action, Bytes(big));
  EXPECT_EQ(action.GetObjects().size(), 2u);
}

TEST(ActionRecords, LinkedActionsTakeNewIds) {
  ObjectIdTable table;
  // The old id comes first and the new one second: links to kTarget are to point to kWindow
  // afterwards.
  table.Add({kTarget, kWindow});
  CPrtActShowHide showHide;
  showHide.AddObject(kTarget);
  showHide.AddObject(kPage);
  CPrtActChangeVar change;
  change.GetVariable().SetNameAndId(u"", kTarget);
  CPrtActMediaActions media;
  media.GetTarget().SetNameAndId(u"", kTarget);
  // The three records keep their links differently, as a list, as a variable and as a command
  // target, and one call must reach them all through the base type.
  for (CPropertyBase* record : std::initializer_list<CPropertyBase*>{&showHide, &change, &media})
    RemapRecordObjectLinks(record, table);
  EXPECT_EQ(showHide.GetObjects()[0]->GetId(), kWindow);
  EXPECT_EQ(showHide.GetObjects()[1]->GetId(), kPage); // no entry names it: kept
  EXPECT_EQ(change.GetVariable().GetId(), kWindow);
  EXPECT_EQ(media.GetTarget().GetId(), kWindow);
}

} // namespace
} // namespace act_test
