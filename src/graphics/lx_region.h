#pragma once
// CLxRegion: owner of one region handle (which may be null); the region is deleted with its
// owner. An owner moves but is never copied.

#include "platform/gdi/gdi_object.h"
#include "platform/gdi/region.h"

class CLxRegion {
public:
  CLxRegion() = default;
  explicit CLxRegion(HRGN region) : region_(region) {}
  ~CLxRegion() { Reset(nullptr); }
  CLxRegion(const CLxRegion&) = delete;
  CLxRegion& operator=(const CLxRegion&) = delete;
  CLxRegion(CLxRegion&& other) noexcept : region_(other.Release()) {}
  CLxRegion& operator=(CLxRegion&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }

  HRGN Get() const { return region_; }
  bool IsNull() const { return region_ == nullptr; }
  // Answers the handle and forgets it without deleting it.
  [[nodiscard]] HRGN Release() {
    HRGN region = region_;
    region_ = nullptr;
    return region;
  }
  // Deletes the owned region (unless it is the new one) and owns the new one.
  void Reset(HRGN region) {
    if (region_ && region_ != region) platform::DeleteObject(region_);
    region_ = region;
  }

private:
  HRGN region_ = nullptr;
};
