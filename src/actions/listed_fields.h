#pragma once
// Field lists of the event layer's records (triggers and actions). A record class lists its own
// fields once, in stored order, as a static member template:
//
//   template <class V> static void Fields(V& v) {
//     v(1, &CPrtActOpenUrl::address_, listed::Expression{});
//   }
//
// Each entry names the key (listed::kNotStored for a field that is never written), the member
// and its kind. The kind says how the value is written and read and whether it is a
// localisable text. The walks below derive saving, loading and the collection of localisable
// texts from the list; CListedFieldsRecord (listed_fields_record.h) applies them.

#include "model/expression_storage.h"
#include "model/expression_string.h"
#include "model/localize.h"
#include "model/object_name_link.h"
#include "platform/base/types.h"
#include "storage/settings.h"

#include <cstdint>
#include <type_traits>

namespace listed {

inline constexpr int kNotStored = -1;

// A 32-bit integer.
struct Int {
  using Value = int;
  static constexpr bool kLocalizable = false;
  void Write(unfs::Settings& record, const int& value) const { record.WriteInt32(value); }
  void Read(unfs::Settings& record, int& value) const { record.ReadInt32(value); }
};

// A 16-bit word stored as its two bytes.
struct Word {
  using Value = std::uint16_t;
  static constexpr bool kLocalizable = false;
  void Write(unfs::Settings& record, const std::uint16_t& value) const {
    record.WriteRaw(&value, sizeof value);
  }
  void Read(unfs::Settings& record, std::uint16_t& value) const {
    if (record.HasKey()) record.ReadRaw(&value, sizeof value);
  }
};

// A 16-byte id.
struct Guid {
  using Value = GUID;
  static constexpr bool kLocalizable = false;
  void Write(unfs::Settings& record, const GUID& value) const { record.WriteGuid(value); }
  void Read(unfs::Settings& record, GUID& value) const { record.ReadGuid(value); }
};

// A text with variable references, stored as typed; localisable.
struct Expression {
  using Value = CExpressionString;
  static constexpr bool kLocalizable = true;
  void Write(unfs::Settings& record, const CExpressionString& value) const {
    WriteExpressionString(record, value);
  }
  void Read(unfs::Settings& record, CExpressionString& value) const {
    ReadExpressionString(record, value);
  }
};

// A value expression, stored as its current text (setting it on load takes the ids of the
// names again); localisable.
struct StoredExpression {
  using Value = CExpressionStorage;
  static constexpr bool kLocalizable = true;
  void Write(unfs::Settings& record, const CExpressionStorage& value) const {
    WriteExpressionStorage(record, value);
  }
  void Read(unfs::Settings& record, CExpressionStorage& value) const {
    ReadExpressionStorage(record, value);
  }
};

// A link to an object, stored as a nested record of name and id.
struct Link {
  using Value = CObjectNameLink;
  static constexpr bool kLocalizable = false;
  // Writing resolves the link's name first; that brings the link's cached name and object up
  // to date and leaves the record's stored data as it is.
  void Write(unfs::Settings& record, const CObjectNameLink& value) const {
    WriteObjectNameLink(record, const_cast<CObjectNameLink&>(value));
  }
  void Read(unfs::Settings& record, CObjectNameLink& value) const {
    ReadObjectNameLink(record, value);
  }
};

// A plain localisable text that is never stored (folder-browser titles).
struct Localized {
  using Value = CLocalizeString;
  static constexpr bool kLocalizable = true;
  void Write(unfs::Settings&, const CLocalizeString&) const {}
  void Read(unfs::Settings&, CLocalizeString&) const {}
};

// --- Walks ----------------------------------------------------------------------------------

template <class Member, class Kind> constexpr void CheckKind() {
  static_assert(std::is_same_v<Member, typename Kind::Value>, "the kind does not fit the member");
}

template <class R> class Saver {
public:
  Saver(const R& self, unfs::Settings& record) : self_(self), record_(record) {}
  template <class C, class M, class K> void operator()(int key, M C::*member, const K& kind) {
    CheckKind<M, K>();
    if (key != kNotStored)
      kind.Write(record_.SelectKey(static_cast<std::uint32_t>(key)), self_.*member);
  }

private:
  const R& self_;
  unfs::Settings& record_;
};

template <class R> class Loader {
public:
  Loader(R& self, unfs::Settings& record) : self_(self), record_(record) {}
  template <class C, class M, class K> void operator()(int key, M C::*member, const K& kind) {
    CheckKind<M, K>();
    if (key != kNotStored)
      kind.Read(record_.SelectKey(static_cast<std::uint32_t>(key)), self_.*member);
  }

private:
  R& self_;
  unfs::Settings& record_;
};

// Appends the localisable fields in list order.
template <class R> class Collector {
public:
  Collector(R& self, CLocalizeList& list) : self_(self), list_(list) {}
  template <class C, class M, class K> void operator()(int, M C::*member, const K&) {
    CheckKind<M, K>();
    if constexpr (K::kLocalizable) list_.PushBack(static_cast<CILocalize*>(&(self_.*member)));
  }

private:
  R& self_;
  CLocalizeList& list_;
};

template <class R> void Save(const R& self, unfs::Settings& record) {
  Saver<R> saver(self, record);
  R::Fields(saver);
}

template <class R> void Load(R& self, unfs::Settings& record) {
  Loader<R> loader(self, record);
  R::Fields(loader);
}

template <class R> void Collect(R& self, CLocalizeList& list) {
  Collector<R> collector(self, list);
  R::Fields(collector);
}

} // namespace listed
