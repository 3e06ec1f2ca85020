#pragma once
// The project-wide settings record: the project's folders, the start-file name, the splash
// window, password protection, the delayed splash, the layout of the extracted files,
// localisation with its list of languages, and members the player stores and keeps but never
// uses. The project holds exactly one; start-up loads the package's settings record into it
// before the project data is read.
//
// Record (numeric keys, after the base keys 1000 to 1002):
//   8 data folder (stored relative to the disk root)  20 int  21 expression  22 23 int  24 25 text
//   100 start-file name  101 int  102 expression  103 int  104..108 texts
//   200 splash style  201 minimum splash time (ms)  202 expression  203 splash opacity (%)
//   204 splash picture (PNG bytes; read only)
//   300 password required  301 stored (transformed) password  302 title  303 prompt
//   400 delayed splash  401 progress caption  402 text  403 splash delay (s)
//   404 file table beside the executable  500 layout  501 int  502 16-bit  503 text
//   600 localisation flags  602 start language  610 language count  611 language list
//       (nested: key 2k the id, key 2k+1 the name of language k)

#include "graphics/lx_dib.h"
#include "model/expression_string.h"
#include "model/localize.h"
#include "model/property_base.h"
#include "platform/base/types.h"
#include "storage/vector_ptr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The start key of the password transform: each UTF-16 unit of the typed password is XORed
// with the unit before it as typed, the first unit with this seed. The package writer of the
// authoring side stores key 301 with the same value; the two must never differ.
inline constexpr WORD ProjectPasswordSeed = 0x5A3C;

// The password transform described at ProjectPasswordSeed; an empty text stays empty.
std::u16string TransformProjectPassword(std::u16string_view typed, WORD seed = ProjectPasswordSeed);

// One language of the project: its id and its name, which is also the base name of its
// language file.
struct tagLanguageItem {
  GUID id{};
  std::u16string name;

  friend bool operator==(const tagLanguageItem& a, const tagLanguageItem& b) {
    return IsEqualGuid(a.id, b.id) && a.name == b.name;
  }
};

// Values of the splash style (key 200).
enum SplashStyle : int {
  SplashStyleProgressWindow = 0,
  SplashStylePicture = 1,
  SplashStyleTranslucentPicture = 2,
};

// Kinds of GetFolder.
enum ProjectFolderKind : int {
  ProjectFolderProject = 0,
  ProjectFolderDiskRoot = 1,
  ProjectFolderResources = 2,
};

class CProjectSettings : public CPropertyBase {
public:
  // The highest number of languages the record can carry (keys 2k and 2k + 1 are 16-bit).
  static constexpr int kMaxLanguages = 0x8000;

  CProjectSettings();
  ~CProjectSettings() override;
  CProjectSettings(const CProjectSettings&) = delete;
  CProjectSettings& operator=(const CProjectSettings&) = delete;

  // A new record that CopyFrom this one.
  [[nodiscard]] std::unique_ptr<CPropertyBase> Clone() const override;
  // Write or read the keys of the record; always 1. Key 204 is only read. The record keeps its
  // own stored form: keys are written in another order than read, the data folder is stored
  // relative to the disk root, and the languages are a counted nested list.
  int Save(int flags, unfs::Settings& record) const override;
  int Load(int flags, unfs::Settings& record) override;
  // The texts of the expressions 21, 102 and 202, in this order.
  void CollectLocalizable(CLocalizeList& list) override;

  // The project folder, then everything the record stores (through a record), then the
  // resources, disk-root and data folders; the splash picture is not copied.
  void CopyFrom(const CProjectSettings& source);
  // The key-204 step of loading: the PNG picture decoded into the splash DIB (24 bits, or 32
  // bits with alpha from its alpha layer or its transparent colour); none when it does not
  // decode. Nothing changes when the key is absent.
  void ReadPicture(unfs::Settings& record);

  // Whether localisation starts with the project: bit 0 or bit 1 of the localisation flags.
  bool IsLocalizationEnabled() const { return (localizationFlags_ & 3) != 0; }
  // Whether the typed password matches the stored one.
  bool IsPasswordAccepted(std::u16string_view typed) const {
    return TransformProjectPassword(typed) == storedPassword_;
  }

  // --- Folders ------------------------------------------------------------------------------
  // Kind 0 the project folder, 1 the disk-root folder, 2 the resources folder (1); other kinds
  // answer 0 and leave out unchanged.
  int GetFolder(int kind, std::u16string& out) const;
  // Unless keep: the disk-root and resources folders below the project folder, the data folder
  // below the disk-root folder.
  void ResolveFolders(int keep);
  // The project folder becomes path; the other folders move with it, the data folder keeping
  // its place below the disk root.
  void SetProjectFolder(std::u16string_view path);
  // Creates the project, disk-root, resources and data folders with their missing parents.
  void CreateFolders();

