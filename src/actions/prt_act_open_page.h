#pragma once
// The open-page action: a page by id, a page by its position in the target window, or a step
// through the page history. It hands the request to the player (a posted WM_ACTION_OPENPAGE)
// or, without a player window, to the project's owner at once.

#include "actions/action_type.h"
#include "actions/listed_fields_record.h"
#include "objects/action_messages.h"

enum OpenPageNavigationKind : int {
  OpenPageById = 0,
  OpenPageNext = 1,
  OpenPagePrevious = 2,
  OpenPageFirst = 3,
  OpenPageLast = 4,
  OpenPageHistoryForward = 5,
  OpenPageHistoryBack = 6,
};

// The target window ids that name a window relative to the action: the window that contains the
// action's object, and the window that shows the page containing it.
inline constexpr GUID GUID_ACTION_WINDOW{
    0xEFEFEFEF, 0x2222, 0x4B8E, {0x95, 0x52, 0x6C, 0x41, 0x94, 0x03, 0x38, 0x6D}};
inline constexpr GUID GUID_ACTION_PAGE_WINDOW{
    0xEFEFEFEF, 0x1111, 0x4B8E, {0x95, 0x52, 0x6C, 0x41, 0x94, 0x03, 0x38, 0x6D}};

class CPrtActOpenPage : public CListedFieldsRecord<CPrtActOpenPage>, public IPlayerRequestSource {
public:
  // Page null, kind 0, target the window of the action.
  CPrtActOpenPage() : CListedFieldsRecord(ActionTypeOpenPage) {}

  // Posted to the player of the action's object when it has a live window, else carried out by
  // the project's owner at once; 1.
  int Execute() override;
  bool GetOpenPageRequest(OpenPageRequest& out) override;
  PostedActionKey GetPostedKey() const { return slot_.GetKey(); }

  template <class V> static void Fields(V& v) {
    v(2, &CPrtActOpenPage::pageId, FieldGuid{});
    v(3, &CPrtActOpenPage::navigationKind, FieldInt{});
    v(4, &CPrtActOpenPage::targetWindowId, FieldGuid{});
  }

  GUID pageId{};
  int navigationKind = OpenPageById;
  GUID targetWindowId = GUID_ACTION_WINDOW;

private:
  CPostedActionSlot slot_{*this};
};
