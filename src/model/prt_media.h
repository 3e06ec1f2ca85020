#pragma once
// The settings of the objects that show or play outside content: the Flash movie
// (CPrtFlashGeneral), the web page (CPrtWebGeneral), the rich-text file (CPrtRichGeneral), the
// media player with its playlist (CPrtMediaGeneral), the window-less sound player with its
// playlist (CPrtSoundGeneral) and the timer (CPrtTimerGeneral). The sound and timer objects
// make their own records; the factory makes the other four.
//
// All start in state 1, never compare equal and change nothing through ApplyChanges. Every
// path and address is an expression text (category 4, evaluated) with the record as parent.

#include "model/expression_string.h"
#include "model/field_record.h"
#include "model/localize.h"
#include "model/property_base.h"
#include "model/property_type_id.h"
#include "model/prt_expression_list.h"
#include "platform/base/types.h"
#include "storage/vector_ptr.h"

#include <memory>
#include <string>

class CPrtBaseWndStyle;

class CPrtFlashGeneral : public CFieldRecord<CPrtFlashGeneral, kMergedRecordTraits> {
public:
  CPrtFlashGeneral();
  CPrtFlashGeneral(const CPrtFlashGeneral&) = delete;
  CPrtFlashGeneral& operator=(const CPrtFlashGeneral&) = delete;

  // A copy never takes the fallback text.
  template <class V> static void Fields(V& v) {
    using R = CPrtFlashGeneral;
    v(1, &R::movie_, FieldExpression{});
    v(2, &R::loop, FieldInt{});
    v(3, &R::unnamed3, FieldInt{}); // kept
    v(4, &R::contextMenu, FieldInt{});
    v(5, &R::deviceFont, FieldInt{});
    v(6, &R::quality, FieldInt{});
    v(7, &R::scaleMode, FieldInt{});
    v(8, &R::alignment, FieldInt{});
    v(9, &R::ownBackground, FieldInt{});
    v(10, &R::backgroundColor, FieldColor{});
  }
  // The movie, only in state 1.
  void CollectLocalizable(CLocalizeList& list) override;

  // The control's AlignMode bits (1 left, 2 right, 4 top, 8 bottom) of the alignment code.
  static int ToAlignMode(int alignment);
  // The background colour as the control takes it, 0xRRGGBB.
  int GetControlBackgroundColor() const;
  // Whether the control's scale mode is to be set (3 leaves the control's own).
  bool SetsScaleMode() const { return scaleMode != 3; }

  CExpressionString& GetMovie() { return movie_; }
  const CExpressionString& GetMovie() const { return movie_; }
  // The RTF shown in place of the movie when the control cannot be made.
  const CLocalizeString& GetFallbackText() const { return fallbackText_; }
  static std::u16string DefaultFallbackText();

  int loop = 0;
  int unnamed3 = 0;
  int contextMenu = 1;
  int deviceFont = 0;
  int quality = 3;
  int scaleMode = 0;
  int alignment = 0;
  int ownBackground = 0;
  COLORREF backgroundColor = 0xFFFFFF;

private:
  CExpressionString movie_;
  CLocalizeString fallbackText_;
};

class CPrtWebGeneral : public CFieldRecord<CPrtWebGeneral, kMergedRecordTraits> {
public:
  CPrtWebGeneral();
  CPrtWebGeneral(const CPrtWebGeneral&) = delete;
  CPrtWebGeneral& operator=(const CPrtWebGeneral&) = delete;

  template <class V> static void Fields(V& v) {
    v(1, &CPrtWebGeneral::address_, FieldExpression{});
  }
  // The address, only in state 1 and only when its value is not empty and names no web
  // address (holds none of "http://", "https://", "www.").
  void CollectLocalizable(CLocalizeList& list) override;

  CExpressionString& GetAddress() { return address_; }
  const CExpressionString& GetAddress() const { return address_; }

private:
  CExpressionString address_;
};

class CPrtRichGeneral : public CFieldRecord<CPrtRichGeneral, kMergedRecordTraits> {
public:
  CPrtRichGeneral();
  CPrtRichGeneral(const CPrtRichGeneral&) = delete;
  CPrtRichGeneral& operator=(const CPrtRichGeneral&) = delete;

  template <class V> static void Fields(V& v) {
    using R = CPrtRichGeneral;
    v(1, &R::file_, FieldExpression{});
    v(2, &R::backgroundColor, FieldColor{});
    v(3, &R::wordWrap, FieldInt{});
  }
  // The file, only in state 1.
  void CollectLocalizable(CLocalizeList& list) override;

