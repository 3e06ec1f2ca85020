/*
 * Checks how objects are named and found in a small tree. Names are quoted where needed and joined
 * with dots into full names, and FindObject takes such text apart again, starting at the object it
 * is called on and climbing to its owners only on request. Paths list the objects from the target
 * up to the start, and their text is read in the opposite direction. Lookups by id cover the same
 * tree but treat the null id as no id. The fixture builds the tree before each test, and the
 * project owns everything in it.
 */
#include "test_tree.h"

#include "objects/menu_object_path.h"

#include <gtest/gtest.h>

using namespace tree_test;

namespace {

// project
//   objects: g (group: a.b, x, "Button 1", "odd]name"), top
//   variables: v
//   sounds: beep
class ObjectNamesTest : public ::testing::Test {
protected:
  void SetUp() override {
    InstallTestKinds();
    // An empty name keeps the project out of full names, so they start at "g" or "top".
    project.GetHead().SetName(u"");
    group = project.Add(std::make_unique<TestGroup>());
    group->GetHead().SetName(u"g");
    top = Named(project, u"top");
    dotted = Named(*group, u"a.b");
    x = Named(*group, u"x");
    blank = Named(*group, u"Button 1");
    odd = Named(*group, u"odd]name");
    // Goes one level deeper, below the name that needs quoting. This works because Named creates
    // groups, which can hold children.
    inner = Named(*dotted, u"c");
    variable = project.Add(std::make_unique<TestVariable>(0, VariableNumber, true));
    variable->GetHead().SetName(u"v");
    sound = project.Add(std::make_unique<TestSound>());
    sound->GetHead().SetName(u"beep");
  }

  // A named object added to the object list of an owner (a plain object becomes a group to
  // hold children).
  CMenuObject* Named(CMenuObject& owner, std::u16string name) {
    auto child = std::make_unique<TestGroup>();
    child->GetHead().SetName(std::move(name));
    // Ownership moves to the tree and the raw pointer is handed back for the checks.
    return AddChild(owner, std::move(child));
  }

