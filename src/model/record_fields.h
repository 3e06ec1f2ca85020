#pragma once
// Field lists of property records. A record class lists its own fields once, in stored order,
// as a static member template:
//
//   template <class V> static void Fields(V& v) {
//     v(1, &CPrtShadow::color, FieldColor{});
//     v(2, &CPrtShadow::angle, FieldInt{});
//   }
//
// Each entry names the key (kFieldNotStored for a field that is copied, compared and merged but
// never written), the member and its kind. The kind says how the value is written and read,
// when two values are the same, which value marks the field as differing in a mixed record, and
// how a value is copied. A value and its percent flag that are copied, merged and changed as one
// are listed with v.Pair(valueKey, &value, valueKind, flagKey, &flag).
//
// The walks below serve every operation of a record from its list: saving and loading, the full
// and the masked copy, comparison, merging into a mixed record, taking over changes and the
// collection of the localisable texts (the kinds that declare kLocalizable). A record that only
// stores its fields (the trigger and action records) uses the kinds that can only be written and
// read (FieldWord, FieldLink) as well.

#include "model/expression_storage.h"
#include "model/expression_string.h"
#include "model/localize.h"
#include "model/object_name_link.h"
#include "model/property_base.h"
#include "platform/base/types.h"
#include "storage/settings.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

inline constexpr int kFieldNotStored = -1;

// --- Field kinds ----------------------------------------------------------------------------

// Values compared with ==, copied by assignment and marked by a value of their own.
template <class T> struct FieldPlainValue {
  using Value = T;
  T unset;
  bool Same(const T& a, const T& b) const { return a == b; }
  bool IsUnset(const T& value) const { return value == unset; }
  void MarkUnset(T& value) const { value = unset; }
  void Assign(T& mine, const T& source) const { mine = source; }
};

// A 32-bit integer.
struct FieldInt : FieldPlainValue<int> {
  explicit FieldInt(int marker = PropertyUnsetMarker::kInt) : FieldPlainValue<int>{marker} {}
  void Write(unfs::Settings& record, int value) const { record.WriteInt32(value); }
  void Read(unfs::Settings& record, int& value) const { record.ReadInt32(value); }
};

// A colour (4 bytes).
struct FieldColor : FieldPlainValue<COLORREF> {
  explicit FieldColor(COLORREF marker = PropertyUnsetMarker::kColor)
      : FieldPlainValue<COLORREF>{marker} {}
  void Write(unfs::Settings& record, COLORREF value) const { record.WriteColor(value); }
  void Read(unfs::Settings& record, COLORREF& value) const { record.ReadColor(value); }
};

// An unsigned 32-bit word.
struct FieldDword : FieldPlainValue<DWORD> {
  explicit FieldDword(DWORD marker = static_cast<DWORD>(PropertyUnsetMarker::kInt))
      : FieldPlainValue<DWORD>{marker} {}
  void Write(unfs::Settings& record, DWORD value) const { record.WriteDword(value); }
  void Read(unfs::Settings& record, DWORD& value) const { record.ReadDword(value); }
};

// One byte.
struct FieldByte : FieldPlainValue<BYTE> {
  explicit FieldByte(BYTE marker = PropertyUnsetMarker::kByte) : FieldPlainValue<BYTE>{marker} {}
  void Write(unfs::Settings& record, BYTE value) const {
    record.WriteInt8(static_cast<std::int8_t>(value));
  }
  void Read(unfs::Settings& record, BYTE& value) const { record.ReadInt8(value); }
};

// A GUID (16 bytes).
struct FieldGuid {
  using Value = GUID;
  bool Same(const GUID& a, const GUID& b) const { return IsEqualGuid(a, b); }
  bool IsUnset(const GUID&) const { return false; }
  void MarkUnset(GUID& value) const { value = GUID{}; }
  void Assign(GUID& mine, const GUID& source) const { mine = source; }
  void Write(unfs::Settings& record, const GUID& value) const { record.WriteGuid(value); }
  void Read(unfs::Settings& record, GUID& value) const { record.ReadGuid(value); }
};

