#pragma once
// The running Windows version as one small code by which features are chosen.

#include "platform/base/system_info.h"

#include <string>

// The code of a version: 0 unknown, 1 NT 3.51, 2 95, 3 NT 4.0, 4 98, 5 ME, 6 2000, 7 XP,
// 8 Server 2003, 9 Vista, 10 Server 2008, 11 7, 12 Server 2008 R2, 14 8 and 8.1,
// 15 Server 2012 and 2012 R2, 100 anything newer than NT 6.
int ClassifyWindowsVersion(const platform::OsVersion& version);

// The name the version variable shows for a code ("WINXP", ...); empty for 0, 100 and others.
std::u16string GetWindowsVersionName(int code);

// The code of the running system, worked out once (a result of 0 is worked out again).
int GetWindowsVersionCode();
// False for the codes 0, 2, 4 and 5 (unknown, 95, 98, ME).
bool IsNtPlatform();

// Forgets both cached answers, so that a test that changes the reported version sees it.
void ResetWindowsVersionCache();
