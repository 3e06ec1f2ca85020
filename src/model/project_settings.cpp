/*
 * Moves the project's settings between memory and a numbered-key record, and keeps the folder
 * paths that hang off the project folder. Save stores the data folder relative to the disk root,
 * and Load leaves it in that relative form until ResolveFolders(0) joins the folders again.
 * CopyFrom reuses Save and Load through a temporary record, then assigns the paths the record
 * cannot carry whole. Load also hands key 204 to ReadPicture, which turns PNG bytes into the
 * splash DIB. SelectKey moves a position inside the record, so a read or HasKey applies to the key
 * selected last.
 */
#include "model/project_settings.h"

#include "graphics/picture_alpha.h"
#include "platform/imaging/imaging.h"
#include "storage/file_utils.h"
#include "storage/memory_read_stream.h"
#include "storage/string_utils.h"

#include <algorithm>

// The chain runs over the typed units, not the results: for "ab" the first unit becomes 0x0061 ^
// seed and the second 0x0062 ^ 0x0061 = 0x0003. The length never changes, and only the first unit
// depends on the seed.
std::u16string TransformProjectPassword(std::u16string_view typed, WORD seed) {
  std::u16string out(typed);
  char16_t key = static_cast<char16_t>(seed);
  for (char16_t& unit : out) {
    // Kept before the overwrite, because the next unit is XORed with the typed value and not with
    // the transformed one.
    const char16_t original = unit;
    unit = static_cast<char16_t>(unit ^ key);
    key = original;
  }
  return out;
}

CProjectSettings::CProjectSettings()
    : CPropertyBase(0), expression21_(this, TextCategoryPath, 1),
      expression102_(this, TextCategoryPath, 1), expression202_(this, TextCategoryPath, 1) {}

CProjectSettings::~CProjectSettings() {
  splashPicture_.Release();
  languages_.Clear();
}

std::unique_ptr<CPropertyBase> CProjectSettings::Clone() const {
  auto copy = std::make_unique<CProjectSettings>();
  copy->CopyFrom(*this);
  return copy;
}

void CProjectSettings::CopyFrom(const CProjectSettings& source) {
  // Copying onto itself would leave the data folder in its relative stored form, as the last
  // assignment below could no longer restore it.
  if (&source == this) return;
  projectFolder_ = source.projectFolder_;
  unfs::Settings record;
  source.Save(kSerializeAll, record);
  record.SetMode(0);
  Load(kSerializeAll, record);
  // These assignments must follow Load, which has just put the relative path of key 8 into
  // dataFolder_. Key 204 is never saved, so the target keeps the splash picture it had.
  resourcesFolder_ = source.resourcesFolder_;
  diskRootFolder_ = source.diskRootFolder_;
  dataFolder_ = source.dataFolder_;
}

void CProjectSettings::CollectLocalizable(CLocalizeList& list) {
  list.PushBack(&expression21_);
  list.PushBack(&expression102_);
  list.PushBack(&expression202_);
}

int CProjectSettings::Save(int flags, unfs::Settings& record) const {
  CPropertyBase::Save(flags, record);
  record.SelectKey(8).WriteWString(MakeRelativePath(diskRootFolder_, dataFolder_));
  record.SelectKey(100).WriteWString(startFile_);
  record.SelectKey(101).WriteInt32(int101_);
  WriteExpressionString(record.SelectKey(102), expression102_);
  record.SelectKey(103).WriteInt32(int103_);
  for (int i = 0; i < 5; ++i) record.SelectKey(104 + i).WriteWString(texts104_[i]);
  record.SelectKey(20).WriteInt32(int20_);
  WriteExpressionString(record.SelectKey(21), expression21_);
  record.SelectKey(22).WriteInt32(int22_);
  record.SelectKey(23).WriteInt32(int23_);
  record.SelectKey(24).WriteWString(text24_);
  record.SelectKey(25).WriteWString(text25_);
  record.SelectKey(200).WriteInt32(splashStyle_);
  record.SelectKey(201).WriteInt32(minimumSplashTime_);
  WriteExpressionString(record.SelectKey(202), expression202_);
  record.SelectKey(203).WriteInt32(splashOpacity_);
  record.SelectKey(300).WriteInt32(passwordRequired_);
  record.SelectKey(301).WriteWString(storedPassword_);
  record.SelectKey(302).WriteWString(passwordTitle_);
  record.SelectKey(303).WriteWString(passwordPrompt_);
  record.SelectKey(600).WriteInt32(localizationFlags_);
  record.SelectKey(602).WriteGuid(startLanguage_);
  // The cap keeps the highest list key, 2 * 0x7FFF + 1 = 0xFFFF, within 16 bits. Key 610 gets the
  // capped count, so it matches the number of entries written under key 611.
  const int count = std::min(languages_.GetCount(), kMaxLanguages);
  record.SelectKey(610).WriteInt32(count);
  unfs::Settings list;
  int k = 0;
  for (const tagLanguageItem& item : languages_) {
    if (k == count) break;
    list.SelectKey(static_cast<std::uint32_t>(2 * k)).WriteGuid(item.id);
    list.SelectKey(static_cast<std::uint32_t>(2 * k + 1)).WriteWString(item.name);
    ++k;
  }
  record.SelectKey(611).WriteNested(list);
  record.SelectKey(400).WriteInt32(delayedSplash_);
  record.SelectKey(401).WriteWString(progressCaption_);
  record.SelectKey(402).WriteWString(text402_);
  record.SelectKey(403).WriteInt32(splashDelay_);
  record.SelectKey(404).WriteInt32(fileTableBeside_);
  record.SelectKey(501).WriteInt32(int501_);
  record.SelectKey(502).WriteInt16(short502_);
  record.SelectKey(500).WriteInt32(layout_);
  record.SelectKey(503).WriteWString(text503_);
  return 1;
}

