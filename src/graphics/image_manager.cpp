/*
 * Shares decoded pictures between owners through one process-wide table of reference-counted
 * entries. Load reads the file's stamp, looks for an entry of the same kind and resolved path, and
 * decodes only when there is none or its stamp differs; on success it ends in Select, which
 * releases the old picture and counts the owner on the new one. Release deletes an entry when its
 * last owner leaves, and the entry's destructor deletes the bitmap. A handle from GetBitmap is
 * therefore good only while its entry is held and the file has not been loaded anew.
 */
#include "graphics/image_manager.h"

#include "platform/base/fs_path.h"
#include "platform/gdi/gdi_object.h"

#include <cstdio>
#include <map>
#include <memory>
#include <system_error>

namespace {

// The cache: ids to entries in ascending id order, owning its entries.
class TextureMap {
public:
  ~TextureMap() {
    for (auto& [id, entry] : items_) delete entry;
  }
  // With insert, map[key] = value (a replaced pointer is not deleted); without, only an existing
  // key's value is replaced.
  bool SetAt(int key, tagTEXTURE_INFO* value, bool insert) {
    auto it = items_.find(key);
    if (it == items_.end()) {
      if (!insert) return false;
      items_.emplace(key, value);
      return true;
    }
    it->second = value;
    return true;
  }
  void Add(int key, tagTEXTURE_INFO* value) { SetAt(key, value, true); }
  bool Contains(int key) const { return items_.count(key) != 0; }
  tagTEXTURE_INFO* Lookup(int key) const {
    auto it = items_.find(key);
    return it == items_.end() ? nullptr : it->second;
  }
  bool Remove(int key, bool destroy) {
    auto it = items_.find(key);
    if (it == items_.end()) return false;
    tagTEXTURE_INFO* entry = it->second;
    items_.erase(it);
    if (destroy) delete entry;
    return true;
  }
  // Takes the entry out without deleting it, so the caller becomes its owner.
  tagTEXTURE_INFO* Detach(int key) {
    auto it = items_.find(key);
    if (it == items_.end()) return nullptr;
    tagTEXTURE_INFO* entry = it->second;
    items_.erase(it);
    return entry;
  }
  const std::map<int, tagTEXTURE_INFO*>& Items() const { return items_; }

private:
  std::map<int, tagTEXTURE_INFO*> items_;
};

// Built on first use; at process exit its destructor deletes the entries still held, and with them
// their bitmaps.
TextureMap& Cache() {
  static TextureMap cache;
  return cache;
}

// The next id to try. It stays at the id last handed out until NextFreeId finds that one taken.
int g_idCounter = 0;

// The file a path names, for comparing paths: the name resolved on disk, then made absolute
// with links and ".." followed.
std::string ResolvedKey(std::u16string_view path) {
  const std::filesystem::path resolved = platform::ResolveFsPath(path);
  std::error_code ec;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(resolved, ec);
  // weakly_canonical accepts a path whose last parts do not exist. If it fails all the same, the
  // key is normalised as text only, with links not followed.
  if (ec) canonical = std::filesystem::absolute(resolved, ec).lexically_normal();
  return canonical.string();
}

// The file's stamp; false when nothing is at the path.
bool ReadStamp(const std::filesystem::path& file, tagTEXTURE_FILE_STAMP* stamp) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status)) return false;
  stamp->lastWrite = std::filesystem::last_write_time(file, ec);
  if (ec) return false;
  // A directory, or a file whose size cannot be read, still gets a stamp, with size 0.
  stamp->size = std::filesystem::is_regular_file(status) ? std::filesystem::file_size(file, ec) : 0;
  if (ec) stamp->size = 0;
  return true;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

bool CxImageW::Load(std::u16string_view path, platform::ImageFormat format) {
  if (path.empty()) return false;
  const std::filesystem::path file = platform::ResolveFsPath(path);
  std::unique_ptr<std::FILE, FileCloser> stream(std::fopen(file.c_str(), "rb"));
  if (!stream) return false;
  return Decode(stream.get(), format);
}

tagTEXTURE_INFO::~tagTEXTURE_INFO() {
  if (bitmap) platform::DeleteObject(bitmap);
}

