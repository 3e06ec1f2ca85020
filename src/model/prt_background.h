#pragma once
// The background picture of an object or page: a picture file stretched, fitted, drawn at a
// given or its own size (aligned and offset, or tiled), at an opacity. The record is a client
// of the picture cache: it holds one reference to its current picture.

#include "graphics/image_manager.h"
#include "model/expression_string.h"
#include "model/property_base.h"
#include "model/property_type_id.h"
#include "platform/gdi/bitmap.h"
#include "platform/base/types.h"

#include <memory>

// Layout modes.
enum BackgroundMode : int {
  BackgroundStretch = 0, // the whole picture over the area
  BackgroundFit = 1,     // the whole picture inside the area, proportions kept, centred
  BackgroundSized = 2,   // at the given size (pixels or percent of the area)
  BackgroundOwnSize = 3, // at the picture's own size
};

class CPrtBackground : public CPropertyBase, public CImageManager {
public:
  // State 0, but 1 for the picture object (15).
  CPrtBackground(int ownerType = 0, int stateKind = 0);
  CPrtBackground(const CPrtBackground&) = delete;
  CPrtBackground& operator=(const CPrtBackground&) = delete;
  ~CPrtBackground() override;

  // Inner variable 100 (TexturePath: value type 7, mirrored property 4, access flags 3); from
  // then on the path is literal (its %name% references are not expanded).
  void RegisterVariables(IInnerVariableRegistry& registry, int ownerType) override;
  std::unique_ptr<CPropertyBase> Clone() const override;
  // In state 1 only: loads the picture named by the path's value for run modes other than 0 and
  // 4, and releases it for 0 and 4.
  void ApplyRunMode(int runMode) override;
  // Base keys, key 2 the path (UTF-16), keys 3 to 10 mode, width, width in percent, height,
  // height in percent, tile, alignment, opacity, keys 12 to 15 the horizontal offset and its
  // percent flag, the vertical offset and its percent flag.
  int Serialize(int flags, unfs::Settings& record, int save) override;
  int IsEqual(const CPropertyBase* other) const override;
  void AssignFrom(CPropertyBase& other) override;
  void MergeMixed(CPropertyBase* other, int first) override;
  int ApplyChanges(const CPropertyBase* oldRecord, const CPropertyBase* newRecord) override;
  int AffectsLayout() const override { return 1; }
  // In state 1: the path.
  void CollectLocalizable(CLocalizeList& list) override;
  // 100 -> the path.
  PropertyFieldLocator GetVariableFieldOffset(int variableId) override;

  // The picture cache: kind 4; the decoded picture as a 24-bpp bitmap, or 32 bpp with the
  // picture's alpha layer or with alpha 0 on its transparent colour.
  HBITMAP MakeBitmap(CxImage& image) override;
  int GetKind() override { return PropertyTypeBackground; }

  // Copies the path and every setting, but not the picture: the copy loads its own on its next
  // ApplyRunMode.
  void CopyFrom(const CPrtBackground& other);
  bool IsDifferent(const CPrtBackground& other) const;
  // Takes a reference to the other record's current picture (none when it has none).
  void SharePicture(const CPrtBackground& other);

  // Draws the current picture into the rectangle of the target (null: the whole target), when
  // the record is in state 1 and holds a picture.
  void Paint(HBITMAP target, const RECT* rect) const;

  CExpressionString& GetPath() { return path_; }
  const CExpressionString& GetPath() const { return path_; }

  int mode = BackgroundStretch;
  int width = 50;
  int widthInPercent = 1;
  int height = 50;
  int heightInPercent = 1;
  int tile = 1;
  int alignment = 0;
  int opacity = 100;
  int offsetX = 0;
  int offsetXInPercent = 0;
  int offsetY = 0;
  int offsetYInPercent = 0;

private:
  CExpressionString path_;
};

// Registers the background record with the property factory.
void RegisterBackgroundRecords();
