#pragma once
// The background picture of an object or page: a picture file stretched, fitted, drawn at a
// given or its own size (aligned and offset, or tiled), at an opacity. The record is a client
// of the picture cache: it holds one reference to its current picture.

#include "graphics/image_manager.h"
#include "model/expression_string.h"
#include "model/field_record.h"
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

class CPrtBackground : public CFieldRecord<CPrtBackground, kDrawingRecordTraits>,
                       public CImageManager {
public:
  // State 0, but 1 for the picture object (15).
  CPrtBackground(int ownerType = 0, int stateKind = 0);
  CPrtBackground(const CPrtBackground&) = delete;
  CPrtBackground& operator=(const CPrtBackground&) = delete;
  ~CPrtBackground() override;

  // Inner variable 100 (TexturePath: value type 7, mirrored property 4, access flags 3); from
  // then on the path is literal (its %name% references are not expanded).
  void RegisterVariables(IInnerVariableRegistry& registry, int ownerType) override;
  // Each size and offset moves with its percent flag. A copy takes the path and every setting,
  // but not the picture: the copy loads its own on its next ApplyRunMode.
  template <class V> static void Fields(V& v) {
    using R = CPrtBackground;
    v(2, &R::path_, FieldExpression{});
    v(3, &R::mode, FieldInt{});
    v.Pair(4, &R::width, FieldInt{}, 5, &R::widthInPercent);
    v.Pair(6, &R::height, FieldInt{}, 7, &R::heightInPercent);
    v(8, &R::tile, FieldInt{});
    v(9, &R::alignment, FieldInt{});
    v(10, &R::opacity, FieldInt{});
    v.Pair(12, &R::offsetX, FieldInt{PropertyUnsetMarker::kOffset}, 13, &R::offsetXInPercent);
    v.Pair(14, &R::offsetY, FieldInt{PropertyUnsetMarker::kOffset}, 15, &R::offsetYInPercent);
  }
  // In state 1 only: loads the picture named by the path's value for run modes other than 0 and
  // 4, and releases it for 0 and 4.
  void ApplyRunMode(int runMode) override;
  int AffectsLayout() const override { return 1; }
  // In state 1: the path.
  void CollectLocalizable(CLocalizeList& list) override;
  // 100 -> the path.
  PropertyFieldLocator GetVariableFieldOffset(int variableId) override;

  // The picture cache: kind 4; the decoded picture as a 24-bpp bitmap, or 32 bpp with the
  // picture's alpha layer or with alpha 0 on its transparent colour.
  HBITMAP MakeBitmap(CxImage& image) override;
  int GetKind() override { return PropertyTypeBackground; }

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
