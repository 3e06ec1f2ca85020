#pragma once
// The picture cache: every picture file is decoded once per kind of use into a bitmap that one
// process-wide table keeps under a small integer id, with a count of the owners that use it.
// A file is decoded again only when its last-write time or size has changed.
//
// CImageManager is the mixin of an owner: it holds the owner's one current picture id; the
// deriving class decides how a decoded image becomes a bitmap (MakeBitmap) and which kind of use
// it is (GetKind), so that one file used in two ways gives two entries.
//
// Two paths are the same picture when they name the same file: each path is resolved on disk
// (a case-insensitive match where the exact name is missing, links and ".." followed) and the
// resolved paths are compared exactly. Only the GUI thread uses the cache.

#include "platform/gdi/bitmap.h"
#include "platform/imaging/imaging.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// The kit's image class as the cache's users see it.
using CxImage = platform::Image;

// The kit's image with loading by wide path.
class CxImageW : public CxImage {
public:
  CxImageW() : CxImage(platform::ImageFormat::Unknown) {}
  ~CxImageW() override = default;

  // Decodes the file; format Unknown detects it from the content. False for an empty path, a
  // file that cannot be opened or a failed decode.
  bool Load(std::u16string_view path,
            platform::ImageFormat format = platform::ImageFormat::Unknown);
};

// What decides whether a cached bitmap is still the file's picture.
struct tagTEXTURE_FILE_STAMP {
  std::filesystem::file_time_type lastWrite{};
  std::uintmax_t size = 0;
  friend bool operator==(const tagTEXTURE_FILE_STAMP&, const tagTEXTURE_FILE_STAMP&) = default;
};

// One cache entry; owned by the cache.
struct tagTEXTURE_INFO {
  int refCount = 0;
  HBITMAP bitmap = nullptr; // owned by the entry
  std::u16string fileName;  // as passed to CImageManager::Load
  int kind = -1;
  tagTEXTURE_FILE_STAMP attributes;
  std::string resolvedPath; // the file it names, as compared between loads

  tagTEXTURE_INFO() = default;
  tagTEXTURE_INFO(const tagTEXTURE_INFO&) = delete;
  tagTEXTURE_INFO& operator=(const tagTEXTURE_INFO&) = delete;
  ~tagTEXTURE_INFO();
};

class CImageManager {
public:
  CImageManager() = default;
  virtual ~CImageManager();
  CImageManager(const CImageManager&) = delete;
  CImageManager& operator=(const CImageManager&) = delete;

  // Converts the decoded image into a bitmap that the cache then owns; null means failure.
  [[nodiscard]] virtual HBITMAP MakeBitmap(CxImage& image) = 0;
  // The kind of use (the deriving record's type id).
  virtual int GetKind() = 0;

  // Makes the file's picture current (decoding it when it is not cached or has changed); the id
  // now current, or -1 (the previous picture released) when the file is missing or undecodable.
  int Load(std::u16string_view path);
  // Makes a cached entry current; the id now current, or -1 when the id is not cached.
  int Select(int id);
  // Drops the owner's reference: the entry's new count (> 0), 0 when there was no picture or the
  // entry was freed, -1 when the current id was not in the cache.
  int Release();
  // The current entry's bitmap (owned by the cache), or null.
  HBITMAP GetBitmap() const;
  bool IsBitmap32() const;
  int GetId() const { return id_; }

  // The id of the entry of that kind that names the same file, or -1 (*entry null). An empty
  // path gives -1 and leaves *entry untouched.
  static int FindCached(std::u16string_view path, int kind, tagTEXTURE_INFO** entry);
  // An id not in the cache.
  static int NextFreeId();
  static tagTEXTURE_INFO* FindById(int id);
  // Number of entries in the cache.
  static int CachedCount();

private:
  int id_ = -1;
};