int CProjectSettings::Load(int flags, unfs::Settings& record) {
  CPropertyBase::Load(flags, record);
  record.SelectKey(8).ReadWString(dataFolder_);
  record.SelectKey(20).ReadInt32(int20_);
  ReadExpressionString(record.SelectKey(21), expression21_);
  record.SelectKey(22).ReadInt32(int22_);
  record.SelectKey(23).ReadInt32(int23_);
  record.SelectKey(24).ReadWString(text24_);
  record.SelectKey(25).ReadWString(text25_);
  // Cleared first so that a name from an earlier load cannot survive a read that stores nothing;
  // an empty result then falls back to the default name.
  startFile_.clear();
  record.SelectKey(100).ReadWString(startFile_);
  if (startFile_.empty()) {
    startFile_ = u"start.exe";
  } else {
    // A stored "my start.exe" becomes "my_start.exe", so the name in memory can differ from the
    // one in the record.
    std::replace(startFile_.begin(), startFile_.end(), u' ', u'_');
  }
  record.SelectKey(101).ReadInt32(int101_);
  ReadExpressionString(record.SelectKey(102), expression102_);
  record.SelectKey(103).ReadInt32(int103_);
  for (int i = 0; i < 5; ++i) record.SelectKey(104 + i).ReadWString(texts104_[i]);
  record.SelectKey(200).ReadInt32(splashStyle_);
  record.SelectKey(201).ReadInt32(minimumSplashTime_);
  ReadExpressionString(record.SelectKey(202), expression202_);
  record.SelectKey(203).ReadInt32(splashOpacity_);
  ReadPicture(record);
  record.SelectKey(300).ReadInt32(passwordRequired_);
  record.SelectKey(301).ReadWString(storedPassword_);
  record.SelectKey(302).ReadWString(passwordTitle_);
  record.SelectKey(303).ReadWString(passwordPrompt_);
  record.SelectKey(400).ReadInt32(delayedSplash_);
  record.SelectKey(401).ReadWString(progressCaption_);
  record.SelectKey(402).ReadWString(text402_);
  record.SelectKey(403).ReadInt32(splashDelay_);
  record.SelectKey(404).ReadInt32(fileTableBeside_);
  record.SelectKey(501).ReadInt32(int501_);
  record.SelectKey(502).ReadInt16(short502_);
  record.SelectKey(500).ReadInt32(layout_);
  record.SelectKey(503).ReadWString(text503_);
  record.SelectKey(600).ReadInt32(localizationFlags_);
  record.SelectKey(602).ReadGuid(startLanguage_);

  languages_.Clear();
  std::int32_t count = 0;
  record.SelectKey(610).ReadInt32(count);
  if (count > 0 && record.SelectKey(611).HasKey()) {
    unfs::Settings list;
    record.ReadNested(list);
    if (!list.IsReadMode()) list.SetMode(0);
    // Only the entries the list holds: a count beyond them adds nothing.
    count = std::min<std::int32_t>(count, kMaxLanguages);
    for (int k = 0; k < count; ++k) {
      const bool hasId = list.SelectKey(static_cast<std::uint32_t>(2 * k)).HasKey();
      const bool hasName = list.SelectKey(static_cast<std::uint32_t>(2 * k + 1)).HasKey();
      // The first index with neither key ends the list: a count of 5 over keys 0 to 3 gives two
      // languages. An entry with just one of its two keys is still added, the other member keeping
      // its default.
      if (!hasId && !hasName) break;
      tagLanguageItem item;
      // The id key has to be selected again, since the HasKey tests above left the list at the
      // name key.
      list.SelectKey(static_cast<std::uint32_t>(2 * k)).ReadGuid(item.id);
      list.SelectKey(static_cast<std::uint32_t>(2 * k + 1)).ReadWString(item.name);
      languages_.PushBack(item);
    }
  }
  return 1;
}

