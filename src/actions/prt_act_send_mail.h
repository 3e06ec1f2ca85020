#pragma once
// The send-mail action: hands a "mailto:" address whose parts are percent-encoded to the
// desktop's mail program.

#include "actions/action_type.h"
#include "actions/listed_fields_record.h"

#include <string>
#include <string_view>

class CPrtActSendMail : public CListedFieldsRecord<CPrtActSendMail> {
public:
  // A placeholder recipient, the subject "Subject", no body.
  CPrtActSendMail();
  CPrtActSendMail(const CPrtActSendMail&) = delete;
  CPrtActSendMail& operator=(const CPrtActSendMail&) = delete;

  // 1 when the desktop took the mail address (BuildAddress), else 0.
  int Execute() override;
  // "mailto:" and the encoded recipient, then "?Subject=" and the encoded subject when its stored
  // text is not empty, then "?Body=" (or "&Body=" after a subject) and the encoded body when its
  // stored text is not empty.
  std::u16string BuildAddress();

  template <class V> static void Fields(V& v) {
    v(1, &CPrtActSendMail::recipient_, FieldExpression{});
    v(2, &CPrtActSendMail::subject_, FieldExpression{});
    v(3, &CPrtActSendMail::body_, FieldExpression{});
  }

  CExpressionString& GetRecipient() { return recipient_; }
  CExpressionString& GetSubject() { return subject_; }
  CExpressionString& GetBody() { return body_; }

private:
  CExpressionString recipient_;
  CExpressionString subject_;
  CExpressionString body_;
};

// The text as UTF-8 with every byte other than an ASCII digit or letter written as "%" and two
// upper-case hexadecimal digits.
std::u16string EncodeMailPart(std::u16string_view text);
