#pragma once
// The ids of the inner and built-in variables, each with its fixed name.

#include <string>

enum InnerVariableId : int {
  InnerVariableVisible = 1,
  InnerVariableDisable = 3,
  InnerVariableCheckState = 4,
  InnerVariableText = 5,
  InnerVariableMouseOver = 6,
  InnerVariableMouseLBtnDown = 7,
  InnerVariableComboSelIndex = 8,
  InnerVariableComboSelText = 9,
  InnerVariableComboSelValue = 10,
  InnerVariableComboText = 11,
  InnerVariableListSelIndex = 15,
  InnerVariableListSelText = 16,
  InnerVariableListSelValue = 17,
  InnerVariableCurTrackIndex = 20,
  InnerVariableTexturePath = 100,
  InnerVariableRoot = 200,
  InnerVariableResources = 201,
  InnerVariableLanguageName = 202,
  InnerVariableMyDocuments = 210,
  InnerVariableAppData = 211,
  InnerVariableDesktop = 212,
  InnerVariableMyMusic = 213,
  InnerVariableMyPicture = 214,
  InnerVariableLastSelected = 215,
  InnerVariableWinVersionName = 220,
  InnerVariableWinVersionMajor = 221,
  InnerVariableWinVersionMinor = 222,
  InnerVariableWinVersionType = 224,
  InnerVariableWinVersionX64 = 225,
  InnerVariableWindowName = 300,
  InnerVariableCurPageNumber = 301,
  InnerVariableCurPageName = 302,
};

// The fixed name of an inner variable id; "???" for any other id.
std::u16string GetBuiltinVariableName(int id);
