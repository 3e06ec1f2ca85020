#pragma once
// Questions about the Windows version the player reports.

// Systems before Windows Me (4.90) have no layered windows.
bool IsOlderThanWindowsMe();
