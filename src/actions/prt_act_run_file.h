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
    v(1, &CPrtActRunFile::file_, FieldExpression{});
    v(2, &CPrtActRunFile::parameters_, FieldExpression{});
    v(3, &CPrtActRunFile::showMode, FieldInt{});
    v(4, &CPrtActRunFile::retryAlternative, FieldInt{});
    v(5, &CPrtActRunFile::alternativeFile_, FieldExpression{});
    v(6, &CPrtActRunFile::shellErrorMessages, FieldInt{});
    v(7, &CPrtActRunFile::waitForProcess, FieldInt{});
    v(8, &CPrtActRunFile::waitMilliseconds, FieldInt{});
    v(9, &CPrtActRunFile::runElevated, FieldInt{});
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
