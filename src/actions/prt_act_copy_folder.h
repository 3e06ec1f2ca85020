#pragma once
// The copy-folder action: copies a folder's contents into a fixed or a chosen folder
// (copy_destination.h); it answers 0 when anything could not be copied, after copying all that
// could be.

#include "actions/action_type.h"
#include "actions/listed_fields_record.h"

class CPrtActCopyFolder : public CListedFieldsRecord<CPrtActCopyFolder> {
public:
  CPrtActCopyFolder();
  CPrtActCopyFolder(const CPrtActCopyFolder&) = delete;
  CPrtActCopyFolder& operator=(const CPrtActCopyFolder&) = delete;

  // 0 when there is no destination or the folder picker was cancelled; else the source folder's
  // files (and with the flag its sub-folders) are copied into the destination, made with its
  // parents, and the answer is 0 when anything failed, else 1.
  int Execute() override;

  template <class V> static void Fields(V& v) {
    v(5, &CPrtActCopyFolder::source_, FieldExpression{});
    v(1, &CPrtActCopyFolder::fixedDestination, FieldInt{});
    v(2, &CPrtActCopyFolder::destination_, FieldExpression{});
    v(3, &CPrtActCopyFolder::subFolder_, FieldExpression{});
    v(4, &CPrtActCopyFolder::showCopyErrors, FieldInt{});
    v(6, &CPrtActCopyFolder::includeSubFolders, FieldInt{});
    v(kFieldNotStored, &CPrtActCopyFolder::browserTitle_, FieldLocalized{});
  }

  CExpressionString& GetSource() { return source_; }
  CExpressionString& GetDestination() { return destination_; }
  CExpressionString& GetSubFolder() { return subFolder_; }
  CLocalizeString& GetBrowserTitle() { return browserTitle_; }

  int fixedDestination = 2;
  int showCopyErrors = 0;
  int includeSubFolders = 1;

private:
  CExpressionString source_;
  CExpressionString destination_;
  CExpressionString subFolder_;
  CLocalizeString browserTitle_;
};
