/*
 * Joins up to three encoded expressions into one mail address and passes it to OpenWithShell. Each
 * part is encoded on its own before joining, so a "&" or "?" inside a subject cannot be taken for
 * a separator.
 */
#include "actions/prt_act_send_mail.h"

#include "actions/shell_open.h"
#include "platform/base/encoding.h"
#include "storage/string_utils.h"

CPrtActSendMail::CPrtActSendMail()
    : CListedFieldsRecord(ActionTypeSendMail), recipient_(this, TextCategoryDisplay, 1),
      subject_(this, TextCategoryDisplay, 1), body_(this, TextCategoryDisplay, 1) {
  recipient_.AssignText(u"name@example.com");
  subject_.AssignText(u"Subject");
}

// The text becomes UTF-8 first because a percent code stands for one byte: "é" gives "%C3%A9".
std::u16string EncodeMailPart(std::u16string_view text) {
  return platform::Utf8ToUtf16(PercentEncode(platform::Utf16ToUtf8(text)));
}

std::u16string CPrtActSendMail::BuildAddress() {
  std::u16string address = u"mailto:" + EncodeMailPart(recipient_.GetValue());
  const char16_t* separator = u"?";
  if (!subject_.IsEmpty()) {
    address += separator;
    address += u"Subject=" + EncodeMailPart(subject_.GetValue());
    separator = u"&";
  }
  if (!body_.IsEmpty()) {
    address += separator;
    address += u"Body=" + EncodeMailPart(body_.GetValue());
  }
  return address;
}

int CPrtActSendMail::Execute() {
  return OpenWithShell(BuildAddress());
}
