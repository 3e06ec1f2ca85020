#pragma once
// Hands a path, a document or an address to the shell, as the browse-folder, open-URL and
// send-mail actions do.

#include <string>

// 1 when the shell started or opened the target, else 0.
int OpenWithShell(std::u16string target);
