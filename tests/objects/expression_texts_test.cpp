// Texts with %name% references, stored expressions and object links, over a real object tree.

#include "variable_fixture.h"

#include "model/expression_storage.h"
#include "model/expression_string.h"
#include "model/new_guid.h"
#include "model/object_name_link.h"
#include "objects/menu_object_path.h"
#include "storage/settings.h"

#include <gtest/gtest.h>

using namespace vars_test;

namespace {

// A record that holds texts, as the records of the objects do.
class TextRecord : public CPropertyBase {
public:
  // The texts under test take this record as their owner, so the parent it is given decides where
  // their name lookup starts.
  TextRecord() : CPropertyBase(1234) {}
};

// project
//   variables: name = "Bob", n = 5, greet = name + "!", tpl = "%name%", [a-b] = 1
//   page: variables: local = 7
class ExpressionTextsTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterVariableKinds();
    // Initial values are expression source, not plain text, so a string needs its own quotes
    // inside the C++ literal: "\"Bob\"" yields Bob, while name + "!" is evaluated to Bob!.
    name = AddVariable(project, u"name", VariableWideText, u"\"Bob\"");
    n = AddVariable(project, u"n", VariableNumber, u"5");
    AddVariable(project, u"greet", VariableWideText, u"name + \"!\"");
    AddVariable(project, u"tpl", VariableWideText, u"'%name%'");
    AddVariable(project, u"a-b", VariableNumber, u"1");
    page = Add(project, std::make_unique<Owner>());
    page->GetHead().SetName(u"page");
    local = AddVariable(*page, u"local", VariableNumber, u"7");
    // With page as parent, names are looked up from the page and on up to the project: both local
    // and n are found without a path.
    record.SetParent(page);
  }

  // Builds a fresh string for each call, so table rows share no state. The literal flag is not set
  // here, which is why references expand even with force left false.
  std::u16string Expand(std::u16string_view text, bool force = false) {
    CExpressionString string(&record, TextCategoryDisplay, 1);
    string.AssignText(text);
    return string.GetValue(force);
  }

  // Declared before record so that it is destroyed after it: record's parent is page, which lives
  // in this tree.
  Project project;
  // This and the variable pointers below only observe objects in the project's tree; they must not
  // be deleted through here, and they dangle once the object is removed from its list.
  Owner* page = nullptr;
  CMenuExternalVariable* name = nullptr;
  CMenuExternalVariable* n = nullptr;
  CMenuExternalVariable* local = nullptr;
  TextRecord record;
};

// --- Expansion -------------------------------------------------------------------------------

TEST_F(ExpressionTextsTest, ExpansionTable) {
  // No variable is called u, so %u% stays as written. a-b does exist, but in an expression its
  // bare name would read as a subtraction, so that reference stays too. Each %% pair gives one
  // percent sign, which turns %%name%% into the plain text %name%, and a lone % with no partner is
  // kept.
  const struct {
    const char16_t* text;
    const char16_t* expanded;
  } cases[] = {
      {u"", u""},
      {u"Hello", u"Hello"},
      {u"100%", u"100%"},
      {u"Hi %name%!", u"Hi Bob!"},
      {u"%name%%name%", u"BobBob"},
      {u"%n%%n%", u"55"}, // concatenation, not addition
      {u"%n% + %n%", u"5 + 5"},
      {u"50%% off", u"50% off"},
      {u"%%name%%", u"%name%"},
      {u"%u%", u"%u%"},
      {u"%u% and %name%", u"%u% and Bob"},
      {u"%u%name%", u"%uBob"}, // the "%" that closes u opens the next reference
      {u"%local% and %page.local%", u"7 and 7"},
      {u"%NAME%", u"Bob"}, // names are found without regard to case
      // Quotes and other characters of the literal pieces reach the text unchanged.
      {u"Say \"a-b\" to %name%", u"Say \"a-b\" to Bob"},
      {u"It's %name%'s", u"It's Bob's"},
      {u"\"It's\" %name%", u"\"It's\" Bob"},
      {u"'\"' \"'\" %name%", u"'\"' \"'\" Bob"},
      {u"[x] (y) 1+2 %name%", u"[x] (y) 1+2 Bob"},
      {u"  spaced  %name%  ", u"  spaced  Bob  "},
      // A literal piece can never name a variable.
      {u"\"+n+\" %name%", u"\"+n+\" Bob"},
      {u"%name%\" + n + \"%", u"Bob\" + n + \"%"},
      {u"%name%' + n + '%", u"Bob' + n + '%"},
      // The value of a reference is not expanded again; a reference's own expression is.
      {u"[%tpl%]", u"[%name%]"},
      {u"%greet%", u"Bob!"},
      // A name that the expression could not carry as one name stays as written.
      {u"%a-b% %name%", u"%a-b% Bob"},
      {u"%name + n% %name%", u"%name + n% Bob"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Narrow(Expand(c.text)), Narrow(c.expanded)) << Narrow(c.text);
  }
}

