/*
 * Replaces the icon of an executable with one from an .ico file or from another module's
 * resources. ReplaceIcon begins a resource update, chooses the copy routine by the source's
 * extension and ends the update, discarding it when the routine answered 0. The routines may
 * therefore stop half-way without undoing what they already wrote. Both store the images as single
 * icon resources plus a group resource that refers to them by id. RunReplaceIcon hands the same
 * request to a helper program beside the running module and waits for its exit code.
 */
#include "storage/icon_copier.h"

#include "platform/base/fs_path.h"
#include "platform/base/program_runner.h"
#include "storage/file_utils.h"
#include "storage/resource_package.h"
#include "storage/string_utils.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

namespace {

struct FileCloser {
  // unique_ptr does not call its deleter for a null pointer, so a failed fopen never reaches
  // fclose.
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

constexpr std::size_t kIconHeaderSize = 6;
constexpr std::size_t kIconFileEntrySize = 16;
// A group entry repeats the first 12 bytes of a file entry, then has a 2-byte image id where the
// file has a 4-byte offset: 12 + 2 = 14.
constexpr std::size_t kGroupEntrySize = 14;

// Assembling the bytes one by one works for unaligned data and for either byte order of the
// machine: 0x20 0x01 gives 0x0120.
std::uint16_t Le16(const BYTE* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t Le32(const BYTE* p) {
  return static_cast<std::uint32_t>(Le16(p)) | (static_cast<std::uint32_t>(Le16(p + 2)) << 16);
}

// A short read counts as a failure, so callers never work on a partly filled buffer.
bool ReadAt(std::FILE* f, long long offset, void* out, std::size_t size) {
  return std::fseek(f, static_cast<long>(offset), SEEK_SET) == 0 &&
         std::fread(out, 1, size, f) == size;
}

// Module sources: Windows modules, plug-ins and executables of this system (no extension).
bool IsModuleExtension(std::u16string_view extension) {
  return extension == u".exe" || extension == u".dll" || extension == u".plm" || extension.empty();
}

} // namespace

// The group is copied unchanged, so its images must keep the ids they have in the source module;
// only the group gets a new id.
int CopyIconFromModule(platform::ResourceUpdate& update, std::u16string_view module, int index,
                       WORD targetId) {
  platform::ModuleResources resources;
  // A negative index has to be refused before the casts below, where it would become a huge
  // number.
  if (index < 0 || !resources.Open(platform::ResolveFsPath(module))) return 0;
  const std::vector<platform::ResourceId> groups = resources.EnumNames(platform::RT_GROUP_ICON);
  if (static_cast<std::size_t>(index) >= groups.size()) return 0;
  std::vector<BYTE> group;
  if (!resources.Load(platform::RT_GROUP_ICON, groups[static_cast<std::size_t>(index)], group) ||
      group.size() < kIconHeaderSize)
    return 0;
  const std::size_t count = Le16(&group[4]);
  // The count comes from the data itself, so the entries must really be there: 2 images need 6 + 2
  // * 14 = 34 bytes.
  if (group.size() < kIconHeaderSize + count * kGroupEntrySize) return 0;
  if (!update.Update(platform::RT_GROUP_ICON, targetId, platform::kResourceLanguageEnUs,
                     group.data(), group.size()))
    return 0;
  std::vector<BYTE> icon;
  for (std::size_t e = 0; e < count; ++e) {
    // The id fills the last two bytes of an entry; for the second one it starts at 6 + 14 + 12 =
    // 32.
    const WORD id = Le16(&group[kIconHeaderSize + e * kGroupEntrySize + 12]);
    if (!resources.Load(platform::RT_ICON, id, icon) ||
        !update.Update(platform::RT_ICON, id, platform::kResourceLanguageEnUs, icon.data(),
                       icon.size()))
      return 0;
  }
  return 1;
}

int CopyIconFromIcoFile(platform::ResourceUpdate& update, std::u16string_view file, WORD targetId) {
  if (GetPathKind(file) != kPathKindFile) return 0;
  FilePtr in(std::fopen(platform::ResolveFsPath(file).c_str(), "rb"));
  if (!in || std::fseek(in.get(), 0, SEEK_END) != 0) return 0;
  const long long size = std::ftell(in.get());
  BYTE header[kIconHeaderSize];
  // An icon file starts with a zero word and type 1; cursor files have type 2 and are refused.
  if (size < 0 || !ReadAt(in.get(), 0, header, sizeof(header)) || Le16(header) != 0 ||
      Le16(header + 2) != 1)
    return 0;
  const std::size_t count = Le16(header + 4);
  // Three images, for example, give 6 + 16 * 3 = 54, the first position where image data may
  // start.
  const long long directoryEnd =
      static_cast<long long>(kIconHeaderSize + kIconFileEntrySize * count);
  if (directoryEnd > size) return 0;
  std::vector<BYTE> directory(kIconFileEntrySize * count);
  if (!directory.empty() && !ReadAt(in.get(), static_cast<long long>(kIconHeaderSize),
                                    directory.data(), directory.size()))
    return 0;
  // Each image lies behind the directory and inside the file, and no two share bytes: what is
  // read and held (and written) is never more than the file itself.
  struct Image {
    long long offset, bytes;
  };
  std::vector<Image> images(count);
  for (std::size_t d = 0; d < count; ++d) {
    images[d] = {Le32(&directory[kIconFileEntrySize * d + 12]),
                 Le32(&directory[kIconFileEntrySize * d + 8])};
    // Subtracting instead of adding also catches an offset behind the end: with size 100 and
    // offset 120 the room is -20, which even an empty image exceeds.
    if (images[d].offset < directoryEnd || images[d].bytes > size - images[d].offset) return 0;
  }
  // Only the copy is sorted; images keeps the directory's order, which the ids and group entries
  // below follow.
  std::vector<Image> byOffset = images;
  std::sort(byOffset.begin(), byOffset.end(),
            [](const Image& a, const Image& b) { return a.offset < b.offset; });
  // In sorted order comparing neighbours is enough: an image at 54 with 40 bytes lets the next one
  // start at 94 or later.
  for (std::size_t i = 1; i < byOffset.size(); ++i) {
    if (byOffset[i].offset < byOffset[i - 1].offset + byOffset[i - 1].bytes) return 0;
  }

  // The group resource begins with the same six bytes as the file, image count included.
  std::vector<BYTE> group(header, header + sizeof(header));
  std::vector<BYTE> image;
  for (std::size_t d = 0; d < count; ++d) {
    // An image bounded by the file size can still be too big for memory; that becomes an ordinary
    // failure instead of an exception.
    try {
      image.resize(static_cast<std::size_t>(images[d].bytes));
    } catch (const std::bad_alloc&) {
      return 0;
    }
    // Ids run from 1 in directory order. The count is a 16-bit value, so the highest id, 65535,
    // still fits.
    const WORD id = static_cast<WORD>(d + 1);
    if (!ReadAt(in.get(), images[d].offset, image.data(), image.size()) ||
        !update.Update(platform::RT_ICON, id, platform::kResourceLanguageEnUs, image.data(),
                       image.size()))
      return 0;
    // The file offset is dropped and the new id takes its place, low byte first.
    const BYTE* entry = &directory[kIconFileEntrySize * d];
    group.insert(group.end(), entry, entry + 12);
    group.push_back(static_cast<BYTE>(id));
    group.push_back(static_cast<BYTE>(id >> 8));
  }
  return update.Update(platform::RT_GROUP_ICON, targetId, platform::kResourceLanguageEnUs,
                       group.data(), group.size())
             ? 1
             : 0;
}

int CResourcePackage::ReplaceIcon(std::u16string_view executable, std::u16string_view source,
                                  int index) {
  if (GetPathKind(executable) != kPathKindFile) return 0;
  platform::ResourceUpdate update;
  if (!update.Begin(platform::ResolveFsPath(executable), false)) return 0;
  const std::u16string extension = GetLowerExtension(source);
  // An extension that no branch accepts leaves this 0, and the update is then discarded.
  int copied = 0;
  if (extension == u".ico")
    copied = CopyIconFromIcoFile(update, source, kIconGroupId);
  else if (IsModuleExtension(extension))
    copied = CopyIconFromModule(update, source, index, kIconGroupId);
  // A failed copy is discarded and answered as a failure.
  const bool ended = update.End(copied == 0);
  return copied != 0 && ended ? 1 : 0;
}

bool CResourcePackage::RunReplaceIcon(std::u16string_view executable, std::u16string_view source,
                                      int index) {
  const std::filesystem::path self = platform::GetRunningModulePath();
  if (self.empty()) return false;
  const std::filesystem::path folder = self.parent_path();
  const std::filesystem::path tool = folder / "replaceicon.exe";
  // The error_code form answers false for a missing or unreadable path rather than throwing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(tool, ec) || GetPathKind(executable) != kPathKindFile)
    return false;
  char digits[16];
  // The longest int, "-2147483648", has 11 characters, so the buffer suffices. to_chars adds no
  // terminator, hence the string built up to done.ptr.
  const auto done = std::to_chars(digits, digits + sizeof(digits), index);
  // Each path is one argument of its own: nothing in them can change what the tool is told.
  const std::vector<std::string> args = {platform::ResolveFsPath(executable).string(),
                                         platform::ResolveFsPath(source).string(),
                                         std::string(digits, done.ptr)};
  return platform::RunProgramAndWait(tool, args, folder) == 0;
}
