#pragma once
// The run-file action: starts a program with its parameters (split into its arguments, never
// read by a shell) or opens a document, waiting for the program when asked; when the file
// cannot be started it may start an alternative file instead.

#include "actions/action_type.h"
#include "actions/listed_fields_record.h"

class CPrtActRunFile : public CListedFieldsRecord<CPrtActRunFile> {
public:
  CPrtActRunFile();
  CPrtActRunFile(const CPrtActRunFile&) = delete;
  CPrtActRunFile& operator=(const CPrtActRunFile&) = delete;

  // 1 when the file or its alternative was started, else 0.
  int Execute() override;

  template <class V> static void Fields(V& v) {
    v(1, &CPrtActRunFile::file_, listed::Expression{});
    v(2, &CPrtActRunFile::parameters_, listed::Expression{});
    v(3, &CPrtActRunFile::showMode, listed::Int{});
    v(4, &CPrtActRunFile::retryAlternative, listed::Int{});
    v(5, &CPrtActRunFile::alternativeFile_, listed::Expression{});
    v(6, &CPrtActRunFile::shellErrorMessages, listed::Int{});
    v(7, &CPrtActRunFile::waitForProcess, listed::Int{});
    v(8, &CPrtActRunFile::waitMilliseconds, listed::Int{});
    v(9, &CPrtActRunFile::runElevated, listed::Int{});
  }

  CExpressionString& GetFile() { return file_; }
  CExpressionString& GetParameters() { return parameters_; }
  CExpressionString& GetAlternativeFile() { return alternativeFile_; }

  int showMode = 0; // the window's look; the desktop decides it here
  int retryAlternative = 0;
  int shellErrorMessages = 1;
  int waitForProcess = 0;
  int waitMilliseconds = 0; // 0 or less: until the program ends
  int runElevated = 0;

private:
  CExpressionString file_;
  CExpressionString parameters_;
  CExpressionString alternativeFile_;
};