TEST_F(ExpressionTextsTest, ValuesAreReadWhenTheTextIsUsed) {
  CExpressionString string(&record, TextCategoryDisplay, 1);
  string.AssignText(u"n=%n%");
  EXPECT_EQ(string.GetValue(), u"n=5");
  // Changing n after the first read would expose a cached result: the second read has to evaluate
  // 6 * 7 to 42, while the stored text keeps its reference.
  n->SetInitialValue(u"6 * 7");
  EXPECT_EQ(string.GetValue(), u"n=42");
  EXPECT_EQ(string.GetStoredText(), u"n=%n%");
  EXPECT_EQ(string.GetText(), u"n=%n%"); // the localisable text is the stored one
}

TEST_F(ExpressionTextsTest, LiteralTextsExpandOnlyWhenForced) {
  EXPECT_EQ(Expand(u"Hi %name%"), u"Hi Bob");
  CExpressionString string(&record, TextCategoryPath, 1);
  string.AssignText(u"Hi %name%");
  // Both reads below use the same literal string, so force alone makes the difference between the
  // raw text and the expanded one.
  string.SetLiteral(1);
  EXPECT_EQ(string.GetValue(false), u"Hi %name%");
  EXPECT_EQ(string.GetValue(true), u"Hi Bob");
}

TEST_F(ExpressionTextsTest, WithoutAnOwnerOnlyPercentPairsCollapse) {
  // A null owner gives no tree to search, so %name% stays although the fixture has such a
  // variable. The %% pair needs no lookup and still becomes one percent sign.
  CExpressionString string(nullptr, TextCategoryDisplay, 1);
  string.AssignText(u"50%% %name% 'q' \"d\"");
  EXPECT_EQ(string.GetValue(), u"50% %name% 'q' \"d\"");
}

TEST_F(ExpressionTextsTest, BuildExpressionTable) {
  // Literal pieces are quoted and joined to names with +. A piece holding double quotes is wrapped
  // in single ones. No one quote style can hold a"b'c, so it is cut before the second kind of
  // quote: 'a"b' and then "'c".
  const struct {
    const char16_t* text;
    const char16_t* expression;
    // Tells whether the text held a reference or a %% pair, not whether a name was resolved: %u%
    // and x%% give true, abc and the empty text give false.
    bool found;
  } cases[] = {
      {u"", u"\"\"", false},
      {u"abc", u"\"abc\"", false},
      {u"a%name%b", u"\"a\"+name+\"b\"", true},
      {u"%u%", u"\"%u%\"", true},
      {u"x%%", u"\"x%\"", true},
      {u"\"q\"%name%", u"'\"q\"'+name+\"\"", true},
      {u"a\"b'c", u"'a\"b'+\"'c\"", false},
  };
  for (const auto& c : cases) {
    CExpressionString string(&record, TextCategoryDisplay, 1);
    string.AssignText(c.text);
    std::u16string expression;
    EXPECT_EQ(string.BuildExpression(expression), c.found) << Narrow(c.text);
    EXPECT_EQ(Narrow(expression), Narrow(c.expression)) << Narrow(c.text);
  }
}

TEST_F(ExpressionTextsTest, EightBitFormsAndRecordStorage) {
  CExpressionString string(&record, TextCategoryDisplay, 1);
  // Byte E9 has to become U+00E9 here and turn back into the same byte in GetValueA. The space
  // after \xe9 also ends the hex escape, which would otherwise swallow any hex digits that follow.
  AssignAnsiText(string, "Caf\xe9 %name%");
  EXPECT_EQ(string.GetStoredText(), u"Caf\u00e9 %name%");
  EXPECT_EQ(string.GetValueA(), "Caf\xe9 Bob");
  // A null pointer clears the earlier text instead of leaving it in place.
  AssignAnsiText(string, nullptr);
  EXPECT_TRUE(string.IsEmpty());

  string.AssignText(u"keep %name%");
  unfs::Settings out;
  CExpressionString::SerializeText(out.SelectKey(7), string, true);
  // The same Settings object is written and then read; the mode call comes between the two steps
  // in each round trip here.
  out.SetMode(0);
  CExpressionString loaded(&record, TextCategoryDisplay, 1);
  CExpressionString::SerializeText(out.SelectKey(7), loaded, false);
  EXPECT_EQ(loaded.GetStoredText(), u"keep %name%");
  CExpressionString::SerializeText(out.SelectKey(8), loaded, false); // absent: kept
  EXPECT_EQ(loaded.GetStoredText(), u"keep %name%");
  // The old text is matched against the stored form with its reference, not against the expanded
  // "keep Bob". Without a match the call changes nothing.
  loaded.ReplaceText(u"other", u"x");
  EXPECT_EQ(loaded.GetStoredText(), u"keep %name%");
  loaded.ReplaceText(u"keep %name%", u"x");
  EXPECT_EQ(loaded.GetStoredText(), u"x");
}