CImageManager::~CImageManager() {
  Release();
}

int CImageManager::Load(std::u16string_view path) {
  tagTEXTURE_FILE_STAMP stamp;
  const std::filesystem::path file =
      path.empty() ? std::filesystem::path() : platform::ResolveFsPath(path);
  // The stamp is read before decoding, so a file rewritten in between leaves the older stamp in
  // its entry and the next Load decodes it again.
  if (path.empty() || !ReadStamp(file, &stamp)) {
    Release();
    return -1;
  }
  const int kind = GetKind();
  tagTEXTURE_INFO* entry = nullptr;
  const int found = FindCached(path, kind, &entry);
  if (entry && entry->attributes == stamp) return Select(found);

  CxImageW image;
  HBITMAP bitmap = nullptr;
  // Nothing is replaced until the new bitmap exists: on failure a stale entry keeps its old bitmap
  // for its other owners, and only this owner lets go.
  if (!image.Load(path, platform::ImageFormat::Unknown) || !(bitmap = MakeBitmap(image))) {
    Release();
    return -1;
  }
  int id = found;
  if (entry) {
    // The file changed: every owner of the entry sees the new picture.
    if (entry->bitmap) platform::DeleteObject(entry->bitmap);
    entry->bitmap = bitmap;
    entry->attributes = stamp;
  } else {
    id = NextFreeId();
    auto fresh = std::make_unique<tagTEXTURE_INFO>();
    fresh->kind = kind;
    fresh->fileName = std::u16string(path);
    fresh->bitmap = bitmap;
    fresh->attributes = stamp;
    fresh->resolvedPath = ResolvedKey(path);
    // The entry goes in with count 0; Select below raises it to 1.
    Cache().Add(id, fresh.release());
  }
  return Select(id);
}

int CImageManager::Select(int id) {
  if (tagTEXTURE_INFO* entry = Cache().Lookup(id)) {
    // Choosing the id already held must not count this owner twice. For another id, releasing
    // first cannot delete the entry just looked up, since the old one has a different id.
    if (id != id_) {
      Release();
      ++entry->refCount;
    }
    id_ = id;
    return id_;
  }
  Release();
  return id_;
}

int CImageManager::Release() {
  if (id_ == -1) return 0;
  const int id = id_;
  // Cleared before the lookup, so the owner has no picture whichever way this returns, and a
  // second call answers 0 without touching a count.
  id_ = -1;
  tagTEXTURE_INFO* entry = Cache().Lookup(id);
  if (!entry) return -1;
  if (--entry->refCount > 0) return entry->refCount;
  Cache().Remove(id, true);
  return 0;
}

HBITMAP CImageManager::GetBitmap() const {
  const tagTEXTURE_INFO* entry = FindById(id_);
  return entry ? entry->bitmap : nullptr;
}

bool CImageManager::IsBitmap32() const {
  BITMAP bm;
  HBITMAP bitmap = GetBitmap();
  return bitmap && platform::GetBitmapObject(bitmap, &bm) != 0 && bm.bmBitsPixel == 32;
}

int CImageManager::FindCached(std::u16string_view path, int kind, tagTEXTURE_INFO** entry) {
  if (path.empty()) return -1;
  const std::string key = ResolvedKey(path);
  for (const auto& [id, info] : Cache().Items()) {
    if (info->kind == kind && info->resolvedPath == key) {
      if (entry) *entry = info;
      return id;
    }
  }
  if (entry) *entry = nullptr;
  return -1;
}

// Reserves nothing: the caller must add its entry before asking again, or it gets the same number.
// With ids 0 and 1 cached and the counter at 0, the loop stops at 2. The value -1 is skipped
// because it means no picture.
int CImageManager::NextFreeId() {
  for (;;) {
    if (g_idCounter != -1 && !Cache().Contains(g_idCounter)) return g_idCounter;
    ++g_idCounter;
  }
}

tagTEXTURE_INFO* CImageManager::FindById(int id) {
  return Cache().Lookup(id);
}

int CImageManager::CachedCount() {
  return static_cast<int>(Cache().Items().size());
}