  TestProject project;
  // These pointers own nothing. They stay valid as long as the project above them holds its
  // children.
  TestGroup* group = nullptr;
  CMenuObject *top = nullptr, *dotted = nullptr, *x = nullptr, *blank = nullptr, *odd = nullptr,
              *inner = nullptr;
  TestVariable* variable = nullptr;
  TestSound* sound = nullptr;
};

TEST_F(ObjectNamesTest, QuotedAndFullNames) {
  EXPECT_EQ(x->GetQuotedName(), u"x");
  EXPECT_EQ(blank->GetQuotedName(), u"[Button 1]");
  EXPECT_EQ(dotted->GetQuotedName(), u"[a.b]");
  // Inside brackets a closing bracket is doubled, so odd]name turns into [odd]]name] and the real
  // end of the name can still be told.
  EXPECT_EQ(odd->GetQuotedName(), u"[odd]]name]");
  // Letters, digits and underscores need no brackets, and letters outside ASCII count as letters.
  // An empty name stays empty instead of becoming a pair of brackets.
  EXPECT_EQ(QuoteObjectName(u"snake_case_9"), u"snake_case_9");
  EXPECT_EQ(QuoteObjectName(u"Gr\u00fc\u00dfe"), u"Gr\u00fc\u00dfe");
  EXPECT_EQ(QuoteObjectName(u"\u6309\u94ae"), u"\u6309\u94ae");
  EXPECT_EQ(QuoteObjectName(u""), u"");
  // The sub-storages are passed over, and the unnamed project adds nothing.
  EXPECT_EQ(blank->GetFullName(), u"g.[Button 1]");
  EXPECT_EQ(inner->GetFullName(), u"g.[a.b].c");
  EXPECT_EQ(variable->GetFullName(), u"v");
  group->GetHead().SetName(u"");
  // The unnamed group drops out together with its dot, so the result is "x" and not ".x".
  EXPECT_EQ(x->GetFullName(), u"x") << "a child of an unnamed owner";
}

TEST_F(ObjectNamesTest, FindObjectByDottedPaths) {
  // The second argument allows the search to climb to the owners, and the third may receive the
  // path that was walked. With 0 and null the search stays below the project and reports the
  // target alone.
  EXPECT_EQ(project.FindObject(u"g.x", 0, nullptr), x);
  EXPECT_EQ(project.FindObject(u"G.X", 0, nullptr), x) << "names ignore case";
  EXPECT_EQ(project.FindObject(u"g.[a.b].c", 0, nullptr), inner);
  EXPECT_EQ(project.FindObject(u"g.[Button 1]", 0, nullptr), blank);
  EXPECT_EQ(group->FindObject(u"g.x", 0, nullptr), x) << "the first name is the object's own";
  EXPECT_EQ(project.FindObject(u"beep", 0, nullptr), sound);
  EXPECT_EQ(project.FindObject(u"v", 0, nullptr), variable);
  EXPECT_EQ(project.FindObject(u"g.", 0, nullptr), nullptr) << "empty last name";
  EXPECT_EQ(project.FindObject(u"", 0, nullptr), nullptr);
  EXPECT_EQ(project.FindObject(u".x", 0, nullptr), nullptr);
  // Climbing does not help here, as no level has such a name.
  EXPECT_EQ(project.FindObject(u"g.nothing", 1, nullptr), nullptr);
  // A name that holds "]" comes back from its quoted form.
  EXPECT_EQ(project.FindObject(u"g." + odd->GetQuotedName(), 0, nullptr), odd);
  // The quoted full name leads back to the same object: the doubled bracket is read as a single
  // one.
  EXPECT_EQ(project.FindObject(odd->GetFullName(), 0, nullptr), odd);
}

TEST_F(ObjectNamesTest, SearchParentsWidensOnlyWhenAsked) {
  // The object "top" is a sibling of the group, so it is reached from x only by climbing to the
  // project.
  EXPECT_EQ(x->FindObject(u"top", 0, nullptr), nullptr);
  EXPECT_EQ(x->FindObject(u"top", 1, nullptr), top);
  // Two levels below the group, the path fits only once the search has climbed to an owner that
  // can resolve "g".
  EXPECT_EQ(inner->FindObject(u"g.x", 1, nullptr), x);
  EXPECT_EQ(inner->FindObject(u"g.x", 0, nullptr), nullptr);
  EXPECT_EQ(x->FindVariable(u"v", 1, nullptr), variable);
  EXPECT_EQ(x->FindVariable(u"top", 1, nullptr), nullptr) << "not a variable";
}

TEST_F(ObjectNamesTest, InnerVariablesComeBeforeChildren) {
  auto object = std::make_unique<TestObject>();
  TestObject* raw = AddChild(*group, std::move(object));
  raw->GetHead().SetName(u"holder");
  auto shadow = std::make_unique<TestGroup>();
  // The group gets a child with the same name as an inner variable of its neighbour, so the two
  // lookups could be confused.
  shadow->GetHead().SetName(u"MouseOver");
  AddChild(*group, std::move(shadow));
  // Asked from the holder, the name gives its own inner variable, with case ignored. Asked from
  // the group, it gives the child, because the inner variables of another child are not searched
  // by a bare name.
  EXPECT_EQ(raw->FindObject(u"mouseover", 0, nullptr), raw->GetInnerVariable(6));
  EXPECT_EQ(project.FindObject(u"g.holder.MouseOver", 0, nullptr), raw->GetInnerVariable(6));
  EXPECT_NE(group->FindObject(u"MouseOver", 0, nullptr), nullptr);
  EXPECT_FALSE(group->FindObject(u"MouseOver", 0, nullptr)->IsInnerVariable());
}

TEST_F(ObjectNamesTest, OutPathRunsFromTargetToStart) {
  CMenuObjectPath path;
  EXPECT_EQ(project.FindObject(u"g.[a.b].c", 0, &path), inner);
  // The path holds c, a.b, g and the project. The sub-storages between them are not listed.
  ASSERT_EQ(path.GetCount(), 4);
  EXPECT_EQ(path.GetAt(0), inner);
  EXPECT_EQ(path.GetAt(1), dotted);
  EXPECT_EQ(path.GetAt(2), group);
  EXPECT_EQ(path.GetAt(3), &project) << "the object the search began in";
  CMenuObjectPath own;
  EXPECT_EQ(group->FindObject(u"g.[a.b].c", 0, &own), inner);
  // The text starts with the group's own name, so the group is both start and first match and is
  // listed once: c, a.b, g.
  EXPECT_EQ(own.GetCount(), 3) << "a level that matched its own name adds nothing more";
  EXPECT_EQ(own.GetAt(2), group);

  CMenuObjectPath owners;
  inner->AppendPath(owners);
  ASSERT_EQ(owners.GetCount(), 4);
  EXPECT_EQ(owners.GetAt(3), &project);
  // The text runs from the last entry to the first, and the unnamed project adds neither a name
  // nor a dot.
  EXPECT_EQ(owners.GetText(), u"g.[a.b].c");
  EXPECT_EQ(CMenuObjectPath().GetText(), u"");
}

TEST_F(ObjectNamesTest, ShortestTextResolvesFromTheAskingObject) {
  CMenuObjectPath path;
  x->AppendPath(path);
  // The group can find "x" by itself, so that is enough. From "top" the short form would not
  // resolve and the text grows to "g.x", as it does when no asking object is given.
  EXPECT_EQ(path.GetShortestText(group), u"x");
  EXPECT_EQ(path.GetShortestText(top), u"g.x");
  EXPECT_EQ(path.GetShortestText(nullptr), u"g.x");
  CMenuObjectPath innerPath;
  inner->AppendPath(innerPath);
  EXPECT_EQ(innerPath.GetShortestText(top), u"g.[a.b].c");
}

TEST_F(ObjectNamesTest, FindByGuidSearchesObjectsInnerVariablesAndChildren) {
  auto* holder = AddChild(*group, std::make_unique<TestObject>());
  // An inner variable has an id of its own and is found through its holder as well as from the
  // project.
  CMenuObject* mouse = holder->GetInnerVariable(6);
  EXPECT_EQ(project.FindByGuid(x->GetGuid()), x);
  EXPECT_EQ(project.FindByGuid(mouse->GetGuid()), mouse);
  EXPECT_EQ(holder->FindByGuid(mouse->GetGuid()), mouse);
  EXPECT_EQ(x->FindByGuid(top->GetGuid()), nullptr);
  EXPECT_EQ(project.FindByGuid(platform::GUID_NULL), nullptr);
  TestObject nullId;
  nullId.SetGuid(platform::GUID_NULL);
  // Even an object that carries the null id is not found by it, so a null id in a search cannot
  // hit an object by accident.
  EXPECT_EQ(nullId.FindByGuid(platform::GUID_NULL), nullptr);
  EXPECT_EQ(project.HasGuid(inner->GetGuid()), 1);
  EXPECT_EQ(group->HasGuid(top->GetGuid()), 0);
}

} // namespace
