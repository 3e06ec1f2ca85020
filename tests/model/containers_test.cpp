/*
 * Pins down who deletes what in the pointer containers, and what the value containers do at their
 * bounds. Counted objects add one to a counter when destroyed, and the tests read it after each
 * step, so a missing or doubled deletion changes the number. Inner scopes end a container's life
 * before the last count is read. A container built with false is a view and leaves its items
 * alone.
 */
#include "storage/map_ex.h"
#include "storage/vector_ptr.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace {

// Counts its own destructions, so that a test sees exactly what a container deleted.
struct Counted {
  explicit Counted(int* deaths) : deaths_(deaths) {}
  ~Counted() { ++*deaths_; }
  // Belongs to the test and must outlive the object, whose destructor writes through it.
  int* deaths_;
};

TEST(VectorPtrTest, OwningVectorDeletesOnClearRemoveAndDestruction) {
  int deaths = 0;
  {
    CVectorPtr<Counted> owning;
    EXPECT_TRUE(owning.OwnsItems());
    for (int i = 0; i < 4; ++i) owning.PushBack(new Counted(&deaths));
    EXPECT_TRUE(owning.RemoveAt(1));
    EXPECT_EQ(deaths, 1);
    std::unique_ptr<Counted> kept(owning.Release(0)); // taken out, not deleted
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(owning.GetCount(), 2);
    // GetAt leaves the items in the vector, so for a moment they have two owners; the Clear(false)
    // that follows must come before the vector is destroyed.
    std::unique_ptr<Counted> third(owning.GetAt(0)), fourth(owning.GetAt(1));
    owning.Clear(false); // emptied without deletion: the two are now ours
    EXPECT_EQ(deaths, 1);
  }
  EXPECT_EQ(deaths, 4); // the released one and the two cleared ones, through their owners

  deaths = 0;
  {
    CVectorPtr<Counted> owning;
    owning.Add(new Counted(&deaths));
    owning.Add(new Counted(&deaths));
  }
  EXPECT_EQ(deaths, 2) << "an owning vector deletes what it still holds when it goes";
}

TEST(VectorPtrTest, ViewsAndCopiesNeverDelete) {
  int deaths = 0;
  // These live on the stack, so any deletion by a container would be an error. Their own
  // destructors run after the last check of deaths.
  Counted a(&deaths), b(&deaths);
  {
    CVectorPtr<Counted> view(false);
    view.PushBack(&a);
    view.PushBack(&b);
    view.Clear(true); // a view cannot delete even when asked
    view.PushBack(&a);
    EXPECT_FALSE(view.RemoveAt(3));
    EXPECT_TRUE(view.RemoveAt(0));
  }
  EXPECT_EQ(deaths, 0);

  CVectorPtr<Counted> owning;
  owning.PushBack(new Counted(&deaths));
  {
    const CVectorPtr<Counted> view = owning.View();
    EXPECT_FALSE(view.OwnsItems());
    EXPECT_EQ(view.GetAt(0), owning.GetAt(0));
  }
  EXPECT_EQ(deaths, 0) << "the view of an owning vector deletes nothing";
  // A copy would leave two owners for the same items; only View and moving are offered.
  static_assert(!std::is_copy_constructible_v<CVectorPtr<Counted>>);
  CVectorPtr<Counted> moved(std::move(owning));
  EXPECT_TRUE(moved.OwnsItems());
  // Moving empties the source, so the item has one owner left.
  EXPECT_EQ(owning.GetCount(), 0);
  moved.Clear(true);
  EXPECT_EQ(deaths, 1);
}

TEST(VectorPtrTest, AccessAndInsertionBounds) {
  int x = 0, y = 0, z = 0;
  CVectorPtr<int> view(false);
  EXPECT_EQ(view.GetAt(0), nullptr);
  // Valid positions run from 0 to the count inclusive; a refused insertion gives -1 and stores
  // nothing.
  EXPECT_EQ(view.InsertAt(1, &x), -1);
  EXPECT_EQ(view.InsertAt(0, &x), 0);
  EXPECT_EQ(view.InsertAt(1, &z), 1); // at the end
  EXPECT_EQ(view.InsertAt(1, &y), 1); // before z
  EXPECT_EQ(view.InsertAt(-1, &y), -1);
  EXPECT_EQ(view.GetAt(-1), nullptr);
  EXPECT_EQ(view.GetAt(3), nullptr);
  EXPECT_EQ(view[0], &x);
  EXPECT_EQ(view[1], &y);
  EXPECT_EQ(view[2], &z);
  EXPECT_EQ(view.Find(&z), 2);
  // Add returns the new count, 4, and not the index, which would be 3.
  EXPECT_EQ(view.Add(&x), 4);
}

TEST(VectorExTest, ValuesWithBoundedAccess) {
  CVectorEx<int> values;
  // Reading or popping an empty vector gives a default value.
  EXPECT_EQ(values.GetAt(0), 0);
  EXPECT_EQ(values.PopBack(), 0);
  values.Add(5);
  values.Add(7);
  int out = -1;
  EXPECT_FALSE(values.GetAt(2, out));
  // A failed read leaves the output variable as it was.
  EXPECT_EQ(out, -1);
  EXPECT_TRUE(values.GetAt(1, out));
  EXPECT_EQ(out, 7);
  EXPECT_TRUE(values.Contains(5));
  EXPECT_EQ(values.GetLast(), 7);
  EXPECT_EQ(values.PopBack(), 7);
  EXPECT_EQ(values.GetCount(), 1);
}

TEST(MapExTest, SetGetContainsRemove) {
  CMapEx<int, int> map;
  map.Set(3, 30);
  map.Set(1, 10);
  map.Set(3, 33);
  int out = 0;
  EXPECT_TRUE(map.Get(3, out));
  EXPECT_EQ(out, 33);
  EXPECT_FALSE(map.Get(2, out));
  // The caller's fallback comes back for a missing key.
  EXPECT_EQ(map.GetOr(2, -1), -1);
  EXPECT_TRUE(map.Contains(1));
  EXPECT_TRUE(map.Remove(1));
  EXPECT_FALSE(map.Remove(1));
  EXPECT_EQ(map.GetCount(), 1);
}

TEST(MapPtrExTest, OwningMapDeletesReplacedRemovedAndRemaining) {
  int deaths = 0;
  {
    CMapPtrEx<int, Counted> map;
    map.Set(2, new Counted(&deaths));
    map.Set(1, new Counted(&deaths));
    map.Set(2, new Counted(&deaths)); // replaces and deletes the first
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(map.Remove(1));
    EXPECT_EQ(deaths, 2);
    EXPECT_FALSE(map.Remove(1));
    map.Set(5, std::make_unique<Counted>(&deaths));
    int order[2], n = 0;
    for (const auto& entry : map) order[n++] = entry.first;
    EXPECT_EQ(order[0], 2); // ascending keys
    EXPECT_EQ(order[1], 5);
  }
  // One replaced, one removed, and two deleted with the map.
  EXPECT_EQ(deaths, 4);

  deaths = 0;
  Counted kept(&deaths);
  {
    CMapPtrEx<int, Counted> view(false);
    view.Set(1, &kept);
    view.Remove(1);
    view.Set(1, &kept);
  }
  EXPECT_EQ(deaths, 0);
}

} // namespace