// A UTF-16 text; the marker is the text U+0001 unless another is given.
struct FieldWideText : FieldPlainValue<std::u16string> {
  explicit FieldWideText(std::u16string marker = PropertyUnsetMarker::Text())
      : FieldPlainValue<std::u16string>{std::move(marker)} {}
  void Write(unfs::Settings& record, const std::u16string& value) const {
    record.WriteWString(value);
  }
  void Read(unfs::Settings& record, std::u16string& value) const { record.ReadWString(value); }
};

// An 8-bit text.
struct FieldNarrowText : FieldPlainValue<std::string> {
  FieldNarrowText() : FieldPlainValue<std::string>{std::string(1, '\x01')} {}
  void Write(unfs::Settings& record, const std::string& value) const { record.WriteString(value); }
  void Read(unfs::Settings& record, std::string& value) const { record.ReadString(value); }
};

// A double (8 bytes). Two values are the same when they are equal or have the same bytes; the
// marker is the double whose bytes are all 0x0F.
struct FieldDouble {
  using Value = double;
  // The byte comparison is meant: the marker is a byte pattern (a NaN), equal to no value.
  bool Same(double a, double b) const {
    return a == b || std::memcmp(&a, &b, sizeof(double)) == 0; // NOLINT(bugprone-suspicious-memory-comparison)
  }
  bool IsUnset(double value) const { return IsUnsetDouble(value); }
  void MarkUnset(double& value) const { value = PropertyUnsetMarker::Double(); }
  void Assign(double& mine, double source) const { mine = source; }
  void Write(unfs::Settings& record, double value) const { record.WriteDouble(value); }
  void Read(unfs::Settings& record, double& value) const { record.ReadDouble(value); }
};

// One double of an array member of N doubles.
template <std::size_t N> struct FieldDoubleAt {
  using Value = double[N];
  std::size_t index;
  bool Same(const Value& a, const Value& b) const { return FieldDouble{}.Same(a[index], b[index]); }
  bool IsUnset(const Value& value) const { return IsUnsetDouble(value[index]); }
  void MarkUnset(Value& value) const { value[index] = PropertyUnsetMarker::Double(); }
  void Assign(Value& mine, const Value& source) const { mine[index] = source[index]; }
  void Write(unfs::Settings& record, const Value& value) const { record.WriteDouble(value[index]); }
  void Read(unfs::Settings& record, Value& value) const { record.ReadDouble(value[index]); }
};

// A line width: a merged record holds 0 where the widths differ, and a masked copy skips widths
// below the limit (and widths that are not numbers).
struct FieldLineWidth : FieldDouble {
  bool Same(double a, double b) const { return a == b; }
  bool IsUnset(double value) const { return !(value >= PropertyUnsetMarker::kLineWidthLimit); }
  void MarkUnset(double& value) const { value = 0.0; }
};

// An expression text, stored as its text; compared, copied and marked by its stored text.
struct FieldExpression {
  using Value = CExpressionString;
  static constexpr bool kLocalizable = true;
  bool Same(const CExpressionString& a, const CExpressionString& b) const {
    return a.GetStoredText() == b.GetStoredText();
  }
  bool IsUnset(const CExpressionString& value) const { return IsUnsetText(value.GetStoredText()); }
  void MarkUnset(CExpressionString& value) const { value.AssignText(PropertyUnsetMarker::Text()); }
  void Assign(CExpressionString& mine, const CExpressionString& source) const {
    mine.AssignText(source.GetStoredText());
  }
  void Write(unfs::Settings& record, const CExpressionString& value) const {
    WriteExpressionString(record, value);
  }
  void Read(unfs::Settings& record, CExpressionString& value) const {
    ReadExpressionString(record, value);
  }
};

// A stored expression (text with the ids of its names), written as its current text. A copy
// takes text and ids and keeps its own parent.
struct FieldStoredExpression {
  using Value = CExpressionStorage;
  static constexpr bool kLocalizable = true;
  bool Same(const CExpressionStorage& a, const CExpressionStorage& b) const {
    return a.GetStoredText() == b.GetStoredText();
  }
  bool IsUnset(const CExpressionStorage& value) const { return IsUnsetText(value.GetStoredText()); }
  void MarkUnset(CExpressionStorage& value) const {
    value.SetTextWithoutIds(PropertyUnsetMarker::Text());
  }
  void Assign(CExpressionStorage& mine, const CExpressionStorage& source) const {
    CMenuLink* parent = mine.GetParent();
    mine.CopyConstruct(source);
    mine.SetParent(parent);
  }
  void Write(unfs::Settings& record, const CExpressionStorage& value) const {
    WriteExpressionStorage(record, value);
  }
  void Read(unfs::Settings& record, CExpressionStorage& value) const {
    ReadExpressionStorage(record, value);
  }
};

