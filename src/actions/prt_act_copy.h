#pragma once
// The copy actions: copy files into a folder, and copy a folder's contents into a folder. The
// destination is fixed or chosen by the user (copy_destination.h). Both answer 0 when anything
// could not be copied, after copying all that could be.

#include "actions/action_type.h"
#include "actions/listed_fields_record.h"

#include <memory>
#include <vector>

// The destination both copy actions start with: the user's documents folder.
inline constexpr char16_t kDefaultCopyDestination[] = u"%MYDOCUMENTS%\\";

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
  int Serialize(int flags, unfs::Settings& record, int save) override;
  // The files whose stored text is not empty, then the listed texts.
  void CollectLocalizable(CLocalizeList& list) override;

  template <class V> static void Fields(V& v) {
    v(1, &CPrtActCopyFiles::fixedDestination, listed::Int{});
    v(2, &CPrtActCopyFiles::destination_, listed::Expression{});
    v(3, &CPrtActCopyFiles::subFolder_, listed::Expression{});
    v(4, &CPrtActCopyFiles::showCopyErrors, listed::Int{});
    v(listed::kNotStored, &CPrtActCopyFiles::browserTitle_, listed::Localized{});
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
    v(5, &CPrtActCopyFolder::source_, listed::Expression{});
    v(1, &CPrtActCopyFolder::fixedDestination, listed::Int{});
    v(2, &CPrtActCopyFolder::destination_, listed::Expression{});
    v(3, &CPrtActCopyFolder::subFolder_, listed::Expression{});
    v(4, &CPrtActCopyFolder::showCopyErrors, listed::Int{});
    v(6, &CPrtActCopyFolder::includeSubFolders, listed::Int{});
    v(listed::kNotStored, &CPrtActCopyFolder::browserTitle_, listed::Localized{});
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