  // ES_MULTILINE, ES_AUTOVSCROLL, ES_READONLY; WS_VSCROLL with the frame's vertical scroll bar;
  // without word wrap ES_AUTOHSCROLL and, with the frame's horizontal scroll bar, WS_HSCROLL.
  // The frame may be null.
  DWORD GetEditStyle(const CPrtBaseWndStyle* frame) const;

  CExpressionString& GetFile() { return file_; }
  const CExpressionString& GetFile() const { return file_; }

  COLORREF backgroundColor = 0xFFFFFF;
  int wordWrap = 1;

private:
  CExpressionString file_;
};

// A playlist of files in playing order, stored nested: key 1 the count, file i under key i + 2.
class CPrtPlaylistBase : public CPrtExpressionListBase {
public:
  // Appends a file.
  CExpressionString& AddFile(std::u16string_view path);
  CVectorPtr<CExpressionString>& GetPlaylist() { return playlist_; }
  const CVectorPtr<CExpressionString>& GetPlaylist() const { return playlist_; }
  bool IsPlaylistValid() const { return IsListValid(); }

  int loop = 0;
  int volume = 50;

protected:
  explicit CPrtPlaylistBase(PropertyTypeId typeId);

private:
  int GetEntryCount() const override { return playlist_.GetCount(); }
  CExpressionString& GetEntryText(int entry, int) override { return *playlist_.GetAt(entry); }
  const CExpressionString& GetEntryText(int entry, int) const override {
    return *playlist_.GetAt(entry);
  }
  void AppendEntry() override { AddFile(u""); }
  void ClearEntries() override { playlist_.Clear(true); }

  CVectorPtr<CExpressionString> playlist_;
};

class CPrtMediaGeneral : public CListFieldRecord<CPrtMediaGeneral, CPrtPlaylistBase> {
public:
  CPrtMediaGeneral();

  // After the playlist (key 1).
  template <class V> static void Fields(V& v) {
    using R = CPrtMediaGeneral;
    v(2, &R::autoStart, FieldInt{});
    v(3, &R::contextMenu, FieldInt{});
    v(4, &R::stretchToFit, FieldInt{});
    v(5, &R::controls, FieldInt{});
    v(6, &R::loop, FieldInt{});
    v(7, &R::volume, FieldInt{});
  }

  // The player's uiMode: "none" for 0, "mini" for 2, "full" otherwise.
  const char16_t* GetUiMode() const;

  int autoStart = 1;
  int contextMenu = 0;
  int stretchToFit = 1;
  int controls = 1;
};

class CPrtSoundGeneral : public CListFieldRecord<CPrtSoundGeneral, CPrtPlaylistBase> {
public:
  // Loop on.
  CPrtSoundGeneral();

  // After the playlist (key 1).
  template <class V> static void Fields(V& v) {
    using R = CPrtSoundGeneral;
    v(2, &R::autoPlay, FieldInt{});
    v(3, &R::loop, FieldInt{});
    v(4, &R::volume, FieldInt{});
  }

  int autoPlay = 0;
};

// Units of CPrtTimerGeneral.
enum TimerUnit : int {
  TimerUnitMilliseconds = 0,
  TimerUnitSeconds = 1,
  TimerUnitMinutes = 2,
};

class CPrtTimerGeneral : public CFieldRecord<CPrtTimerGeneral, kMergedRecordTraits> {
public:
  CPrtTimerGeneral();

  template <class V> static void Fields(V& v) {
    using R = CPrtTimerGeneral;
    v(1, &R::interval, FieldInt{});
    v(2, &R::unit, FieldInt{});
    v(3, &R::repeatCount, FieldInt{});
    v(4, &R::autoStart, FieldInt{});
  }

  // The time between ticks in milliseconds: the interval times 60000 for minutes, 1000 for
  // seconds, 1 for any other unit, computed in 64 bits; never below kMinimumInterval (a
  // shorter interval ticks at that rate) nor above kMaximumInterval. A negative interval is
  // refused: 0, and the timer does not start.
  INT64 GetIntervalMilliseconds() const;
  static constexpr INT64 kMinimumInterval = 10;
  static constexpr INT64 kMaximumInterval = 0x7FFFFFFF;

  int interval = 3;
  int unit = TimerUnitSeconds;
  int repeatCount = 1;
  int autoStart = 0;
};

// Registers the Flash, web, rich-text and media records with the property factory (the sound
// and timer records are made by their objects).
void RegisterMediaRecords();
