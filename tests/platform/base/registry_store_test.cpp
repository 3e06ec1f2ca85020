/*
 * Exercises a registry kept in one file: keys and values written through RegistryStore must be
 * found again by names that ignore case, from the same store or a fresh one on that path. The
 * fixture gives each test its own temporary folder. Several tests go behind the store's back and
 * read or replace the raw bytes, to see how it meets damage, refused access, a write that fails
 * half-way and two processes writing at once. The rest covers how the file's path is chosen and
 * how RegistryValue checks type and size.
 */
#include "platform/base/registry_store.h"

#include "common/test_integration.h"
#include "common/scoped_env.h"
#include "common/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <linux/capability.h>
#include <string>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace platform;

namespace {

// While it lives, this thread runs without the capabilities that let root read and write every
// file, so that permission bits bind it as they bind any user. Active() is false when they could
// not be dropped.
class PermissionBitsBindUs {
public:
  PermissionBitsBindUs() {
    // The zeroed pid in the header means the calling thread. Version 3 of the interface passes 64
    // capability bits as two 32-bit structs, hence the arrays of two.
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    // Only the effective set is lowered. The permitted set keeps both bits, which is what lets the
    // destructor raise them again. Both capability numbers are below 32, so they lie in the first
    // struct.
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    // An ordinary user who holds neither bit loses nothing here, and the call still succeeds.
    active_ = ::syscall(SYS_capset, &header_, lowered) == 0;
  }
  ~PermissionBitsBindUs() {
    if (active_) ::syscall(SYS_capset, &header_, saved_);
  }
  PermissionBitsBindUs(const PermissionBitsBindUs&) = delete;
  PermissionBitsBindUs& operator=(const PermissionBitsBindUs&) = delete;
  bool Active() const { return active_; }

private:
  __user_cap_header_struct header_{};
  __user_cap_data_struct saved_[2]{};
  // Becomes true only after capset has succeeded; otherwise the destructor has nothing to restore.
  bool active_ = false;
};

class RegistryStoreTest : public ::testing::Test {
protected:
  // A file that cannot be opened reads as an empty string, not as an error.
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Replaces the whole file. The stream is a temporary, so it is flushed and closed by the end of
  // the statement and the store sees the bytes at once.
  static void WriteRaw(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // The order of these three matters: root_ is initialised from temp_ and file_ from root_.
  test_common::TempFolder temp_;
  const fs::path root_ = temp_.Path();
  const fs::path file_ = root_ / "config" / "vantorel" / "registry";
};

TEST_F(RegistryStoreTest, TypedValuesSurviveAFreshStore) {
  // The zero and 0xFF bytes would show up any handling of binary data as text, such as stopping at
  // a NUL.
  const BYTE bytes[] = {0, 1, 2, 0xFF};
  const struct {
    const char16_t* name;
    RegistryValue value;
  } cases[] = {
      {u"Dword", RegistryValue::Dword(0xFFFFFFFFu)},
      {u"Qword", RegistryValue::Qword(0x0123456789ABCDEFull)},
      {u"Text", RegistryValue::String(u"Gr\u00FC\u00DFe \U0001F600")},
      {u"Expand", RegistryValue::String(u"%HOME%\\x", REG_EXPAND_SZ)},
      {u"Binary", RegistryValue::Binary(bytes)},
      {u"Empty", RegistryValue::Binary({})},
      {u"Multi", RegistryValue::MultiString({u"one", u"two"})},
      {u"", RegistryValue::String(u"default value")},
  };
  {
    RegistryStore store(file_);
    for (const auto& c : cases)
      ASSERT_TRUE(store.SetValue(HKEY_CURRENT_USER, u"Software\\Vendor\\App", c.name, c.value));
  }
  // The writing store is already destroyed and this one is given nothing but the path.
  RegistryStore again(file_);
  for (const auto& c : cases) {
    RegistryValue read;
    ASSERT_TRUE(again.QueryValue(HKEY_CURRENT_USER, u"Software\\Vendor\\App", c.name, read));
    EXPECT_EQ(read, c.value);
  }

  RegistryValue read;
  ASSERT_TRUE(again.QueryValue(HKEY_CURRENT_USER, u"Software\\Vendor\\App", u"Text", read));
  EXPECT_EQ(read.GetText(), u"Gr\u00FC\u00DFe \U0001F600");
  // Five letters, a space and two surrogates are 8 units; with the NUL that is 9 units of 2 bytes,
  // 18 bytes in all.
  EXPECT_EQ(read.data.size(), 2u * (8 + 1)); // UTF-16 (a surrogate pair for the emoji), NUL
  std::vector<std::u16string> texts;
  ASSERT_TRUE(again.QueryValue(HKEY_CURRENT_USER, u"Software\\Vendor\\App", u"Multi", read));
  ASSERT_TRUE(read.GetMultiString(texts));
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"one", u"two"}));
  EXPECT_EQ(read.GetText(), u"one"); // the first text, as a text reader sees it
  DWORD dword = 0;
  ASSERT_TRUE(again.QueryValue(HKEY_CURRENT_USER, u"Software\\Vendor\\App", u"Dword", read));
  ASSERT_TRUE(read.GetDword(dword));
  EXPECT_EQ(dword, 0xFFFFFFFFu);
  UINT64 qword = 0;
  EXPECT_FALSE(read.GetQword(qword)); // another type
}

