// Field lists: a field added to a record's list is saved, loaded, copied, compared and merged
// with no other line of the record changing, for the plain records and for the list records.

#include "model/field_record.h"
#include "model/prt_media.h"
#include "record_test_util.h"

#include <gtest/gtest.h>

namespace {

// A drawing-like record, with one field more when Added is set.
template <bool Added>
class SampleRecord : public CFieldRecord<SampleRecord<Added>, kDrawingRecordTraits> {
public:
  SampleRecord() : SampleRecord::CFieldRecord(77) {}

  template <class V> static void Fields(V& v) {
    v(1, &SampleRecord::colour, FieldColor{});
    v(2, &SampleRecord::scale, FieldDouble{});
    v(3, &SampleRecord::caption, FieldWideText{});
    if constexpr (Added) v(4, &SampleRecord::added, FieldInt{});
  }

  COLORREF colour = 0x102030;
  double scale = 1.5;
  std::u16string caption = u"caption";
  int added = 5;
};

// A playlist record, with one field more after the list when Added is set.
template <bool Added>
class SamplePlaylist : public CListFieldRecord<SamplePlaylist<Added>, CPrtPlaylistBase> {
public:
  SamplePlaylist() : SamplePlaylist::CListFieldRecord(PropertyTypeSoundGeneral) {
    this->AddFile(u"a.mp3");
  }

  template <class V> static void Fields(V& v) {
    v(2, &SamplePlaylist::loop, FieldInt{});
    v(3, &SamplePlaylist::volume, FieldInt{});
    if constexpr (Added) v(4, &SamplePlaylist::added, FieldInt{});
  }

  int added = 5;
};

TEST(FieldRecord, AnAddedFieldFlowsThroughEveryOperation) {
  record_test::ExpectAddedFieldFlows<SampleRecord<false>, SampleRecord<true>>(
      &SampleRecord<true>::added, 4, true, true);
}

TEST(FieldRecord, AnAddedFieldOfAListRecordFlowsThroughEveryOperation) {
  record_test::ExpectAddedFieldFlows<SamplePlaylist<false>, SamplePlaylist<true>>(
      &SamplePlaylist<true>::added, 4, false, false, {1});
}

} // namespace
