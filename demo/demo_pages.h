#pragma once
// The pages of the demo window and what lies on them.

#include "demo/demo_languages.h"

class CMenuExternalVariable;
class CMenuPage;
class CMenuWindow;
class DemoBuilder;

// What the pages share: the variables they show and the languages they switch to.
struct DemoShared {
  CMenuExternalVariable* clicks = nullptr;
  CMenuExternalVariable* seconds = nullptr;
  DemoLanguages languages;
};

struct DemoPages {
  CMenuPage* welcome = nullptr;
  CMenuPage* shapes = nullptr;
  CMenuPage* controls = nullptr;
};

// The demo's page size.
inline constexpr int kDemoPageWidth = 800;
inline constexpr int kDemoPageHeight = 600;

// Adds the three pages to the window and fills them.
DemoPages AddDemoPages(DemoBuilder& builder, CMenuWindow& window, const DemoShared& shared);