TEST_F(RegistryStoreTest, NamesIgnoreCaseAndKeepTheirCase) {
  RegistryStore store(file_);
  ASSERT_TRUE(store.SetValue(HKEY_CURRENT_USER, u"Software\\Vendor", u"Version",
                             RegistryValue::String(u"1")));
  // Another spelling of the same key and value replaces the value and keeps the first names.
  ASSERT_TRUE(store.SetValue(HKEY_CURRENT_USER, u"SOFTWARE\\vendor", u"VERSION",
                             RegistryValue::String(u"2")));
  RegistryValue read;
  // The trailing backslash names no further key, so this is still the key Software\Vendor.
  ASSERT_TRUE(store.QueryValue(HKEY_CURRENT_USER, u"software\\Vendor\\", u"version", read));
  EXPECT_EQ(read.GetText(), u"2");
  EXPECT_EQ(store.ValueNames(HKEY_CURRENT_USER, u"Software\\Vendor"),
            std::vector<std::u16string>{u"Version"});
  // An empty path lists the keys directly under the root. A single entry shows that the second
  // SetValue made no separate SOFTWARE key.
  EXPECT_EQ(store.SubKeyNames(HKEY_CURRENT_USER, u""), std::vector<std::u16string>{u"Software"});
  EXPECT_EQ(store.SubKeyNames(HKEY_CURRENT_USER, u"software"),
            std::vector<std::u16string>{u"Vendor"});
  // Non-ASCII names fold too.
  ASSERT_TRUE(
      store.SetValue(HKEY_CURRENT_USER, u"\u00C9diteur", u"\u00C9", RegistryValue::Dword(1)));
  // U+00C9 and U+00E9 are the upper and lower case of one letter; here the key's other letters
  // change case as well.
  EXPECT_TRUE(store.QueryValue(HKEY_CURRENT_USER, u"\u00E9DITEUR", u"\u00E9", read));
  // Roots are separate.
  EXPECT_FALSE(store.QueryValue(HKEY_LOCAL_MACHINE, u"Software\\Vendor", u"Version", read));
}