// A plain localisable text; a copy takes its category too. The marker is the text U+0001, or
// with markerPrefix any text that begins with U+0001.
struct FieldLocalized {
  using Value = CLocalizeString;
  static constexpr bool kLocalizable = true;
  bool markerPrefix = false;
  bool Same(const CLocalizeString& a, const CLocalizeString& b) const { return !a.IsDifferent(b); }
  bool IsUnset(const CLocalizeString& value) const {
    if (markerPrefix) return !value.empty() && value.front() == PropertyUnsetMarker::kTextChar;
    return IsUnsetText(value);
  }
  void MarkUnset(CLocalizeString& value) const { value.assign(PropertyUnsetMarker::Text()); }
  void Assign(CLocalizeString& mine, const CLocalizeString& source) const {
    mine.CopyConstruct(source);
  }
  void Write(unfs::Settings& record, const CLocalizeString& value) const {
    WriteLocalizeString(record, value);
  }
  void Read(unfs::Settings& record, CLocalizeString& value) const {
    ReadLocalizeString(record, value);
  }
};

// --- Walks ----------------------------------------------------------------------------------

// A 16-bit word stored as its two bytes (written and read only).
struct FieldWord {
  using Value = std::uint16_t;
  void Write(unfs::Settings& record, const std::uint16_t& value) const {
    record.WriteRaw(&value, sizeof value);
  }
  void Read(unfs::Settings& record, std::uint16_t& value) const {
    if (record.HasKey()) record.ReadRaw(&value, sizeof value);
  }
};

// A link to an object, stored as a nested record of name and id (written and read only).
// Writing resolves the link's name first; that brings the link's cached name and object up to
// date and leaves the record's stored data as it is.
struct FieldLink {
  using Value = CObjectNameLink;
  void Write(unfs::Settings& record, const CObjectNameLink& value) const {
    WriteObjectNameLink(record, const_cast<CObjectNameLink&>(value));
  }
  void Read(unfs::Settings& record, CObjectNameLink& value) const {
    ReadObjectNameLink(record, value);
  }
};

