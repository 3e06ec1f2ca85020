#pragma once
// The cached body of a drawn kind: one 32-bpp picture of the object with everything that does
// not change from one draw to the next (fill, picture, colour effects, shape cut, border, line
// ends, drop shadow), which every draw only puts on the page again.
//
// What it keeps beside the picture: a private copy of each live record the picture was drawn
// with (the kind names those record types once, in its constructor), the width and height of
// the drawn area, whether the picture's colours are premultiplied by its alpha, and the kind's
// own figure as a list of numbers (a polyline's points and closed flag).
//
// When it is rebuilt: only when there is no picture, or one of the live records differs from
// its copy (the record's difference test; a record that appears or goes away differs too), or
// the size, the alpha form or the figure changed. A move alone keeps the picture: the place
// where it was last put is not part of the key. A state switch that changes a record rebuilds
// on the next draw, and switching back rebuilds again, since only one picture is kept.

#include "graphics/lx_dib.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/gdi_object.h"
#include "platform/base/types.h"

#include <memory>
#include <vector>

class CMenuObject;
class CPropertyBase;

class CBodyCache {
public:
  // What the picture is drawn from besides the records.
  struct Shape {
    SIZE size{};                  // width and height of the drawn area
    bool premultiplied = false;   // colours multiplied by the alpha (for blending)
    std::vector<double> figure;   // the kind's own geometry, compared number by number

    bool operator==(const Shape& other) const {
      return size.cx == other.size.cx && size.cy == other.size.cy &&
             premultiplied == other.premultiplied && figure == other.figure;
    }
  };

  CBodyCache();
  ~CBodyCache();
  CBodyCache(const CBodyCache&) = delete;
  CBodyCache& operator=(const CBodyCache&) = delete;

  // Adds the record of that type to the key; Record is the class the type holds.
  template <class Record> void AddRecordKey(int typeId) {
    keys_.push_back(std::make_unique<RecordKey<Record>>(typeId));
  }

  // Whether a picture exists that was built from the object's live records (as its
  // GetStateProperty answers them for the live set; null counts as absent) and from the shape.
  bool IsCurrent(CMenuObject& object, const Shape& shape) const;
  // Starts a rebuild: copies the live records and the shape, releases the picture and counts the
  // rebuild. The caller builds the new picture and hands it over with SetBody.
  void Rebuild(CMenuObject& object, const Shape& shape);
  // Takes the picture over (null: there is none).
  void SetBody(HBITMAP body) { body_.Attach(body); }
  void ReleaseBody() { body_.Release(); }
  HBITMAP GetBody() const { return body_.GetHandle(); }
  bool HasBody() const { return !body_.IsNull(); }

  // The alpha of the picture at a page point, the picture's top-left lying at the origin; 0
  // outside the picture or without one.
  int AlphaAt(POINT point) const;
  // Puts the picture on the page with its top-left at the origin: with direct, blended onto the
  // bitmap the context holds with per-pixel alpha (the picture is premultiplied); otherwise its
  // pixels are copied into the target bitmap.
  void Place(HDC dc, HBITMAP target, int direct) const;

  // Where the picture was last put on the page.
  POINT origin{};

  // How often the picture was rebuilt since the object was made.
  int GetRebuildCount() const { return rebuilds_; }

private:
  class Key {
  public:
    explicit Key(int typeId) : typeId_(typeId) {}
    virtual ~Key() = default;
    virtual bool Differs(const CPropertyBase* live) const = 0;
    virtual void Take(const CPropertyBase* live) = 0;
    int TypeId() const { return typeId_; }

  private:
    int typeId_;
  };

  template <class Record> class RecordKey final : public Key {
  public:
    explicit RecordKey(int typeId) : Key(typeId) {}
    bool Differs(const CPropertyBase* live) const override {
      const auto* record = dynamic_cast<const Record*>(live);
      if (!record) return present_;
      return !present_ || copy_.IsDifferent(*record);
    }
    void Take(const CPropertyBase* live) override {
      const auto* record = dynamic_cast<const Record*>(live);
      present_ = record != nullptr;
      if (record) copy_.CopyFrom(*record);
    }

  private:
    Record copy_{0, 0}; // owner type 0, state kind 0: never part of a state
    bool present_ = false;
  };

  std::vector<std::unique_ptr<Key>> keys_;
  Shape shape_;
  CLxDib body_;
  int rebuilds_ = 0;
};