TEST_F(RegistryStoreTest, KeysAndDeletion) {
  RegistryStore store(file_);
  EXPECT_FALSE(store.KeyExists(HKEY_CURRENT_USER, u"A"));
  EXPECT_TRUE(store.KeyExists(HKEY_CURRENT_USER, u"")); // the root key itself
  // Doubled and trailing backslashes count for nothing, so this one call makes A, A\B and A\B\C.
  ASSERT_TRUE(store.CreateKey(HKEY_CURRENT_USER, u"A\\\\B\\C\\"));
  EXPECT_TRUE(store.KeyExists(HKEY_CURRENT_USER, u"a"));
  EXPECT_TRUE(store.KeyExists(HKEY_CURRENT_USER, u"a\\b"));
  EXPECT_TRUE(store.KeyExists(HKEY_CURRENT_USER, u"A\\B\\C"));
  // Bee starts with the name of its sibling B. Deleting A\B by comparing plain text prefixes,
  // without regard to the separator, would take A\Bee along.
  ASSERT_TRUE(store.CreateKey(HKEY_CURRENT_USER, u"A\\Bee"));
  ASSERT_TRUE(store.SetValue(HKEY_CURRENT_USER, u"A\\B\\C", u"v", RegistryValue::Dword(3)));
  EXPECT_EQ(store.SubKeyNames(HKEY_CURRENT_USER, u"A"),
            (std::vector<std::u16string>{u"B", u"Bee"}));

  EXPECT_TRUE(store.DeleteValue(HKEY_CURRENT_USER, u"a\\b\\c", u"V"));
  // The value is already gone: deleting something absent answers false.
  EXPECT_FALSE(store.DeleteValue(HKEY_CURRENT_USER, u"a\\b\\c", u"V"));
  EXPECT_TRUE(store.KeyExists(HKEY_CURRENT_USER, u"A\\B\\C")); // an empty key stays

  // Deleting a key takes every key below it, and only those.
  EXPECT_TRUE(store.DeleteKey(HKEY_CURRENT_USER, u"a\\B"));
  EXPECT_FALSE(store.KeyExists(HKEY_CURRENT_USER, u"A\\B"));
  EXPECT_FALSE(store.KeyExists(HKEY_CURRENT_USER, u"A\\B\\C"));
  EXPECT_TRUE(store.KeyExists(HKEY_CURRENT_USER, u"A\\Bee"));
  EXPECT_FALSE(store.DeleteKey(HKEY_CURRENT_USER, u"A\\B"));
  // The root key cannot be deleted, although KeyExists reports it for the same empty path.
  EXPECT_FALSE(store.DeleteKey(HKEY_CURRENT_USER, u""));

  // Unknown root keys are refused.
  EXPECT_FALSE(store.SetValue(0x12345678u, u"A", u"v", RegistryValue::Dword(1)));
  // The empty path exists under a known root even in a new store, so the refusal here comes from
  // the root alone.
  EXPECT_FALSE(store.KeyExists(0x12345678u, u""));
}

