// Fuzz target of the RTF reader: any bytes read into a document, written out again, and the
// written RTF read back: it must read whole, to the same text.
#include "platform/text/rtf_reader.h"
#include "platform/text/rtf_writer.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QTextDocument doc;
  platform::ReadRtf(std::string_view(reinterpret_cast<const char*>(data), size), doc);
  const std::string rtf = platform::WriteRtf(doc);
  QTextDocument again;
  if (!platform::ReadRtf(std::string_view(rtf), again) || again.toRawText() != doc.toRawText())
    std::abort();
  return 0;
}