  const std::u16string& GetProjectFolder() const { return projectFolder_; }
  void SetProjectFolderOnly(std::u16string folder) { projectFolder_ = std::move(folder); }
  const std::u16string& GetResourcesFolder() const { return resourcesFolder_; }
  void SetResourcesFolder(std::u16string folder) { resourcesFolder_ = std::move(folder); }
  const std::u16string& GetDiskRootFolder() const { return diskRootFolder_; }
  void SetDiskRootFolder(std::u16string folder) { diskRootFolder_ = std::move(folder); }
  const std::u16string& GetDataFolder() const { return dataFolder_; }
  void SetDataFolder(std::u16string folder) { dataFolder_ = std::move(folder); }
  const std::u16string& GetStartFileName() const { return startFile_; }
  void SetStartFileName(std::u16string name) { startFile_ = std::move(name); }

  // --- Splash, password, layout ---------------------------------------------------------------
  int GetSplashStyle() const { return splashStyle_; }
  void SetSplashStyle(int style) { splashStyle_ = style; }
  int GetMinimumSplashTime() const { return minimumSplashTime_; }
  void SetMinimumSplashTime(int milliseconds) { minimumSplashTime_ = milliseconds; }
  int GetSplashOpacity() const { return splashOpacity_; }
  void SetSplashOpacity(int percent) { splashOpacity_ = percent; }
  CLxDib& GetSplashPicture() { return splashPicture_; }
  int GetPasswordRequired() const { return passwordRequired_; }
  void SetPasswordRequired(int required) { passwordRequired_ = required; }
  const std::u16string& GetStoredPassword() const { return storedPassword_; }
  void SetStoredPassword(std::u16string transformed) { storedPassword_ = std::move(transformed); }
  const std::u16string& GetPasswordTitle() const { return passwordTitle_; }
  void SetPasswordTitle(std::u16string text) { passwordTitle_ = std::move(text); }
  const std::u16string& GetPasswordPrompt() const { return passwordPrompt_; }
  void SetPasswordPrompt(std::u16string text) { passwordPrompt_ = std::move(text); }
  int GetDelayedSplash() const { return delayedSplash_; }
  void SetDelayedSplash(int delayed) { delayedSplash_ = delayed; }
  const std::u16string& GetProgressCaption() const { return progressCaption_; }
  void SetProgressCaption(std::u16string text) { progressCaption_ = std::move(text); }
  int GetSplashDelay() const { return splashDelay_; }
  void SetSplashDelay(int seconds) { splashDelay_ = seconds; }
  int GetFileTableBesideExecutable() const { return fileTableBeside_; }
  void SetFileTableBesideExecutable(int beside) { fileTableBeside_ = beside; }
  int GetLayout() const { return layout_; }
  void SetLayout(int layout) { layout_ = layout; }

  // --- Localisation ---------------------------------------------------------------------------
  int GetLocalizationFlags() const { return localizationFlags_; }
  void SetLocalizationFlags(int flags) { localizationFlags_ = flags; }
  const GUID& GetStartLanguage() const { return startLanguage_; }
  void SetStartLanguage(const GUID& id) { startLanguage_ = id; }
  CVectorEx<tagLanguageItem>& GetLanguages() { return languages_; }
  const CVectorEx<tagLanguageItem>& GetLanguages() const { return languages_; }

  // --- Members without a reader in the player -------------------------------------------------
  CExpressionString& GetExpression21() { return expression21_; }
  CExpressionString& GetExpression102() { return expression102_; }
  CExpressionString& GetExpression202() { return expression202_; }

private:
  std::u16string projectFolder_;
  std::u16string resourcesFolder_ = u"Resources";
  std::u16string diskRootFolder_ = u"Disk Root";
  std::u16string dataFolder_ = u"Data";

  std::int32_t int20_ = 0;
  CExpressionString expression21_;
  std::int32_t int22_ = 0;
  std::int32_t int23_ = 0;
  std::u16string text24_;
  std::u16string text25_;

  std::u16string startFile_ = u"start.exe";
  std::int32_t int101_ = 0;
  CExpressionString expression102_;
  std::int32_t int103_ = 0;
  std::u16string texts104_[5];

  std::int32_t splashStyle_ = SplashStylePicture;
  std::int32_t minimumSplashTime_ = 1500;
  CExpressionString expression202_;
  std::int32_t splashOpacity_ = 100;

  std::int32_t passwordRequired_ = 0;
  std::u16string storedPassword_;
  std::u16string passwordTitle_;
  std::u16string passwordPrompt_;

  std::int32_t delayedSplash_ = 1;
  std::u16string progressCaption_;
  std::u16string text402_;
  std::int32_t splashDelay_ = 3;
  std::int32_t fileTableBeside_ = 0;

  std::int32_t layout_ = 0;
  std::int32_t int501_ = 0;
  std::int16_t short502_ = 0;
  std::u16string text503_;

  std::int32_t localizationFlags_ = 0;
  GUID startLanguage_{};
  CVectorEx<tagLanguageItem> languages_;

  CLxDib splashPicture_;
};