namespace record_fields {

template <class Member, class Kind> constexpr void CheckKind() {
  static_assert(std::is_same_v<Member, typename Kind::Value>, "the kind does not fit the member");
}

inline unfs::Settings& At(unfs::Settings& record, int key) {
  return record.SelectKey(static_cast<std::uint32_t>(key));
}

// Writes (Saving) or reads every stored field at its key.
template <class R, bool Saving> class Storer {
public:
  using Self = std::conditional_t<Saving, const R, R>;
  Storer(Self& self, unfs::Settings& record) : self_(self), record_(record) {}
  template <class C, class M, class K> void operator()(int key, M C::*member, const K& kind) {
    CheckKind<M, K>();
    if (key == kFieldNotStored) return;
    if constexpr (Saving) {
      kind.Write(At(record_, key), self_.*member);
    } else {
      kind.Read(At(record_, key), self_.*member);
    }
  }
  template <class C, class K>
  void Pair(int key, int C::*value, const K& kind, int flagKey, int C::*flag) {
    (*this)(key, value, kind);
    (*this)(flagKey, flag, FieldInt{});
  }

private:
  Self& self_;
  unfs::Settings& record_;
};

// A copy of every field; masked, the fields whose source holds the marker are skipped.
template <class R> class Copier {
public:
  Copier(R& self, const R& source, bool masked) : self_(self), source_(source), masked_(masked) {}
  template <class C, class M, class K> void operator()(int, M C::*member, const K& kind) {
    CheckKind<M, K>();
    if (!masked_ || !kind.IsUnset(source_.*member)) kind.Assign(self_.*member, source_.*member);
  }
  template <class C, class K> void Pair(int, int C::*value, const K& kind, int, int C::*flag) {
    if (masked_ && kind.IsUnset(source_.*value)) return;
    self_.*value = source_.*value;
    self_.*flag = source_.*flag;
  }

private:
  R& self_;
  const R& source_;
  bool masked_;
};

template <class R> class Differ {
public:
  Differ(const R& a, const R& b) : a_(a), b_(b) {}
  template <class C, class M, class K> void operator()(int, M C::*member, const K& kind) {
    CheckKind<M, K>();
    if (!kind.Same(a_.*member, b_.*member)) differs = true;
  }
  template <class C, class K> void Pair(int, int C::*value, const K&, int, int C::*flag) {
    if (a_.*value != b_.*value || a_.*flag != b_.*flag) differs = true;
  }
  bool differs = false;

private:
  const R& a_;
  const R& b_;
};

// Every field that differs from the other record's becomes its marker.
template <class R> class Merger {
public:
  Merger(R& self, const R& other) : self_(self), other_(other) {}
  template <class C, class M, class K> void operator()(int, M C::*member, const K& kind) {
    CheckKind<M, K>();
    if (!kind.Same(self_.*member, other_.*member)) kind.MarkUnset(self_.*member);
  }
  template <class C, class K> void Pair(int, int C::*value, const K& kind, int, int C::*flag) {
    if (self_.*value == other_.*value && self_.*flag == other_.*flag) return;
    kind.MarkUnset(self_.*value);
    self_.*flag = PropertyUnsetMarker::kInt;
  }

private:
  R& self_;
  const R& other_;
};

// A field that still holds the old record's value takes the new record's where that differs.
template <class R> class Applier {
public:
  Applier(R& self, const R& before, const R& after) : self_(self), before_(before), after_(after) {}
  template <class C, class M, class K> void operator()(int, M C::*member, const K& kind) {
    CheckKind<M, K>();
    if (kind.Same(self_.*member, before_.*member) && !kind.Same(after_.*member, before_.*member)) {
      kind.Assign(self_.*member, after_.*member);
      changed = 1;
    }
  }
  template <class C, class K> void Pair(int, int C::*value, const K&, int, int C::*flag) {
    const bool kept = self_.*value == before_.*value && self_.*flag == before_.*flag;
    const bool moved = after_.*value != before_.*value || after_.*flag != before_.*flag;
    if (!kept || !moved) return;
    self_.*value = after_.*value;
    self_.*flag = after_.*flag;
    changed = 1;
  }
  int changed = 0;

private:
  R& self_;
  const R& before_;
  const R& after_;
};

// Whether a kind holds a localisable text.
template <class K> constexpr bool IsLocalizable() {
  if constexpr (requires { K::kLocalizable; }) {
    return K::kLocalizable;
  } else {
    return false;
  }
}

// Appends the localisable fields in list order.
template <class R> class Collector {
public:
  Collector(R& self, CLocalizeList& list) : self_(self), list_(list) {}
  template <class C, class M, class K> void operator()(int, M C::*member, const K&) {
    CheckKind<M, K>();
    if constexpr (IsLocalizable<K>()) list_.PushBack(static_cast<CILocalize*>(&(self_.*member)));
  }
  template <class C, class K> void Pair(int key, int C::*value, const K& kind, int, int C::*) {
    (*this)(key, value, kind);
  }

private:
  R& self_;
  CLocalizeList& list_;
};

template <class R> void Save(const R& self, unfs::Settings& record) {
  Storer<R, true> saver(self, record);
  R::Fields(saver);
}

template <class R> void Load(R& self, unfs::Settings& record) {
  Storer<R, false> loader(self, record);
  R::Fields(loader);
}

template <class R> void Copy(R& self, const R& source, bool masked) {
  Copier<R> copier(self, source, masked);
  R::Fields(copier);
}

template <class R> bool AnyDiffers(const R& a, const R& b) {
  Differ<R> differ(a, b);
  R::Fields(differ);
  return differ.differs;
}

template <class R> void Merge(R& self, const R& other) {
  Merger<R> merger(self, other);
  R::Fields(merger);
}

template <class R> int Apply(R& self, const R& before, const R& after) {
  Applier<R> applier(self, before, after);
  R::Fields(applier);
  return applier.changed;
}

template <class R> void Collect(R& self, CLocalizeList& list) {
  Collector<R> collector(self, list);
  R::Fields(collector);
}

} // namespace record_fields
