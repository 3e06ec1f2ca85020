/*
 * Splits a line in one pass from left to right: the outer loop skips blanks and starts an
 * argument, the inner loop takes characters until an unquoted blank or the end.
 */
#include "platform/base/command_line.h"

namespace platform {

namespace {

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t';
}

} // namespace

std::vector<std::u16string> SplitCommandLine(std::u16string_view line) {
  std::vector<std::u16string> arguments;
  std::size_t i = 0;
  const std::size_t n = line.size();
  for (;;) {
    while (i < n && IsBlank(line[i])) ++i;
    if (i == n) break;
    std::u16string argument;
    bool quoted = false;
    while (i < n && (quoted || !IsBlank(line[i]))) {
      const char16_t c = line[i];
      if (c == u'\\') {
        std::size_t end = i;
        while (end < n && line[end] == u'\\') ++end;
        const std::size_t count = end - i;
        if (end < n && line[end] == u'"') {
          // Three backslashes before a quote give one backslash and a literal quote. Two give one
          // backslash, and the quote stays for the next round to handle.
          argument.append(count / 2, u'\\');
          if (count % 2 == 1) {
            argument.push_back(u'"');
            ++end;
          }
        } else {
          argument.append(count, u'\\');
        }
        i = end;
      } else if (c == u'"') {
        if (quoted && i + 1 < n && line[i + 1] == u'"') {
          argument.push_back(u'"');
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else {
        argument.push_back(c);
        ++i;
      }
    }
    // Added even when empty, so a bare pair of quotes yields an empty argument.
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

} // namespace platform