// An absent key keeps the current picture, while empty or undecodable bytes drop it. A decoded
// image takes one of three ways: its alpha layer, no transparency at all, or a transparent colour
// turned into alpha.
void CProjectSettings::ReadPicture(unfs::Settings& record) {
  if (!record.SelectKey(204).HasKey()) return;
  MemoryReadStream bytes;
  record.ReadBytes(bytes);
  platform::Image image(platform::ImageFormat::Png);
  if (bytes.Size() == 0 || !image.Decode(bytes.Data(), bytes.Size(), platform::ImageFormat::Png)) {
    splashPicture_.Release();
    return;
  }
  image.ConvertTo24Bits();
  if (image.HasAlpha()) {
    // Flipping comes before both MakeBitmap and AlphaPointer, so the colours and the alpha layer
    // are taken from the same row order.
    image.Flip();
    CLxDib intermediate(image.MakeBitmap());
    // One alpha value per pixel; both factors are widened first so that the product is not formed
    // in int.
    const std::size_t layer =
        static_cast<std::size_t>(image.Width()) * static_cast<std::size_t>(image.Height());
    splashPicture_.Attach(LxAddAlphaPlane(intermediate.GetHandle(), image.AlphaPointer(), layer));
    return;
  }
  // A negative index means that the image has no transparent colour, so the 24-bit bitmap is used
  // as it is.
  if (image.TransparentIndex() < 0) {
    splashPicture_.Attach(image.MakeBitmap());
    return;
  }
  image.Flip();
  CLxDib intermediate(image.MakeBitmap());
  const RGBQUAD key = image.TransparentColor();
  splashPicture_.Attach(
      LxColorKeyToAlpha(intermediate.GetHandle(), RGB(key.rgbRed, key.rgbGreen, key.rgbBlue)));
}

// The data folder has no kind here, which is why CreateFolders handles it separately.
int CProjectSettings::GetFolder(int kind, std::u16string& out) const {
  switch (kind) {
  case ProjectFolderProject:
    out = projectFolder_;
    return 1;
  case ProjectFolderDiskRoot:
    out = diskRootFolder_;
    return 1;
  case ProjectFolderResources:
    out = resourcesFolder_;
    return 1;
  default:
    return 0;
  }
}

// Expects dataFolder_ in the relative form that Load leaves, because it is joined onto the disk
// root and overwritten with the result. The disk root must therefore be set first.
void CProjectSettings::ResolveFolders(int keep) {
  if (keep) return;
  diskRootFolder_ = CombinePath(projectFolder_, u"Disk Root");
  resourcesFolder_ = CombinePath(projectFolder_, u"Resources");
  dataFolder_ = CombinePath(diskRootFolder_, dataFolder_);
}

void CProjectSettings::SetProjectFolder(std::u16string_view path) {
  // Has to be taken while diskRootFolder_ still holds the old path; after the next lines the data
  // folder's place below it could no longer be worked out.
  const std::u16string relative = MakeRelativePath(diskRootFolder_, dataFolder_);
  projectFolder_ = std::u16string(path);
  diskRootFolder_ = CombinePath(projectFolder_, u"Disk Root");
  resourcesFolder_ = CombinePath(projectFolder_, u"Resources");
  dataFolder_ = CombinePath(diskRootFolder_, relative);
}

void CProjectSettings::CreateFolders() {
  for (int kind : {ProjectFolderProject, ProjectFolderDiskRoot, ProjectFolderResources}) {
    std::u16string folder;
    // Folders that are not set yet are skipped.
    if (GetFolder(kind, folder) && !folder.empty()) CreateFolderChain(folder);
  }
  if (!dataFolder_.empty()) CreateFolderChain(dataFolder_);
}
