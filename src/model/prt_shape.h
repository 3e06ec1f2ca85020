#pragma once
// The shape mask of an object or page: a picture file whose brightness cuts the drawing to a
// shape. The record is a client of the picture cache, whose entry holds the picture's 8-bpp
// luma mask.

#include "graphics/image_manager.h"
#include "model/expression_string.h"
#include "model/field_record.h"
#include "model/property_base.h"
#include "model/property_type_id.h"
#include "platform/gdi/bitmap.h"

#include <memory>

class CPrtShape : public CFieldRecord<CPrtShape, kFieldsMasked | kFieldsMerge | kFieldsApply>,
                  public CImageManager {
public:
  // State 0 for every owner.
  CPrtShape(int ownerType = 0, int stateKind = 0);
  CPrtShape(const CPrtShape&) = delete;
  CPrtShape& operator=(const CPrtShape&) = delete;
  ~CPrtShape() override;

  // A copy takes the path, never the mask. IsEqual stays 0: a non-normal state always stores
  // its shape record.
  template <class V> static void Fields(V& v) { v(1, &CPrtShape::path_, FieldExpression{}); }
  // In state 1 only: loads the mask of the path's value for run modes other than 0 and 4, and
  // releases it for 0 and 4.
  void ApplyRunMode(int runMode) override;
  // In state 1: the path.
  void CollectLocalizable(CLocalizeList& list) override;

  // The picture cache: kind 16; the decoded picture as an 8-bpp mask of its luma.
  HBITMAP MakeBitmap(CxImage& image) override;
  int GetKind() override { return PropertyTypeShape; }

  // Takes a reference to the other record's current mask (none when it has none).
  void SharePicture(const CPrtShape& other);

  // Cuts a 32-bpp bitmap to the shape, when the record is in state 1 and holds a mask: the mask
  // is stretched to the bitmap's size and every alpha becomes alpha * mask / 255. Answers 1 when
  // the bitmap was cut, 0 when nothing changed.
  int CutToShape(HBITMAP bitmap) const;

  CExpressionString& GetPath() { return path_; }
  const CExpressionString& GetPath() const { return path_; }

private:
  CExpressionString path_;
};

// Registers the shape record with the property factory.
void RegisterShapeRecords();
