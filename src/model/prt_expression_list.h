#pragma once
// What the records that hold a list of expression texts share: the combo and list box
// items and the media and sound playlists. Each entry of the list is a fixed number of texts;
// the derived record owns the entries and shows them through the hooks below.
//
// The list is stored nested under key 1: key 1 the entry count, text j of entry i under key
// i * (texts per entry) + j + 2.

#include "model/expression_string.h"
#include "model/field_record.h"
#include "model/property_base.h"
#include "model/property_type_id.h"
#include "model/record_fields.h"

#include <memory>

class CPrtExpressionListBase : public CPropertyBase {
public:
  [[nodiscard]] std::unique_ptr<CPropertyBase> Clone() const override;
  // The base keys, then the list nested under key 1.
  int Save(int flags, unfs::Settings& record) const override;
  int Load(int flags, unfs::Settings& record) override;
  // A record of the same type id through CopyFrom, any other through the base.
  void AssignFrom(const CPropertyBase& other) override;
  // Nothing for a record of another type. First: a whole copy; otherwise the state and each
  // differing field become -1, and the list is emptied and marked not valid.
  void MergeMixed(const CPropertyBase* other, int first) override;
  // Every text of the list that is not empty, in stored order, whatever the state.
  void CollectLocalizable(CLocalizeList& list) override;

  // Unmasked: a copy through a record, list valid. Masked: the list only from a source whose
  // list is valid, each field unless it holds its unset marker.
  void CopyFrom(const CPrtExpressionListBase& other);

protected:
  CPrtExpressionListBase(PropertyTypeId typeId, int textsPerEntry);

  bool IsListValid() const { return listValid_; }

  // The entries of the derived record.
  virtual int GetEntryCount() const = 0;
  virtual CExpressionString& GetEntryText(int entry, int text) = 0;
  virtual const CExpressionString& GetEntryText(int entry, int text) const = 0;
  // Appends an entry of empty texts.
  virtual void AppendEntry() = 0;
  virtual void ClearEntries() = 0;
  // The fields of the derived record, copied and merged with the list.
  virtual void CopyListFields(const CPrtExpressionListBase& other) = 0;
  virtual void MergeListFields(const CPrtExpressionListBase& other) = 0;
  [[nodiscard]] virtual std::unique_ptr<CPrtExpressionListBase> MakeEmpty() const = 0;

private:
  int textsPerEntry_;
  bool listValid_ = true;
};

// How many entries a count read from a nested list record may make: no more than the entries
// the record holds (a count beyond them cannot describe stored entries).
int CapStoredCount(int count, const unfs::Settings& nested);

// The base of a list record class that lists its fields beside the list (record_fields.h): the
// fields are saved and loaded after the list and copied and merged with it.
template <class Derived, class Base> class CListFieldRecord : public CStoredFields<Derived, Base> {
public:
  using CStoredFields<Derived, Base>::CStoredFields;

protected:
  void CopyListFields(const CPrtExpressionListBase& other) override {
    record_fields::Copy(this->Self(), static_cast<const Derived&>(other), this->GetMaskFlag() != 0);
  }
  void MergeListFields(const CPrtExpressionListBase& other) override {
    record_fields::Merge(this->Self(), static_cast<const Derived&>(other));
  }
  [[nodiscard]] std::unique_ptr<CPrtExpressionListBase> MakeEmpty() const override {
    return std::make_unique<Derived>();
  }
};
