/*
 * Exercises variables whose initial values are expressions over other variables. While nothing
 * runs, each read evaluates the expression again. Once the project runs, variables hold their
 * values, evaluation links each reader to its sources, and a change travels along those links to
 * the dependants. The tests follow this through conversion by type, cycles, deleted variables and
 * name lookup. They use one project per test, and most of them start it only after the variables
 * are added, since the start is what evaluates and links them.
 */
#include "variable_fixture.h"

#include <gtest/gtest.h>

using namespace vars_test;

namespace {

class VariablesTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterVariableKinds();
    // The log is one static list for the whole binary, so entries of an earlier test would
    // otherwise remain in it.
    OwnerLog().clear();
  }

  // A variable of the project with a name, a type and an initial value.
  CMenuExternalVariable* Var(std::u16string name, int type, std::u16string initial) {
    // The project owns the variable; the pointer is valid until it is removed from the list.
    return AddVariable(project, std::move(name), type, std::move(initial));
  }

  Project project;
};

// --- Coercion --------------------------------------------------------------------------------

TEST_F(VariablesTest, SetValueCoercesByValueType) {
  struct Case {
    int type;
    int kind;
    const char16_t* given;
    Value held;
  };
  // Booleans and integers drop the fraction first: 0.9 gives 0, -2 gives 1, and -3.9 gives -3,
  // towards zero. Strings count by their leading digits, so "7x" is 7 and thus true, and "abc" is
  // 0. The other types keep kind and text as given, even a string in a number variable.
  const Case cases[] = {
      {VariableBoolean, ValueKindNumber, u"-2", {ValueKindNumber, "1"}},
      {VariableBoolean, ValueKindNumber, u"0.9", {ValueKindNumber, "0"}},
      {VariableBoolean, ValueKindString, u"abc", {ValueKindNumber, "0"}},
      {VariableBoolean, ValueKindString, u"7x", {ValueKindNumber, "1"}},
      {VariableInteger, ValueKindNumber, u"3.9", {ValueKindNumber, "3"}},
      {VariableInteger, ValueKindNumber, u"-3.9", {ValueKindNumber, "-3"}},
      {VariableInteger, ValueKindString, u"abc", {ValueKindNumber, "0"}},
      {VariableInteger, ValueKindString, u"12abc", {ValueKindNumber, "12"}},
      {VariableNumber, ValueKindNumber, u"3.9", {ValueKindNumber, "3.9"}},
      {VariableNumber, ValueKindString, u"abc", {ValueKindString, "abc"}},
      {VariableText, ValueKindNumber, u"5", {ValueKindNumber, "5"}},
      {VariableFlagBit, ValueKindNumber, u"2", {ValueKindNumber, "2"}},
      {VariableInvertedFlagBit, ValueKindString, u"x", {ValueKindString, "x"}},
      {VariableWideText, ValueKindString, u"abc", {ValueKindString, "abc"}},
      {VariableMirroredText, ValueKindRawText, u"raw", {ValueKindRawText, "raw"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " given " << Narrow(c.given));
    CMenuExternalVariable* v = Var(u"v", c.type, u"");
    // The answer is 1 even where the result is 0, because a new variable does not yet hold the
    // number 0.
    EXPECT_EQ(Set(v, c.kind, c.given), 1);
    EXPECT_EQ(Held(v), c.held);
    // Each case needs a variable without an earlier value, so the list is emptied before the next
    // one.
    project.GetVariableList()->Clear(true);
  }
}

TEST_F(VariablesTest, ChangeIsKindAndExactText) {
  CMenuExternalVariable* v = Var(u"v", VariableNumber, u"");
  EXPECT_EQ(Set(v, ValueKindString, u"1"), 1);
  EXPECT_EQ(Set(v, ValueKindString, u"1"), 0);
  EXPECT_EQ(Set(v, ValueKindNumber, u"1"), 1); // the kinds differ
  // 1 and 1.0 are the same number but not the same text, so this counts as a change.
  EXPECT_EQ(Set(v, ValueKindNumber, u"1.0"), 1);
  CMenuExternalVariable* text = Var(u"t", VariableWideText, u"");
  EXPECT_EQ(Set(text, ValueKindString, u"Abc"), 1);
  EXPECT_EQ(Set(text, ValueKindString, u"abc"), 1); // case counts
}

// --- Initial values --------------------------------------------------------------------------

TEST_F(VariablesTest, InitialValuesEvaluateByValueType) {
  struct Case {
    int type;
    const char16_t* initial;
    Value read;
  };
  // Sources for the expressions below; they stay in the project for all cases.
  Var(u"n", VariableNumber, u"5");
  Var(u"s", VariableWideText, u"\"Bob\"");
  // The type decides how an expression is evaluated, not only how its result is stored: 'x' + n
  // joins to "x5" for a text, while for a number 'x' counts as 0 and the sum is 5. An empty,
  // broken or unresolvable expression gives the empty raw text instead of an error.
  const Case cases[] = {
      {VariableNumber, u"7/2", {ValueKindNumber, "3.5"}},
      {VariableInteger, u"7/2", {ValueKindNumber, "3"}},
      {VariableBoolean, u"n > 3", {ValueKindNumber, "1"}},
      {VariableWideText, u"\"a-b\"", {ValueKindString, "a-b"}},
      {VariableText, u"'x' + n", {ValueKindString, "x5"}},
      {VariableNumber, u"'x' + n", {ValueKindNumber, "5"}}, // the numeric "+" adds
      {VariableWideText, u"s + \" \" + n", {ValueKindString, "Bob 5"}},
      {VariableNumber, u"WINVERSION_MAJOR", {ValueKindRawText, ""}}, // no such variable here
      {VariableNumber, u"unknown + 1", {ValueKindRawText, ""}},
      {VariableNumber, u"(1", {ValueKindRawText, ""}},
      {VariableNumber, u"", {ValueKindRawText, ""}},
      {VariableNumber, u"1 +", {ValueKindRawText, ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.initial));
    CMenuExternalVariable* v = Var(u"v", c.type, c.initial);
    EXPECT_EQ(Read(v), c.read);
    CObjectStorageBase* list = project.GetVariableList();
    // Only v is removed, because clearing the whole list would also delete n and s.
    list->RemoveAt(list->Find(v)); // deletes it
  }
}

TEST_F(VariablesTest, NotRunningEveryReadEvaluatesAfresh) {
  CMenuExternalVariable* a = Var(u"a", VariableNumber, u"1");
  CMenuExternalVariable* b = Var(u"b", VariableNumber, u"a * 10");
  EXPECT_EQ(Read(b), (Value{ValueKindNumber, "10"}));
  // No refresh is needed: b reads a again, and a evaluates its new text, so 2 * 10 gives 20.
  a->SetInitialValue(u"2");
  EXPECT_EQ(Read(b), (Value{ValueKindNumber, "20"}));
  // A set value does not survive a read while nothing runs: the initial value decides.
  Set(b, ValueKindNumber, u"99");
  EXPECT_EQ(Read(b), (Value{ValueKindNumber, "20"}));
  EXPECT_TRUE(b->GetDependants().empty());
  EXPECT_EQ(a->GetDependants().size(), 0u); // links are made only while running
}

// --- Propagation -----------------------------------------------------------------------------

TEST_F(VariablesTest, RunningChainsPropagateWithoutBeingAsked) {
  CMenuExternalVariable* a = Var(u"a", VariableNumber, u"1");
  CMenuExternalVariable* b = Var(u"b", VariableNumber, u"a + 1");
  CMenuExternalVariable* c = Var(u"c", VariableWideText, u"\"b=\" + b");
  // d depends on a directly and also through b, so one change of a reaches it by two paths.
  CMenuExternalVariable* d = Var(u"d", VariableInteger, u"(a + b) / 2");
  StartRunning(project);
  EXPECT_EQ(Held(b), (Value{ValueKindNumber, "2"}));
  EXPECT_EQ(Held(c), (Value{ValueKindString, "b=2"}));
  // (1 + 2) / 2 is 1.5, which an integer variable holds as 1.
  EXPECT_EQ(Held(d), (Value{ValueKindNumber, "1"}));

  EXPECT_EQ(Set(a, ValueKindNumber, u"5"), 1);
  EXPECT_EQ(Held(b), (Value{ValueKindNumber, "6"}));
  EXPECT_EQ(Held(c), (Value{ValueKindString, "b=6"}));
  // d must end up with the new b: (5 + 6) / 2 = 5.5 gives 5, while the old b would leave (5 + 2) /
  // 2 = 3.5, held as 3.
  EXPECT_EQ(Held(d), (Value{ValueKindNumber, "5"}));
  // Reading while running answers the held value.
  EXPECT_EQ(Read(b), (Value{ValueKindNumber, "6"}));
  // A set value stays until its sources change.
  Set(b, ValueKindNumber, u"100");
  EXPECT_EQ(Read(b), (Value{ValueKindNumber, "100"}));
  // Setting b by hand still passes the change on to c, which reads it.
  EXPECT_EQ(Held(c), (Value{ValueKindString, "b=100"}));
}

TEST_F(VariablesTest, DependantsRunInTheOrderTheyWereLinked) {
  // Observers whose expressions log through a variable they all read: their evaluation order is
  // the order in which their names were linked, whatever their addresses.
  CMenuExternalVariable* a = Var(u"a", VariableNumber, u"0");
  std::vector<CMenuExternalVariable*> readers;
  // The names are deliberately unsorted, so an order by name would fail the test.
  for (const char16_t* name : {u"r3", u"r1", u"r4", u"r2"}) {
    readers.push_back(Var(name, VariableNumber, u"a"));
  }
  StartRunning(project);
  ASSERT_EQ(a->GetDependants().size(), 4u);
  for (std::size_t i = 0; i < readers.size(); ++i) EXPECT_EQ(a->GetDependants()[i], readers[i]);
  // A re-parse moves a reader to the end; it never appears twice.
  readers[0]->Refresh();
  ASSERT_EQ(a->GetDependants().size(), 4u);
  // The old link is removed before the new one is appended, which keeps the count at four.
  EXPECT_EQ(a->GetDependants().back(), readers[0]);
}

TEST_F(VariablesTest, NotifiesBeforeAndAfterAChangeOnlyWhileRunning) {
  // Logs the held value on both sides of a change: the old one is still held in OnBeforeChange,
  // the new one already in NotifyChanged.
  struct Probe : CMenuExternalVariable {
    void OnBeforeChange() override { OwnerLog().push_back("before " + Held(this).text); }
    void NotifyChanged() override {
      OwnerLog().push_back("after " + Held(this).text);
      CMenuExternalVariable::NotifyChanged();
    }
  };
  auto owned = std::make_unique<Probe>();
  owned->GetHead().SetName(u"p");
  Probe* p = Add(project, std::move(owned));
  Set(p, ValueKindNumber, u"1");
  EXPECT_TRUE(OwnerLog().empty());
  // Only the run mode is set, without the Refresh that StartRunning adds. Refresh would evaluate
  // the initial value, and that change would appear in the log as well.
  project.SetRunMode(RunModeRunning, 1);
  Set(p, ValueKindNumber, u"2");
  Set(p, ValueKindNumber, u"2"); // unchanged: nothing announced
  EXPECT_EQ(OwnerLog(), (std::vector<std::string>{"before 1", "after 2"}));
}

// --- Cycles and guards -----------------------------------------------------------------------

TEST_F(VariablesTest, SelfReferenceEndsAtTheGuardWithTheEmptyValue) {
  CMenuExternalVariable* self = Var(u"self", VariableNumber, u"self + 1");
  // For a text the empty inner read stays empty, and only its kind becomes a string.
  CMenuExternalVariable* same = Var(u"same", VariableWideText, u"same");
  // The inner read of itself gives the empty raw text, which the numeric "+" reads as 0.
  EXPECT_EQ(Read(self), (Value{ValueKindNumber, "1"}));
  EXPECT_EQ(Read(self), (Value{ValueKindNumber, "1"}));
  EXPECT_EQ(Read(same), (Value{ValueKindString, ""}));
  // While running, a variable that holds a value reads it without evaluating again: the start
  // evaluates once more from the held 1.
  StartRunning(project);
  EXPECT_EQ(Held(self), (Value{ValueKindNumber, "2"}));
  EXPECT_EQ(self->GetDependants().size(), 0u); // a variable is not its own dependant
  // This one is added after the start, so it needs a Refresh of its own. It holds nothing yet, so
  // its inner read counts as 0 and 0 * 2 + 1 gives 1.
  CMenuExternalVariable* fresh = Var(u"fresh", VariableNumber, u"fresh * 2 + 1");
  fresh->Refresh();
  EXPECT_EQ(Held(fresh), (Value{ValueKindNumber, "1"}));
}

TEST_F(VariablesTest, CyclesThroughOthersSettleWhetherRunningOrNot) {
  CMenuExternalVariable* a = Var(u"a", VariableNumber, u"b + 1");
  CMenuExternalVariable* b = Var(u"b", VariableNumber, u"c + 1");
  CMenuExternalVariable* c = Var(u"c", VariableNumber, u"a + 1");
  // a reads b reads c reads a again: that read is empty (0), so c = 1, b = 2, a = 3.
  EXPECT_EQ(Read(a), (Value{ValueKindNumber, "3"}));
  // The result depends on where the read enters the ring: now c is the one read again as empty, so
  // b = 1, a = 2 and c = 3.
  EXPECT_EQ(Read(c), (Value{ValueKindNumber, "3"}));

  StartRunning(project);
  // A change that propagates around the ring ends at the set guard of the variable that
  // started it, which keeps the value it was given.
  EXPECT_EQ(Set(a, ValueKindNumber, u"10"), 1);
  EXPECT_EQ(Held(a), (Value{ValueKindNumber, "10"}));
  // a feeds c and c feeds b: 10 + 1 = 11, then 11 + 1 = 12. b would next turn a into 13, and that
  // is what the guard refuses.
  EXPECT_EQ(Held(c), (Value{ValueKindNumber, "11"}));
  EXPECT_EQ(Held(b), (Value{ValueKindNumber, "12"}));
}

// The same rules on a ring long enough that going round it more than once would show in the
// numbers.
TEST_F(VariablesTest, LongCycleDoesNotRecurseWithoutEnd) {
  constexpr int kCount = 200;
  std::vector<CMenuExternalVariable*> ring;
  for (int i = 0; i < kCount; ++i) {
    // The remainder closes the ring: v199 reads v0.
    const std::u16string next = u"v" + platform::Utf8ToUtf16(std::to_string((i + 1) % kCount));
    ring.push_back(
        Var(u"v" + platform::Utf8ToUtf16(std::to_string(i)), VariableNumber, next + u" + 1"));
  }
  // The inner read of v0 counts as 0, so v199 is 1, v198 is 2 and so on, up to 200 for v0.
  EXPECT_EQ(Read(ring[0]), (Value{ValueKindNumber, "200"}));
  StartRunning(project);
  // The change runs down the indices: v4 = 1, v0 = 5, v199 = 6, and it ends with v6 = 199. v5
  // itself keeps the 0 it was given.
  Set(ring[5], ValueKindNumber, u"0");
  EXPECT_EQ(Held(ring[4]), (Value{ValueKindNumber, "1"}));
  EXPECT_EQ(Held(ring[6]), (Value{ValueKindNumber, "199"}));
}

TEST_F(VariablesTest, SetValueInsideItsOwnSetValueIsRefused) {
  // Tries to set itself from within its own change and records the answers.
  struct Echo : CMenuExternalVariable {
    void OnBeforeChange() override {
      CConstValue again(ValueKindNumber, u"42", u"");
      answers.push_back(SetValue(again));
    }
    std::vector<int> answers;
  };
  auto owned = std::make_unique<Echo>();
  owned->GetHead().SetName(u"e");
  Echo* e = Add(project, std::move(owned));
  // OnBeforeChange is called only while running, so without this the nested call would not happen.
  project.SetRunMode(RunModeRunning, 1);
  EXPECT_EQ(Set(e, ValueKindNumber, u"1"), 1);
  // The single nested call was refused with 0, so 42 was not stored and the outer value 1 stands.
  EXPECT_EQ(e->answers, std::vector<int>{0});
  EXPECT_EQ(Held(e), (Value{ValueKindNumber, "1"}));
  EXPECT_EQ(Set(e, ValueKindNumber, u"2"), 1); // the guard is clear again
}

// --- Links when variables go or change --------------------------------------------------------

TEST_F(VariablesTest, DeletingASourceUnlinksAndReparsesItsDependants) {
  CMenuExternalVariable* a = Var(u"a", VariableNumber, u"1");
  CMenuExternalVariable* b = Var(u"b", VariableNumber, u"a + 1");
  StartRunning(project);
  // The link must exist before the deletion, or the count of 0 afterwards would prove nothing.
  ASSERT_EQ(b->GetSourceCount(), 1);
  CObjectStorageBase* list = project.GetVariableList();
  list->RemoveAt(list->Find(a)); // deletes it
  EXPECT_EQ(b->GetSourceCount(), 0);
  // The dependant parses again when it is next evaluated; a new variable of the name is found.
  CMenuExternalVariable* a2 = Var(u"a", VariableNumber, u"40");
  // A running variable answers the value it holds, so a2 must hold 40 before b reads it.
  a2->Refresh();
  // b has to be evaluated explicitly, because it is not linked to a2 yet and the new variable's
  // change cannot reach it.
  EXPECT_EQ(b->EvaluateInitialValue(), 1);
  EXPECT_EQ(Held(b), (Value{ValueKindNumber, "41"}));
  // That evaluation also made the new link, so the next change of a2 reaches b by itself: 1 + 1 =
  // 2.
  ASSERT_EQ(a2->GetDependants().size(), 1u);
  Set(a2, ValueKindNumber, u"1");
  EXPECT_EQ(Held(b), (Value{ValueKindNumber, "2"}));
}

TEST_F(VariablesTest, DeletingADependantTakesItOutOfItsSources) {
  CMenuExternalVariable* a = Var(u"a", VariableNumber, u"1");
  CMenuExternalVariable* b = Var(u"b", VariableNumber, u"a + 1");
  CMenuExternalVariable* c = Var(u"c", VariableNumber, u"a + 2");
  StartRunning(project);
  ASSERT_EQ(a->GetDependants().size(), 2u);
  CObjectStorageBase* list = project.GetVariableList();
  list->RemoveAt(list->Find(b)); // deletes it
  ASSERT_EQ(a->GetDependants().size(), 1u);
  EXPECT_EQ(a->GetDependants()[0], c);
  Set(a, ValueKindNumber, u"5"); // would touch the deleted variable if it were still linked
  EXPECT_EQ(Held(c), (Value{ValueKindNumber, "7"}));
}

TEST_F(VariablesTest, ReparsingDropsTheOldSources) {
  CMenuExternalVariable* a = Var(u"a", VariableNumber, u"1");
  CMenuExternalVariable* x = Var(u"x", VariableNumber, u"2");
  CMenuExternalVariable* b = Var(u"b", VariableNumber, u"a");
  StartRunning(project);
  // Changing the text is followed by a Refresh, which parses it, drops the link to a and adds the
  // one to x.
  b->SetInitialValue(u"x * 3");
  b->Refresh();
  EXPECT_TRUE(a->GetDependants().empty());
  ASSERT_EQ(x->GetDependants().size(), 1u);
  Set(a, ValueKindNumber, u"50");
  // b is 2 * 3 = 6 and must not follow a any more, whatever a is set to.
  EXPECT_EQ(Held(b), (Value{ValueKindNumber, "6"}));
  Set(x, ValueKindNumber, u"5");
  EXPECT_EQ(Held(b), (Value{ValueKindNumber, "15"}));
}

TEST_F(VariablesTest, ADependantThatDeletesAnotherDuringPropagation) {
  CMenuExternalVariable* a = Var(u"a", VariableNumber, u"0");
  // Removes another variable while a is still working through its dependants, so the list being
  // walked gets shorter during the walk.
  struct Deleter : CMenuExternalVariable {
    void NotifyChanged() override {
      if (victim) {
        CObjectStorageBase* list = GetParentStorage(0, 0);
        if (list) list->RemoveAt(list->Find(victim)); // deletes it
        // Cleared before the base call, so that the victim is deleted once and later notifications
        // do not use the dangling pointer.
        victim = nullptr;
      }
      CMenuExternalVariable::NotifyChanged();
    }
    CMenuObject* victim = nullptr;
  };
  auto owned = std::make_unique<Deleter>();
  owned->GetHead().SetName(u"first");
  owned->SetInitialValue(u"a + 1");
  Deleter* first = Add(project, std::move(owned));
  CMenuExternalVariable* second = Var(u"second", VariableNumber, u"a + 2");
  StartRunning(project);
  // Set only after the start, because the changes during the start would already trigger the
  // deletion. first was added before second and is therefore reached first, while second is still
  // waiting.
  first->victim = second;
  Set(a, ValueKindNumber, u"1");
  EXPECT_EQ(Held(first), (Value{ValueKindNumber, "2"}));
  EXPECT_EQ(a->GetDependants().size(), 1u);
}

// --- Lookup through owners ---------------------------------------------------------------------

TEST_F(VariablesTest, NamesResolveFromTheOwnerAndItsOwners) {
  Owner* page = Add(project, std::make_unique<Owner>());
  page->GetHead().SetName(u"page");
  Var(u"shared", VariableNumber, u"10");
  CMenuExternalVariable* local = AddVariable(*page, u"local", VariableNumber, u"shared + 1");
  // Added after local, which makes no difference, because names are looked up when the expression
  // is evaluated.
  CMenuExternalVariable* shadow = AddVariable(*page, u"shared", VariableNumber, u"1");
  EXPECT_EQ(Read(local), (Value{ValueKindNumber, "2"})); // the nearest "shared" wins
  (void)shadow;
  // A dotted name reaches down into a named child: local is 1 + 1 = 2, doubled to 4. With the
  // project's "shared" it would have been 22.
  CMenuExternalVariable* top = Var(u"top", VariableNumber, u"page.local * 2");
  EXPECT_EQ(Read(top), (Value{ValueKindNumber, "4"}));
}

TEST_F(VariablesTest, IsVariableTrueTable) {
  CMenuExternalVariable* v = Var(u"v", VariableNumber, u"");
  StartRunning(project);
  struct Case {
    int kind;
    const char16_t* text;
    int truth;
  };
  // True needs a number or a string whose whole part is not 0: 0.5 and "yes" are false, and raw
  // text is false even when it reads "1".
  for (const Case& c : {Case{ValueKindNumber, u"1", 1}, Case{ValueKindNumber, u"0.5", 0},
                        Case{ValueKindString, u"2", 1}, Case{ValueKindString, u"yes", 0},
                        Case{ValueKindRawText, u"1", 0}}) {
    Set(v, c.kind, c.text);
    EXPECT_EQ(IsVariableTrue(v), c.truth) << Narrow(c.text);
  }
  // No variable at all counts as false, so callers may pass null.
  EXPECT_EQ(IsVariableTrue(nullptr), 0);
}

TEST_F(VariablesTest, EvaluatorVariableNeverLinks) {
  CMenuExternalVariable* a = Var(u"a", VariableNumber, u"4");
  StartRunning(project);
  // The evaluator takes its names from the project but belongs to the caller and does not join the
  // project's list. If a were linked to it, that link would dangle as soon as the pointer here
  // went away.
  auto evaluator = CMenuExternalVariable::CreateNamed(&project, VariableNumber, u"a * a");
  EXPECT_EQ(Read(evaluator.get()), (Value{ValueKindNumber, "16"}));
  EXPECT_TRUE(a->GetDependants().empty());
  // It stays stopped although the project runs, which is why its reads evaluate afresh and make no
  // links.
  EXPECT_EQ(evaluator->GetRunMode(), RunModeStopped);
  // Without an owner there is nowhere to look up names, but an expression made of constants still
  // works.
  auto orphan = CMenuExternalVariable::CreateNamed(nullptr, VariableWideText, u"'x' + 1");
  EXPECT_EQ(Read(orphan.get()), (Value{ValueKindString, "x1"}));
}

} // namespace
