#pragma once
// The copy-files action: copies a list of files into a fixed or a chosen folder
// (copy_destination.h); it answers 0 when any file could not be copied, after copying all that
// could be.

#include "actions/action_type.h"
#include "actions/listed_fields_record.h"

#include <memory>
#include <string_view>
#include <vector>

class CPrtActCopyFiles : public CListedFieldsRecord<CPrtActCopyFiles> {
public:
  CPrtActCopyFiles();
  CPrtActCopyFiles(const CPrtActCopyFiles&) = delete;
  CPrtActCopyFiles& operator=(const CPrtActCopyFiles&) = delete;

  // 0 when there is no destination or the folder picker was cancelled; else every file of the
  // list is copied into the destination (the same name replaced), and the answer is 0 when any
  // of them failed (a missing source too), else 1.
  int Execute() override;
  // The listed fields, then key 2000 the number of files and 2001 on the files. Loading replaces
  // the list.
  int Save(int flags, unfs::Settings& record) const override;
  int Load(int flags, unfs::Settings& record) override;
  // The files whose stored text is not empty, then the listed texts.
  void CollectLocalizable(CLocalizeList& list) override;

  template <class V> static void Fields(V& v) {
    v(1, &CPrtActCopyFiles::fixedDestination, FieldInt{});
    v(2, &CPrtActCopyFiles::destination_, FieldExpression{});
    v(3, &CPrtActCopyFiles::subFolder_, FieldExpression{});
    v(4, &CPrtActCopyFiles::showCopyErrors, FieldInt{});
    v(kFieldNotStored, &CPrtActCopyFiles::browserTitle_, FieldLocalized{});
  }

  // Appends a file text (category 2, owned by the action).
  CExpressionString& AddFile(std::u16string_view text);
  const std::vector<std::unique_ptr<CExpressionString>>& GetFiles() const { return files_; }
  CExpressionString& GetDestination() { return destination_; }
  CExpressionString& GetSubFolder() { return subFolder_; }
  CLocalizeString& GetBrowserTitle() { return browserTitle_; }

  int fixedDestination = 2;
  int showCopyErrors = 0;

private:
  std::vector<std::unique_ptr<CExpressionString>> files_;
  CExpressionString destination_;
  CExpressionString subFolder_;
  CLocalizeString browserTitle_;
};
