#pragma once
// The object type codes by which stored objects are re-created, and the codes of the typed
// sub-storages. Only the low 16 bits of a stored code select the kind; plug-in objects carry
// their plug-in type number in the high 16 bits.

enum ObjectTypeId : int {
  ObjectTypePolyline = 2,
  ObjectTypeRectangle = 3,
  ObjectTypeEllipse = 4,
  ObjectTypeText = 5,
  ObjectTypeFlash = 7,
  ObjectTypeWebBrowser = 8,
  ObjectTypeRich = 9,
  ObjectTypeSubwindow = 10,
  ObjectTypeHotArea = 11,
  ObjectTypeCoolText = 12,
  ObjectTypeMedia = 13,
  ObjectTypePage = 14,
  ObjectTypeImage = 15,
  ObjectTypeWindow = 16,
  ObjectTypePageAlternate = 17, // also filed with the pages
  ObjectTypeVariable = 18,      // the bare variable, inner and state variables
  ObjectTypeNamespace = 19,
  ObjectTypeProject = 21,
  ObjectTypeEditCtrl = 22,
  ObjectTypeButtonCtrl = 30,
  ObjectTypeCheckCtrl = 31,
  ObjectTypeRadioCtrl = 32,
  ObjectTypeGroup = 33,
  ObjectTypeUnion = 34,
  ObjectTypeTimer = 35,
  ObjectTypeSound = 36,
  ObjectTypePlugin = 37,
  ObjectTypeCoolButton = 38,
  ObjectTypeRegistryVariable = 39,
  ObjectTypeExternalVariable = 40,
  ObjectTypeSimpleText = 41,
  ObjectTypeTextBox = 42,
  ObjectTypeComboBox = 43,
  ObjectTypeListBox = 44,
  ObjectTypeCurve = 45,
};

// The type codes of the typed sub-storages of a multi-storage.
enum SubStorageCode : int {
  SubStorageObjects = 100,
  SubStorageVariables = 101,
  SubStorageWindows = 102,
  SubStoragePages = 105,
  SubStorageNamespaces = 106,
  SubStorageTimers = 109,
  SubStorageSounds = 110,
};
