/*
 * Runs the actions that change the project itself: variables, language, visibility, commands to
 * other objects and sound. Each test builds a fresh `RunningProject`, links an action to its
 * targets by id or name, calls `Execute()` and then reads the state of the targets as well as the
 * answer. The two are checked apart because an action can answer 1 and still change nothing.
 */
#include "action_fixture.h"

#include "actions/prt_act_change_lng.h"
#include "actions/prt_act_change_var.h"
#include "actions/prt_act_copy_files.h"
#include "actions/prt_act_copy_folder.h"
#include "actions/prt_act_object_management.h"
#include "actions/prt_act_play_sound.h"
#include "actions/prt_act_show_hide.h"

#include <functional>

namespace act_test {
namespace {

TEST(ProjectActions, ChangeVariableEvaluatesWithTheTargetsValueType) {
  struct Case {
    int valueType;
    std::u16string initial;
    std::u16string expression;
    std::u16string stored;
  };
  // The result is converted to the type of the target, not of the expression: 7/2 is stored as 3
  // in an integer, and 5 becomes 1 in a boolean.
  const Case cases[] = {
      {VariableInteger, u"0", u"7/2", u"3"},
      {VariableBoolean, u"0", u"5", u"1"},
      {VariableText, u"\"old\"", u"Other", u"other text"},
      {VariableInteger, u"41", u"Target + 1", u"42"}, // reads its own old value
      {VariableText, u"\"old\"", u"Other + \"!\"", u"other text!"},
      {VariableInteger, u"9", u"1 +", u"9"}, // does not evaluate: unchanged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.expression));
    RunningProject tree;
    AddVariable(*tree.page, u"Other", VariableText, u"\"other text\"");
    CMenuExternalVariable* target = AddVariable(*tree.page, u"Target", c.valueType, c.initial);
    tree.project.Refresh();
    auto& action = AddAction<CPrtActChangeVar>(*tree.item, ActionTypeChangeVar);
    action.GetVariable().SetObjectId(target->GetGuid());
    action.GetValue().SetText(c.expression);
    // The answer is 1 in every case, even for "1 +", which leaves the 9 in place. Only the stored
    // value tells whether the assignment happened.
    EXPECT_EQ(action.Execute(), 1);
    EXPECT_EQ(ValueOf(target), c.stored);
  }
}

TEST(ProjectActions, ChangeVariableTakesOnlyAssignableVariablesByIdAsByName) {
  RunningProject tree;
  CMenuExternalVariable* count = AddVariable(*tree.page, u"Count", VariableInteger, u"1");
  CMenuVariable* documents = tree.project.GetInnerVariable(InnerVariableMyDocuments);
  ASSERT_NE(documents, nullptr);
  const std::u16string before = ValueOf(documents);
  auto& action = AddAction<CPrtActChangeVar>(*tree.item, ActionTypeChangeVar);
  action.GetValue().SetText(u"\"/elsewhere\"");

  struct Case {
    std::function<void()> link;
    int answer;
  };
  // The links are applied in turn to one action, each replacing the one before. The valid link
  // comes last, which shows that earlier refusals don't stop the action from working later.
  const Case cases[] = {
      {[&] { action.GetVariable().SetObjectId(documents->GetGuid()); }, 0}, // built-in: read only
      {[&] { action.GetVariable().ResolveByName(u"MYDOCUMENTS"); }, 0},
      {[&] { action.GetVariable().SetObjectId(tree.other->GetGuid()); }, 0}, // not a variable
      {[&] { action.GetVariable().SetNameAndId(u"Nowhere", GUID{}); }, 0},
      {[&] { action.GetVariable().ResolveByName(u"Count"); }, 1},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    cases[i].link();
    EXPECT_EQ(action.Execute(), cases[i].answer);
  }
  // Compared with the value read before the loop, since the documents folder differs between
  // machines.
  EXPECT_EQ(ValueOf(documents), before);
  EXPECT_EQ(ValueOf(count), u"0"); // "/elsewhere" as an integer
}

TEST(ProjectActions, ChangeLanguageSwitchesTextsAndReappliesThePlayersMode) {
  TempFolder folder;
  folder.Write("Languages/English.lng", "");
  {
    // A UTF-16 language file with its byte-order mark.
    std::string bytes = "\xFF\xFE";
    // Low byte first, as the FF FE mark announces: '[' is written as 5B 00.
    for (char16_t c : std::u16string(u"[Project]\r\n\"Select a folder\"=\"Pick a folder\"\r\n")) {
      bytes.push_back(static_cast<char>(c & 0xFF));
      bytes.push_back(static_cast<char>(c >> 8));
    }
    folder.Write("Languages/English.lng", bytes);
  }
  RunningProject tree;
  CProjectSettings& settings = tree.project.GetSettings();
  settings.SetResourcesFolder(folder.Wide());
  settings.SetLocalizationFlags(TextCategoryPlain);
  const GUID english{0x1A, 0, 0, {}};
  settings.GetLanguages().PushBack({english, u"English"});
  auto& copy = AddAction<CPrtActCopyFiles>(*tree.item, ActionTypeCopyFiles);
  // Sits on event 4, so the second switch below can go through `FireEvent` while the first calls
  // `Execute()` directly.
  auto& change = AddAction<CPrtActChangeLng>(*tree.item, ActionTypeChangeLng, 4);
  tree.project.InitLocalization();

  change.languageId = english;
  EXPECT_EQ(change.Execute(), 1);
  // The browser title of another action serves as the probe: it was never set here, so its default
  // text is what gets translated.
  EXPECT_EQ(copy.GetBrowserTitle(), u"Pick a folder");
  EXPECT_EQ(tree.project.GetCurrentLanguage(), english);
  EXPECT_EQ(Log(), (std::vector<std::string>{"mode reapplied"}));

  // An unknown id still counts as a switch: the title returns to its untranslated text and the
  // current language becomes the null GUID, rather than staying English.
  change.languageId = GUID{0x99, 0, 0, {}}; // none of the project's languages
  tree.item->FireEvent(4, nullptr);
  EXPECT_EQ(copy.GetBrowserTitle(), u"Select a folder");
  EXPECT_EQ(tree.project.GetCurrentLanguage(), platform::GUID_NULL);
}

TEST(ProjectActions, ShowHideSetsEveryLinkedObjectsVisibleVariable) {
  RunningProject tree;
  CMenuVariable* plain = AddVariable(*tree.page, u"Plain", VariableInteger, u"4");
  auto& action = AddAction<CPrtActShowHide>(*tree.item, ActionTypeShowHide);
  // The two ids that can't be shown or hidden come first, so the checks on the real objects fail
  // if the action stops at the first one it can't use.
  action.AddObject(GUID{0x5E, 0, 0, {}}); // nothing has the id
  action.AddObject(plain->GetGuid());     // no Visible variable
  action.AddObject(tree.other->GetGuid());
  action.AddObject(tree.item->GetGuid());
  tree.page->shown = false; // objects off the screen are changed too

  // Only mode 1 shows; 0 and 2 both hide. Mode 2 follows 1 so that it has something to hide, and
  // the last 1 brings the objects back.
  for (int mode : {0, 1, 2, 1}) {
    SCOPED_TRACE(mode);
    action.mode = mode;
    EXPECT_EQ(action.Execute(), 1);
    EXPECT_EQ(tree.other->visible, mode == 1);
    EXPECT_EQ(tree.item->visible, mode == 1);
  }
  EXPECT_EQ(ValueOf(plain), u"4");
}

TEST(ProjectActions, ObjectCommandsGoToTheActiveTargetsCommandOperation) {
  for (int type = ActionTypeMediaActions; type <= ActionTypePluginsActions; ++type) {
    // The language action has its own class and takes no target object, so it doesn't belong in
    // this loop.
    if (type == ActionTypeChangeLng) continue;
    SCOPED_TRACE(type);
    RunningProject tree;
    auto& action = AddAction<CPrtActObjectManagement>(*tree.item, type);
    EXPECT_EQ(action.Execute(), 0); // no target
    action.GetTarget().SetObjectId(tree.other->GetGuid());
    action.command = 2;
    // The 7 comes from the target and must be passed on unchanged, not reduced to 0 or 1.
    EXPECT_EQ(action.Execute(), 7); // the target's answer
    // `commands` records the action type, while `codes` below records the command number, here 2
    // and then 3.
    EXPECT_EQ(tree.other->commands, std::vector<int>{type});
    action.command = 3;
    action.useParameter = 1;
    action.GetParameter().SetText(u"song.mp3");
    EXPECT_EQ(action.Execute(), 7);
    EXPECT_EQ(tree.other->codes, (std::vector<int>{2, 3}));
    // The first call had `useParameter` unset, which the target notes as "-"; the second hands
    // over the text.
    EXPECT_EQ(tree.other->parameters, (std::vector<std::string>{"-", "song.mp3"}));
    // Cut back to one entry so that the size check at the end shows whether the inactive target
    // was called again.
    tree.other->commands.resize(1);
    tree.page->shown = false;
    EXPECT_EQ(action.Execute(), 0); // a target that is not active
    EXPECT_EQ(tree.other->commands.size(), 1u);
  }
}

TEST(ProjectActions, PlaySoundWithoutAFileMakesNoPlayer) {
  RunningProject tree;
  auto& action = AddAction<CPrtActPlaySound>(*tree.item, ActionTypePlaySound);
  EXPECT_EQ(action.Execute(), 0);
  // The refusal must come before a player is created, not leave an idle one behind.
  EXPECT_EQ(action.GetPlayer(), nullptr);
}

} // namespace
} // namespace act_test
