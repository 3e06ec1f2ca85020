/*
 * Checks how a platform version record maps to a numeric code and a name, first as a plain
 * function over a table, then through the cached query for the running system. The second test
 * swaps the version reported by the test platform, and the cache must be reset after a known code
 * before the new version shows.
 */
#include "storage/version_code.h"

#include "common/test_integration.h"

#include <gtest/gtest.h>

using platform::OsVersion;

namespace {
constexpr int kNine = platform::VER_PLATFORM_WIN32_WINDOWS;
constexpr int kNt = platform::VER_PLATFORM_WIN32_NT;
constexpr int kWs = platform::VER_NT_WORKSTATION;
constexpr int kSrv = platform::VER_NT_SERVER;

struct VersionCase {
  OsVersion version;
  int code;
  const char16_t* name;
};

// Code 0 means unknown and has an empty name; 100 has no name either. For 5.2 the last flag
// matters: a workstation with it set counts as WINXP, without it as WINSERVER2003. A domain
// controller is classed with the servers.
const VersionCase kCases[] = {
    {{platform::VER_PLATFORM_WIN32s, 3, 10, kWs, false}, 0, u""},
    {{kNt, 3, 51, kWs, false}, 1, u"NT351"},
    {{kNt, 3, 50, kWs, false}, 0, u""},
    {{kNine, 4, 0, kWs, false}, 2, u"WIN95"},
    {{kNine, 4, 10, kWs, false}, 4, u"WIN98"},
    {{kNine, 4, 90, kWs, false}, 5, u"WINME"},
    {{kNine, 4, 20, kWs, false}, 0, u""},
    {{kNine, 5, 0, kWs, false}, 0, u""},
    {{kNt, 4, 0, kWs, false}, 3, u"NT40"},
    {{kNt, 5, 0, kSrv, false}, 6, u"WIN2K"},
    {{kNt, 5, 1, kSrv, false}, 7, u"WINXP"},
    {{kNt, 5, 2, kWs, true}, 7, u"WINXP"},
    {{kNt, 5, 2, kWs, false}, 8, u"WINSERVER2003"},
    {{kNt, 5, 2, kSrv, true}, 8, u"WINSERVER2003"},
    {{kNt, 6, 0, kWs, true}, 9, u"WINVISTA"},
    {{kNt, 6, 0, platform::VER_NT_DOMAIN_CONTROLLER, true}, 10, u"WINSERVER2008"},
    {{kNt, 6, 1, kWs, true}, 11, u"WIN7"},
    {{kNt, 6, 1, kSrv, true}, 12, u"WINSERVER2008SR2"},
    {{kNt, 6, 2, kWs, true}, 14, u"WIN8"},
    {{kNt, 6, 3, kWs, true}, 14, u"WIN8"},
    {{kNt, 6, 3, kSrv, true}, 15, u"WINSERVER2012"},
    {{kNt, 6, 4, kWs, true}, 0, u""},
    {{kNt, 10, 0, kWs, true}, 100, u""},
    {{kNt, 2, 0, kWs, false}, 0, u""},
};
} // namespace

TEST(WindowsVersionCode, ClassifiesEveryRowOfTheTable) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.version.platformId << " " << c.version.major << "."
                                      << c.version.minor << " type " << c.version.productType);
    EXPECT_EQ(ClassifyWindowsVersion(c.version), c.code);
    EXPECT_EQ(GetWindowsVersionName(c.code), std::u16string(c.name));
  }
}

TEST(WindowsVersionCode, RunningSystemIsNewerThanNt6AndCachesTheAnswer) {
  // An earlier test may have filled the cache, so it is emptied before the first query.
  ResetWindowsVersionCache();
  EXPECT_EQ(GetWindowsVersionCode(), 100);
  EXPECT_TRUE(IsNtPlatform());

  OsVersion win98{kNine, 4, 10, kWs, false};
  TestPlatform().SetOsVersion(win98);
  EXPECT_EQ(GetWindowsVersionCode(), 100) << "the code is cached";
  ResetWindowsVersionCache();
  EXPECT_EQ(GetWindowsVersionCode(), 4);
  EXPECT_FALSE(IsNtPlatform());

  // No table entry fits 6.9, so the code is 0, which also makes IsNtPlatform false despite the NT
  // platform id.
  OsVersion unknown{kNt, 6, 9, kWs, true};
  TestPlatform().SetOsVersion(unknown);
  ResetWindowsVersionCache();
  EXPECT_EQ(GetWindowsVersionCode(), 0);
  EXPECT_FALSE(IsNtPlatform());
  TestPlatform().SetOsVersion(win98);
  EXPECT_EQ(GetWindowsVersionCode(), 4) << "an unknown answer is worked out again";

  OsVersion nt351{kNt, 3, 51, kWs, false};
  TestPlatform().SetOsVersion(nt351);
  ResetWindowsVersionCache();
  EXPECT_TRUE(IsNtPlatform());

  // Drops the replaced version and the code cached from it, so that later tests don't see NT 3.51.
  TestPlatform().SetOsVersion(std::nullopt);
  ResetWindowsVersionCache();
}
