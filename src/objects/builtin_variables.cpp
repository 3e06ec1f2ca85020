/*
 * Creates a project's built-in inner variables from one constant table, then fills all but the
 * language name with values. CreateProjectBuiltinVariables has to run first:
 * SetProjectSystemVariables reaches each variable by id through SetText and SetNumber, which skip
 * an id the project lacks without reporting it. The project owns the variables and nothing is
 * stored here, so a later call for the values overwrites the earlier ones.
 */
#include "objects/builtin_variables.h"

#include "objects/inner_variable_id.h"
#include "objects/menu_ivariable.h"
#include "objects/menu_object.h"
#include "platform/base/integration.h"
#include "storage/version_code.h"

#include <string>

namespace {

struct BuiltinDefinition {
  int id;
  int valueType;
  int accessFlags;
  int group;
};

// Rows are created from top to bottom. A new row only makes the variable exist; its value needs a
// matching line in SetProjectSystemVariables.
constexpr BuiltinDefinition kBuiltins[] = {
    {InnerVariableRoot, VariableWideText, 5, BuiltinGroupPaths},
    {InnerVariableResources, VariableWideText, 5, BuiltinGroupPaths},
    {InnerVariableLanguageName, VariableWideText, 255, BuiltinGroupLanguage},
    {InnerVariableAppData, VariableWideText, 5, BuiltinGroupFolders},
    {InnerVariableDesktop, VariableWideText, 5, BuiltinGroupFolders},
    {InnerVariableMyDocuments, VariableWideText, 5, BuiltinGroupFolders},
    {InnerVariableMyMusic, VariableWideText, 5, BuiltinGroupFolders},
    {InnerVariableMyPicture, VariableWideText, 5, BuiltinGroupFolders},
    {InnerVariableLastSelected, VariableWideText, 5, BuiltinGroupFolders},
    {InnerVariableWinVersionName, VariableWideText, 5, BuiltinGroupVersion},
    {InnerVariableWinVersionMajor, VariableInteger, 5, BuiltinGroupVersion},
    {InnerVariableWinVersionMinor, VariableInteger, 5, BuiltinGroupVersion},
    {InnerVariableWinVersionType, VariableInteger, 5, BuiltinGroupVersion},
    {InnerVariableWinVersionX64, VariableBoolean, 5, BuiltinGroupVersion},
};

void SetText(CMenuObject& project, int id, std::u16string text) {
  CMenuVariable* variable = project.GetInnerVariable(id);
  if (!variable) return;
  CConstValue value;
  value.SetString(std::move(text));
  variable->SetValue(value);
}

// Serves the boolean variable too: the x64 flag arrives as 1 or 0 and is stored with SetInt.
void SetNumber(CMenuObject& project, int id, int number) {
  CMenuVariable* variable = project.GetInnerVariable(id);
  if (!variable) return;
  CConstValue value;
  value.SetInt(number);
  variable->SetValue(value);
}

} // namespace

void CreateProjectBuiltinVariables(CMenuObject& project) {
  // Clearing first lets the call be repeated on one project, but values set earlier go with the
  // old variables and have to be set again afterwards.
  project.DeleteInnerVariables();
  for (const BuiltinDefinition& builtin : kBuiltins) {
    project.SetInnerVariable(
        builtin.id, std::make_unique<CMenuIVariable>(&project, builtin.id, builtin.valueType, -1,
                                                     builtin.accessFlags, nullptr, builtin.group));
  }
}

void SetProjectSystemVariables(CMenuObject& project, std::u16string_view rootFolder,
                               std::u16string_view resourcesFolder) {
  using platform::SpecialFolder;
  platform::Integration& system = platform::GetIntegration();
  SetText(project, InnerVariableRoot, std::u16string(rootFolder));
  SetText(project, InnerVariableResources, std::u16string(resourcesFolder));
  SetText(project, InnerVariableMyDocuments, system.GetSpecialFolder(SpecialFolder::Documents));
  SetText(project, InnerVariableAppData, system.GetSpecialFolder(SpecialFolder::LocalAppData));
  SetText(project, InnerVariableDesktop, system.GetSpecialFolder(SpecialFolder::Desktop));
  SetText(project, InnerVariableMyMusic, system.GetSpecialFolder(SpecialFolder::Music));
  SetText(project, InnerVariableMyPicture, system.GetSpecialFolder(SpecialFolder::Pictures));
  // A repeated call also resets the last selection to empty text.
  SetText(project, InnerVariableLastSelected, std::u16string());
  // One reading of the version serves all five version variables, so the name and the numbers
  // agree.
  const platform::OsVersion version = system.GetOsVersion();
  SetNumber(project, InnerVariableWinVersionType, version.productType);
  SetNumber(project, InnerVariableWinVersionMajor, version.major);
  SetNumber(project, InnerVariableWinVersionMinor, version.minor);
  SetText(project, InnerVariableWinVersionName,
          GetWindowsVersionName(ClassifyWindowsVersion(version)));
  SetNumber(project, InnerVariableWinVersionX64, version.x64 ? 1 : 0);
}
