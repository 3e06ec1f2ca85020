#pragma once
// A stored expression: the text of an event's condition, of a change-variable action's value or
// of a variable's initial value, together with the ids of the variables it names (one id per
// variable name, in text order: the id that the name found when the text was set, or the null
// id). When the text is read the names whose ids still find their variables are rewritten to
// the variables' current path texts, so the expression follows renamed variables. Only the
// names are rewritten; the text of quoted constants is copied as it stands.

#include "model/localize.h"
#include "model/menu_link.h"
#include "model/object_lookup.h"
#include "platform/base/types.h"
#include "storage/settings.h"
#include "storage/vector_ptr.h"

#include <string>
#include <string_view>

// One entry of an id remapping table: an old id and the id that replaces it.
struct ObjectIdPair {
  GUID oldId{};
  GUID newId{};
};
using ObjectIdTable = CVectorEx<ObjectIdPair>;

class CExpressionStorage : public CMenuLink, public CILocalize {
public:
  // Empty text, no ids.
  CExpressionStorage(CMenuLink* parent, int category);
  CExpressionStorage(const CExpressionStorage& other) = default;
  CExpressionStorage& operator=(const CExpressionStorage& other) = default;
  ~CExpressionStorage() override;

  // Parent link, category, text and ids copied.
  void CopyConstruct(const CExpressionStorage& other) { *this = other; }

  // Stores the text and collects the ids of its variable names, looked up from the owning
  // object (the names need not form a valid expression).
  void SetText(std::u16string_view text);
  // Zero-terminated text; null gives the empty text.
  void SetTextSz(const char16_t* text);
  // Stores the text with an empty id list, looking nothing up (the mixed marker of merged
  // records).
  void SetTextWithoutIds(std::u16string_view text);

  // The text; unless noRefresh, a text with some non-null id is first brought up to date
  // (RefreshText).
  virtual std::u16string GetCurrentText(bool noRefresh);
  // The text as it is held, without a refresh.
  const std::u16string& GetStoredText() const { return text_; }
  const CVectorEx<GUID>& GetObjectIds() const { return ids_; }
  // Whether some id is not the null id.
  bool HasObjectIds() const;

  // Rewrites every name whose id finds an object of the project to that object's path text as
  // seen from the owning object; a name whose id finds nothing is looked up again and, when it
  // names a variable, takes that variable's id. Nothing happens outside a project, for an empty
  // text or without ids.
  void RefreshText();
  // The text as it is saved and localised: brought up to date like RefreshText, but without
  // storing the result or learning ids.
  std::u16string GetSavedText() const;
  // Collects the ids again from the names, replaces every id that the table maps, then
  // refreshes the text.
  void RemapObjectIds(const ObjectIdTable& table);

  // The text evaluated once as a text variable of the owning object; empty without an owner.
  std::u16string GetEvaluatedText();
  std::string GetEvaluatedTextA();

  // CILocalize: the saved text; SetText as above.
  std::u16string GetText() const override;
  void SetText(const std::u16string& text) override { SetText(std::u16string_view(text)); }
  void SetText(const char16_t* text) { SetTextSz(text); }

  // Writes (save) the saved text as a wide string at the record's current key, or reads it
  // back and sets it (an absent key keeps the expression). The ids are never stored.
  static void SerializeText(unfs::Settings& record, CExpressionStorage& storage, bool save);

private:
  // The text with the names whose ids find objects rewritten; with learnedIds, a name whose id
  // finds nothing takes the id of the variable it names now.
  std::u16string RefreshedText(CVectorEx<GUID>* learnedIds) const;

  std::u16string text_;
  CVectorEx<GUID> ids_;
};

unfs::Settings& WriteExpressionStorage(unfs::Settings& record, const CExpressionStorage& storage);
unfs::Settings& ReadExpressionStorage(unfs::Settings& record, CExpressionStorage& storage);