// --- Stored expressions ------------------------------------------------------------------------

TEST_F(ExpressionTextsTest, StoredExpressionFollowsARenamedVariable) {
  CMenuExternalVariable* counter = AddVariable(project, u"Counter", VariableNumber, u"4");
  CExpressionStorage condition(&record, TextCategoryExpression);
  // SetText looks the names up at once. Counter takes one id slot and the number 3 takes none;
  // this id is what lets the expression survive the rename below.
  condition.SetText(u"Counter > 3");
  ASSERT_EQ(condition.GetObjectIds().GetCount(), 1);
  EXPECT_EQ(condition.GetObjectIds().GetAt(0), counter->GetGuid());
  counter->GetHead().SetName(u"Clicks");
  EXPECT_EQ(condition.GetStoredText(), u"Counter > 3"); // until it is read
  // Passing true returns the text as stored, while false writes the names anew from the ids.
  EXPECT_EQ(condition.GetCurrentText(true), u"Counter > 3");
  EXPECT_EQ(condition.GetCurrentText(false), u"Clicks > 3");
  EXPECT_EQ(condition.GetText(), u"Clicks > 3");
}

TEST_F(ExpressionTextsTest, RenamingRewritesOnlyRealReferences) {
  CMenuExternalVariable* counter = AddVariable(project, u"Counter", VariableNumber, u"4");
  // Quoted text is never a reference, and names count as a whole, so Counter2 is left alone.
  // Clicks is one character shorter than Counter: in Counter*Counter the second name moves from
  // offset 8 to 7, so a replacement must allow for the shift. The brackets go because Clicks needs
  // none.
  const struct {
    const char16_t* text;
    const char16_t* renamed;
  } cases[] = {
      {u"'Counter' + Counter", u"'Counter' + Clicks"},
      {u"\"a+Counter\" + Counter", u"\"a+Counter\" + Clicks"},
      {u"'x' + Counter + 'Counter' + Counter", u"'x' + Clicks + 'Counter' + Clicks"},
      {u"Counter*Counter", u"Clicks*Clicks"},
      {u"max( Counter , 1 )", u"max( Clicks , 1 )"},
      {u"Counter2 + Counter", u"Counter2 + Clicks"}, // Counter2 names nothing
      {u"[Counter] + 1", u"Clicks + 1"},
  };
  for (const auto& c : cases) {
    // The previous row left the variable named Clicks. It has to be Counter again before SetText,
    // or the names in the row would find nothing to bind to.
    counter->GetHead().SetName(u"Counter");
    CExpressionStorage expression(&record, TextCategoryExpression);
    expression.SetText(c.text);
    counter->GetHead().SetName(u"Clicks");
    EXPECT_EQ(Narrow(expression.GetCurrentText(false)), Narrow(c.renamed)) << Narrow(c.text);
  }
}

TEST_F(ExpressionTextsTest, UnknownNamesKeepNullIdsAndTheirText) {
  CExpressionStorage expression(&record, TextCategoryExpression);
  expression.SetText(u"nothing > 3");
  // An unknown name still takes a slot, filled with a null id. The count is therefore 1 while
  // HasObjectIds, which looks for a real id, answers false.
  ASSERT_EQ(expression.GetObjectIds().GetCount(), 1);
  EXPECT_FALSE(expression.HasObjectIds());
  EXPECT_EQ(expression.GetCurrentText(false), u"nothing > 3");
  // The name is found later: a refresh takes the id of the variable it now names.
  CMenuExternalVariable* late = AddVariable(project, u"nothing", VariableNumber, u"1");
  expression.RefreshText();
  EXPECT_EQ(expression.GetObjectIds().GetAt(0), late->GetGuid());
}