TEST_F(RegistryStoreTest, FileIsPrivate) {
  RegistryStore store(file_);
  ASSERT_TRUE(store.SetValue(HKEY_CURRENT_USER, u"K", u"v", RegistryValue::Dword(1)));
  // The mask leaves out the set-id and sticky bits. Expected are 0600 for the store and its lock
  // file and 0700 for their folder.
  EXPECT_EQ(fs::status(file_).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(file_.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
  // Only the store and its lock file in its folder: the temporary file went away with the rename.
  EXPECT_EQ(std::distance(fs::directory_iterator(file_.parent_path()), fs::directory_iterator()),
            2);
  EXPECT_EQ(fs::status(file_.parent_path() / "registry.lock").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(RegistryStoreTest, DamagedFilesReadAsEmptyAndAreKeptAside) {
  RegistryStore store(file_);
  ASSERT_TRUE(store.SetValue(HKEY_CURRENT_USER, u"Software\\Vendor", u"Name",
                             RegistryValue::String(u"value")));
  const std::string good = Read(file_);
  std::string flipped = good;
  // Flips one bit of the middle byte and leaves the length as it was, so the file's size cannot
  // give the damage away.
  flipped[flipped.size() / 2] ^= 0x40;
  const std::string damaged[] = {
      "not a registry at all",
      good.substr(0, good.size() - 1), // cut short
      flipped,                         // one byte changed
      good + "x",                      // something after the end
      "",
  };
  for (const std::string& bytes : damaged) {
    // Overwrites what the pass before left behind, which is a valid store holding the key New.
    WriteRaw(file_, bytes);
    RegistryValue read;
    EXPECT_FALSE(store.QueryValue(HKEY_CURRENT_USER, u"Software\\Vendor", u"Name", read));
    EXPECT_FALSE(store.KeyExists(HKEY_CURRENT_USER, u"Software"));
    EXPECT_TRUE(store.SubKeyNames(HKEY_CURRENT_USER, u"").empty());

    // The next write starts afresh and keeps the damaged file aside instead of losing it.
    ASSERT_TRUE(store.SetValue(HKEY_CURRENT_USER, u"New", u"v", RegistryValue::Dword(5)));
    // Compared in each pass, so the copy set aside must be the latest damaged file and not one
    // from an earlier pass.
    EXPECT_EQ(Read(fs::path(file_.native() + ".corrupt")), bytes);
    EXPECT_TRUE(store.QueryValue(HKEY_CURRENT_USER, u"New", u"v", read));
    // Most of the damaged inputs still carry nearly all the bytes of the key Software; none of it
    // may be salvaged into the new store.
    EXPECT_FALSE(store.KeyExists(HKEY_CURRENT_USER, u"Software"));
  }
}

TEST_F(RegistryStoreTest, UnreadableFileIsNeverReplaced) {
  RegistryStore store(file_);
  ASSERT_TRUE(store.SetValue(HKEY_CURRENT_USER, u"K", u"v", RegistryValue::Dword(1)));
  const std::string before = Read(file_);
  fs::permissions(file_, fs::perms::none);
  {
    // Covers this block only, so the capabilities are back before the permissions are restored and
    // the file is compared.
    const PermissionBitsBindUs bound;
    // Root with its capabilities intact would pass over the permission bits and the test would
    // prove nothing. For other users the bits hold even if the drop failed.
    if (!bound.Active() && ::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    RegistryValue read;
    EXPECT_FALSE(store.QueryValue(HKEY_CURRENT_USER, u"K", u"v", read));
    // A file that cannot be read is not the same as a damaged one: starting afresh here would wipe
    // out values that are still good.
    EXPECT_FALSE(store.SetValue(HKEY_CURRENT_USER, u"K", u"w", RegistryValue::Dword(2)));
  }
  // Has to come before the comparison, because Read answers an empty string for a file it cannot
  // open.
  fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Read(file_), before);
}

TEST_F(RegistryStoreTest, SomethingElseAtThePathIsNeverReplaced) {
  // Puts a folder where the store expects its file.
  fs::create_directories(file_);
  RegistryStore store(file_);
  RegistryValue read;
  EXPECT_FALSE(store.QueryValue(HKEY_CURRENT_USER, u"K", u"v", read));
  EXPECT_FALSE(store.SetValue(HKEY_CURRENT_USER, u"K", u"v", RegistryValue::Dword(1)));
  // It is not moved aside either, unlike a regular file with damaged contents.
  EXPECT_TRUE(fs::is_directory(file_));
}

TEST_F(RegistryStoreTest, FailedWriteLeavesTheOldFileWhole) {
  RegistryStore store(file_);
  ASSERT_TRUE(store.SetValue(HKEY_CURRENT_USER, u"K", u"v", RegistryValue::Dword(1)));
  const std::string before = Read(file_);

  // A file-size limit makes the write of a large value fail half-way, for any user.
  const std::vector<BYTE> large(256 * 1024, 0xAB);
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
  // ignored, the write call fails with an error instead.
  void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limited = old;
  // Lowers the soft limit only, so the old value can be set again without privileges. The value
  // holds 256 KiB of data against a limit of 64 KiB, so it cannot fit.
  limited.rlim_cur = 64 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  // The result is kept and checked later, once the limit and the handler are back, so that a
  // failed check cannot leave them changed for other tests.
  const bool written =
      store.SetValue(HKEY_CURRENT_USER, u"K", u"big", RegistryValue::Binary(large));
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(Read(file_), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(file_.parent_path()), fs::directory_iterator()),
            2); // the store and its lock file: no temporary file left behind
  RegistryValue read;
  DWORD value = 0;
  ASSERT_TRUE(store.QueryValue(HKEY_CURRENT_USER, u"K", u"v", read));
  ASSERT_TRUE(read.GetDword(value));
  EXPECT_EQ(value, 1u);
  // The failed value must not linger in the store object either.
  EXPECT_FALSE(store.QueryValue(HKEY_CURRENT_USER, u"K", u"big", read));
}

TEST_F(RegistryStoreTest, WhereTheFileLives) {
  {
    const test_common::ScopedEnv config("XDG_CONFIG_HOME", (root_ / "xdg").c_str());
    EXPECT_EQ(DefaultRegistryStoreFile(), root_ / "xdg" / "vantorel" / "registry");
  }
  // Declared outside the inner blocks because both fallbacks below depend on it.
  const test_common::ScopedEnv home("HOME", (root_ / "home").c_str());
  {
    // A relative path is passed over as if the variable were unset, and the answer falls back to
    // .config under HOME.
    const test_common::ScopedEnv config("XDG_CONFIG_HOME", "relative/ignored");
    EXPECT_EQ(DefaultRegistryStoreFile(), root_ / "home" / ".config" / "vantorel" / "registry");
  }
  const test_common::ScopedEnv config("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(DefaultRegistryStoreFile(), root_ / "home" / ".config" / "vantorel" / "registry");

  EXPECT_EQ(RegistryStoreFile(), DefaultRegistryStoreFile());
  TestPlatform().SetRegistryStoreFile(file_);
  // The path set on the test platform wins over the environment, and ProcessRegistry follows it
  // too.
  EXPECT_EQ(RegistryStoreFile(), file_);
  EXPECT_EQ(ProcessRegistry().File(), file_);
  // An empty path takes the override away, so the environment decides again.
  TestPlatform().SetRegistryStoreFile({});
  EXPECT_EQ(RegistryStoreFile(), DefaultRegistryStoreFile());
}

TEST_F(RegistryStoreTest, PlayersWritingAtTheSameTimeKeepEachOthersValues) {
  // Two processes change the same store at once, each value by a read of the whole store and a
  // write of it: without the lock a write made between another's read and write is lost.
  constexpr int kWriters = 2;
  constexpr int kValuesEach = 150;
  // A starting gate: no byte is ever sent, and read returns 0 only when the last write end is
  // closed. Each child therefore closes its inherited copy first, or it would wait for itself.
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(gate[1]);
      char go = 0;
      const bool started = ::read(gate[0], &go, 1) == 0; // both start when the gate closes
      RegistryStore store(file_);
      bool ok = started;
      for (int i = 0; i < kValuesEach && ok; ++i) {
        // Gives w0_0 to w1_149, so the writers never share a name. The text is plain ASCII, which
        // makes the char by char widening below correct.
        const std::string name = "w" + std::to_string(w) + "_" + std::to_string(i);
        ok = store.SetValue(HKEY_CURRENT_USER, u"Software\\Shared",
                            std::u16string(name.begin(), name.end()),
                            RegistryValue::Dword(static_cast<DWORD>(i)));
      }
      ::_exit(ok ? 0 : 1);
    }
    // Only the parent gets here. The child leaves through _exit, which runs no destructors, so it
    // cannot remove the temporary folder the others still use.
    children.push_back(pid);
  }
  ::close(gate[0]);
  ::close(gate[1]);
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const RegistryStore store(file_);
  // Two writers with 150 names each make 300; a smaller count means one process overwrote the
  // other's update.
  EXPECT_EQ(store.ValueNames(HKEY_CURRENT_USER, u"Software\\Shared").size(),
            std::size_t{kWriters * kValuesEach});
  DWORD value = 0;
  RegistryValue stored;
  ASSERT_TRUE(store.QueryValue(HKEY_CURRENT_USER, u"Software\\Shared", u"w1_149", stored));
  EXPECT_TRUE(stored.GetDword(value));
  EXPECT_EQ(value, 149u);
  EXPECT_TRUE(fs::exists(file_.parent_path() / "registry.lock"));
}

TEST(RegistryValueTest, TypedReadsCheckTypeAndSize) {
  // Two bytes under a type that needs four: the type alone is not enough for GetDword.
  RegistryValue shortDword{REG_DWORD, {1, 2}};
  DWORD dword = 7;
  EXPECT_FALSE(shortDword.GetDword(dword));
  // A failed read leaves the caller's variable as it was.
  EXPECT_EQ(dword, 7u);
  // The first two bytes form the unit 'a', low byte first; the third has no partner.
  RegistryValue odd{REG_BINARY, {'a', 0, 'b'}}; // an odd last byte is dropped
  EXPECT_EQ(odd.GetText(), u"a");
  std::vector<std::u16string> texts;
  EXPECT_FALSE(odd.GetMultiString(texts));
  // An empty list is just the closing NUL, one UTF-16 unit of two bytes.
  EXPECT_EQ(RegistryValue::MultiString({}).data, (std::vector<BYTE>{0, 0}));
  EXPECT_TRUE(IsKnownRootKey(HKEY_CURRENT_USER));
  EXPECT_FALSE(IsKnownRootKey(0x80000004u));
}

} // namespace
