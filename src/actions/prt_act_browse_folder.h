#pragma once
// The browse-folder action: hands a folder (or any path or document: the desktop decides what
// opens it) to the desktop.

#include "actions/action_type.h"
#include "actions/listed_fields_record.h"

class CPrtActBrowseFolder : public CListedFieldsRecord<CPrtActBrowseFolder> {
public:
  CPrtActBrowseFolder();
  CPrtActBrowseFolder(const CPrtActBrowseFolder&) = delete;
  CPrtActBrowseFolder& operator=(const CPrtActBrowseFolder&) = delete;

  // 1 when the desktop took the expanded folder text, else 0.
  int Execute() override;

  template <class V> static void Fields(V& v) {
    v(1, &CPrtActBrowseFolder::folder_, FieldExpression{});
    v(2, &CPrtActBrowseFolder::showMode, FieldInt{});
    v(3, &CPrtActBrowseFolder::shellErrorMessages, FieldInt{});
  }

  CExpressionString& GetFolder() { return folder_; }

  int showMode = 0;
  int shellErrorMessages = 0;

private:
  CExpressionString folder_;
};