TEST_F(ExpressionTextsTest, PathsAreWrittenAsSeenFromTheOwner) {
  // The two expressions refer to the same variable from different owners, so one id has to be
  // written as two different paths.
  CExpressionStorage fromProject(&project, TextCategoryExpression);
  fromProject.SetText(u"page.local + 1");
  EXPECT_EQ(fromProject.GetObjectIds().GetAt(0), local->GetGuid());
  CExpressionStorage fromPage(&record, TextCategoryExpression);
  fromPage.SetText(u"local + 1");
  // The space in the new name forces brackets in the rewritten text; without them it would not
  // read as one name.
  local->GetHead().SetName(u"my local");
  EXPECT_EQ(fromProject.GetCurrentText(false), u"page.[my local] + 1");
  EXPECT_EQ(fromPage.GetCurrentText(false), u"[my local] + 1");
  // The rewritten text still evaluates.
  EXPECT_EQ(fromProject.GetEvaluatedText(), u"8");
}

TEST_F(ExpressionTextsTest, RemapMovesANameToAnotherVariable) {
  CMenuExternalVariable* a = AddVariable(project, u"A", VariableNumber, u"1");
  CMenuExternalVariable* b = AddVariable(*page, u"B", VariableNumber, u"2");
  CExpressionStorage expression(&project, TextCategoryExpression);
  expression.SetText(u"A + 'A'");
  ObjectIdTable table;
  // The old id comes first in the pair, the new one second. B lies under page and the owner is the
  // project, so A becomes page.B, while the quoted 'A' is plain text and stays.
  table.Add(ObjectIdPair{a->GetGuid(), b->GetGuid()});
  expression.RemapObjectIds(table);
  // Remapping changes the stored text at once, unlike a rename, which leaves it alone until the
  // expression is read.
  EXPECT_EQ(expression.GetStoredText(), u"page.B + 'A'");
  EXPECT_EQ(expression.GetObjectIds().GetAt(0), b->GetGuid());
}

TEST_F(ExpressionTextsTest, OutsideAProjectNothingIsRewritten) {
  // This owner has no project above it. Names are still found and their ids kept, but the rename
  // of v to w does not reach the text.
  Owner loose;
  CMenuExternalVariable* v = AddVariable(loose, u"v", VariableNumber, u"1");
  TextRecord looseRecord;
  looseRecord.SetParent(&loose);
  CExpressionStorage expression(&looseRecord, TextCategoryExpression);
  expression.SetText(u"v + 1");
  EXPECT_TRUE(expression.HasObjectIds());
  v->GetHead().SetName(u"w");
  EXPECT_EQ(expression.GetCurrentText(false), u"v + 1");
}

TEST_F(ExpressionTextsTest, StoredExpressionRecordForm) {
  CExpressionStorage expression(&record, TextCategoryExpression);
  expression.SetText(u"n * 2");
  unfs::Settings out;
  WriteExpressionStorage(out.SelectKey(3), expression);
  out.SetMode(0);
  // Has the same owner as the expression that was written, so n is looked up from the same place
  // and yields the same id.
  CExpressionStorage loaded(&record, TextCategoryExpression);
  ReadExpressionStorage(out.SelectKey(3), loaded);
  EXPECT_EQ(loaded.GetStoredText(), u"n * 2");
  EXPECT_EQ(loaded.GetObjectIds().GetAt(0), n->GetGuid()); // rebuilt from the names
}

// --- Object links ------------------------------------------------------------------------------

TEST_F(ExpressionTextsTest, LinkResolvesByNameThenById) {
  CObjectNameLink link(LinkObjectVariable, &record);
  // A null id leaves only the name to go by. Once the variable is found the link holds its id, and
  // so the rename below does not lose it.
  link.SetNameAndId(u"local", platform::GUID_NULL);
  EXPECT_EQ(link.GetObject(), local);
  EXPECT_EQ(link.GetId(), local->GetGuid());
  local->GetHead().SetName(u"renamed");
  EXPECT_EQ(link.GetName(), u"renamed"); // the id decides
  // The path runs from below the project down to the variable, even though the link's own owner
  // sits under page.
  EXPECT_EQ(link.GetPathText(), u"page.renamed");
}

TEST_F(ExpressionTextsTest, LinkWithALostIdFallsBackToItsName) {
  CObjectNameLink link(LinkObjectVariable, &record);
  // The fresh id belongs to no object, so the lookup goes on to the name n, and the link then
  // takes over the real id of that variable.
  link.SetNameAndId(u"n", CreateNewGuid());
  EXPECT_EQ(link.GetObject(), n);
  EXPECT_EQ(link.GetId(), n->GetGuid());
}

TEST_F(ExpressionTextsTest, LinkOfTheWrongKindStaysUnresolved) {
  // n exists but is a variable, and the link asks for a timer. The kind has to match as well as
  // the name, so the id stays null.
  CObjectNameLink timer(LinkObjectTimer, &record);
  timer.SetNameAndId(u"n", platform::GUID_NULL);
  EXPECT_EQ(timer.GetObject(), nullptr);
  EXPECT_TRUE(IsEqualGuid(timer.GetId(), platform::GUID_NULL));
  CObjectNameLink variable(LinkObjectVariable, &record);
  variable.SetNameAndId(u"zeta", platform::GUID_NULL);
  AddVariable(project, u"zeta", VariableNumber, u"1");
  // The unresolved link counts as "?????", which sorts before "zeta".
  EXPECT_TRUE(CObjectNameLink::LessByName(timer, variable));
  // Together with the next check this covers what a sort needs from its comparison: no pair is
  // less both ways, and no link is less than itself.
  EXPECT_FALSE(CObjectNameLink::LessByName(variable, timer));
  EXPECT_FALSE(CObjectNameLink::LessByName(timer, timer));
}

TEST_F(ExpressionTextsTest, LinksHoldNoStalePointer) {
  CMenuExternalVariable* target = AddVariable(*page, u"target", VariableNumber, u"1");
  CObjectNameLink link(LinkObjectVariable, &record);
  link.SetObjectId(target->GetGuid());
  ASSERT_EQ(link.GetObject(), target);

  // A copy held outside any project answers no object, before and after the target goes.
  CObjectNameLink copy(link);
  // Cutting the parent takes away the tree to search, but the stored name and id stay, so the link
  // could be resolved again under a new parent.
  copy.SetParent(nullptr);
  EXPECT_EQ(copy.GetObject(), nullptr);
  EXPECT_EQ(copy.GetStoredName(), link.GetStoredName());
  EXPECT_EQ(copy.GetId(), target->GetGuid());
  CObjectNameLink assigned(LinkObjectVariable, nullptr);
  assigned = link;
  assigned.SetParent(nullptr);
  EXPECT_EQ(assigned.GetObject(), nullptr);

  // Inside the project the target's removal is noticed at once.
  CObjectStorageBase* list = page->GetVariableList();
  // target dangles after this call, so the steps below go through the link and never through that
  // pointer.
  list->RemoveAt(list->Find(target)); // deletes it
  EXPECT_EQ(link.GetObject(), nullptr);
  EXPECT_EQ(link.GetName(), u"target"); // the last resolved name is kept

  // The remapping of ids takes a new id without resolving.
  ObjectIdTable table;
  // The pair is keyed by the id the link reports now, with its target already deleted, so the
  // remapping cannot depend on finding the old object.
  table.Add(ObjectIdPair{link.GetId(), n->GetGuid()});
  link.RemapObjectId(table);
  EXPECT_EQ(link.GetId(), n->GetGuid());
  EXPECT_EQ(link.GetObject(), n);
}

TEST_F(ExpressionTextsTest, LinkRecordForm) {
  CObjectNameLink link(LinkObjectVariable, &record);
  link.SetNameAndId(u"local", platform::GUID_NULL);
  unfs::Settings out;
  SerializeObjectNameLink(out.SelectKey(4), link, true); // resolved before it is written
  out.SetMode(0);
  CObjectNameLink loaded(LinkObjectVariable, &record);
  SerializeObjectNameLink(out.SelectKey(4), loaded, false);
  // The link was given a null id and was not asked for its object here, so the id checked below
  // can only come from the lookup made while writing.
  EXPECT_EQ(loaded.GetStoredName(), u"local");
  EXPECT_EQ(loaded.GetId(), local->GetGuid());
}

// --- Object paths -------------------------------------------------------------------------------

TEST_F(ExpressionTextsTest, ObjectPathListsWithoutOwning) {
  {
    CMenuObjectPath path;
    local->AppendPath(path);
    // The entries start at the object itself and go up through page to the project. The text runs
    // the other way and leaves the project out.
    ASSERT_EQ(path.GetCount(), 3);
    EXPECT_EQ(path.GetAt(0), local);
    EXPECT_EQ(path.GetText(), u"page.local");
    path.Clear(true); // asks to delete: a path never deletes what it lists
  }
  // Reads local after the path has been cleared and destroyed: its value of 7 shows that neither
  // step deleted the variable.
  EXPECT_EQ(Read(local), (Value{ValueKindNumber, "7"}));
}

} // namespace
