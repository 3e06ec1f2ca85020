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
#include "model/localize.h"
#include "model/property_base.h"
#include "model/property_type_id.h"
#include "model/prt_expression_list.h"
#include "platform/base/types.h"
#include "storage/vector_ptr.h"

#include <memory>
#include <string>

class CPrtBaseWndStyle;

class CPrtFlashGeneral : public CPropertyBase {
public:
  CPrtFlashGeneral();
  CPrtFlashGeneral(const CPrtFlashGeneral&) = delete;
  CPrtFlashGeneral& operator=(const CPrtFlashGeneral&) = delete;

  std::unique_ptr<CPropertyBase> Clone() const override;
  // Base keys, key 1 the movie, 2 loop, 3 (kept), 4 context menu, 5 device font, 6 quality,
  // 7 scale mode, 8 alignment, 9 own background, 10 background colour.
  int Serialize(int flags, unfs::Settings& record, int save) override;
  void AssignFrom(CPropertyBase& other) override;
  void MergeMixed(CPropertyBase* other, int first) override;
  // The movie, only in state 1.
  void CollectLocalizable(CLocalizeList& list) override;

  // Base copy, the movie (masked: skipped at U+0001) and the ints (masked: skipped at -1); the
  // fallback text is never copied.
  void CopyFrom(const CPrtFlashGeneral& other);
  bool IsDifferent(const CPrtFlashGeneral& other) const;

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

class CPrtWebGeneral : public CPropertyBase {
public:
  CPrtWebGeneral();
  CPrtWebGeneral(const CPrtWebGeneral&) = delete;
  CPrtWebGeneral& operator=(const CPrtWebGeneral&) = delete;

  std::unique_ptr<CPropertyBase> Clone() const override;
  // Base keys, key 1 the address.
  int Serialize(int flags, unfs::Settings& record, int save) override;
  void AssignFrom(CPropertyBase& other) override;
  void MergeMixed(CPropertyBase* other, int first) override;
  // The address, only in state 1 and only when its value is not empty and names no web
  // address (holds none of "http://", "https://", "www.").
  void CollectLocalizable(CLocalizeList& list) override;

  void CopyFrom(const CPrtWebGeneral& other);

  CExpressionString& GetAddress() { return address_; }
  const CExpressionString& GetAddress() const { return address_; }

private:
  CExpressionString address_;
};

class CPrtRichGeneral : public CPropertyBase {
public:
  CPrtRichGeneral();
  CPrtRichGeneral(const CPrtRichGeneral&) = delete;
  CPrtRichGeneral& operator=(const CPrtRichGeneral&) = delete;

  std::unique_ptr<CPropertyBase> Clone() const override;
  // Base keys, key 1 the file, 2 background colour, 3 word wrap.
  int Serialize(int flags, unfs::Settings& record, int save) override;
  void AssignFrom(CPropertyBase& other) override;
  void MergeMixed(CPropertyBase* other, int first) override;
  // The file, only in state 1.
  void CollectLocalizable(CLocalizeList& list) override;

  void CopyFrom(const CPrtRichGeneral& other);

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
  void SerializePlaylist(unfs::Settings& record, int save) { SerializeList(record, save); }
  virtual void CopyOwnFields(const CPrtPlaylistBase& other) = 0;
  virtual void MergeOwnFields(const CPrtPlaylistBase& other) = 0;

private:
  int GetEntryCount() const override { return playlist_.GetCount(); }
  CExpressionString& GetEntryText(int entry, int) override { return *playlist_.GetAt(entry); }
  void AppendEntry() override { AddFile(u""); }
  void ClearEntries() override { playlist_.Clear(true); }
  void CopyListFields(const CPrtExpressionListBase& other) override;
  void MergeListFields(const CPrtExpressionListBase& other) override;

  CVectorPtr<CExpressionString> playlist_;
};

class CPrtMediaGeneral : public CPrtPlaylistBase {
public:
  CPrtMediaGeneral();

  // Base keys, key 1 the playlist, 2 auto start, 3 context menu, 4 stretch to fit, 5 controls,
  // 6 loop, 7 volume.
  int Serialize(int flags, unfs::Settings& record, int save) override;

  // The player's uiMode: "none" for 0, "mini" for 2, "full" otherwise.
  const char16_t* GetUiMode() const;

  int autoStart = 1;
  int contextMenu = 0;
  int stretchToFit = 1;
  int controls = 1;

protected:
  void CopyOwnFields(const CPrtPlaylistBase& other) override;
  void MergeOwnFields(const CPrtPlaylistBase& other) override;
  std::unique_ptr<CPrtExpressionListBase> MakeEmpty() const override;
};

class CPrtSoundGeneral : public CPrtPlaylistBase {
public:
  // Loop on.
  CPrtSoundGeneral();

  // Base keys, key 1 the playlist, 2 auto play, 3 loop, 4 volume.
  int Serialize(int flags, unfs::Settings& record, int save) override;

  int autoPlay = 0;

protected:
  void CopyOwnFields(const CPrtPlaylistBase& other) override;
  void MergeOwnFields(const CPrtPlaylistBase& other) override;
  std::unique_ptr<CPrtExpressionListBase> MakeEmpty() const override;
};

// Units of CPrtTimerGeneral.
enum TimerUnit : int {
  TimerUnitMilliseconds = 0,
  TimerUnitSeconds = 1,
  TimerUnitMinutes = 2,
};

class CPrtTimerGeneral : public CPropertyBase {
public:
  CPrtTimerGeneral();

  std::unique_ptr<CPropertyBase> Clone() const override;
  // Base keys, key 1 interval, 2 unit, 3 repeat count, 4 auto start.
  int Serialize(int flags, unfs::Settings& record, int save) override;
  void AssignFrom(CPropertyBase& other) override;
  void MergeMixed(CPropertyBase* other, int first) override;

  void CopyFrom(const CPrtTimerGeneral& other);

  // The time between ticks in milliseconds: the interval times 60000 for minutes, 1000 for
  // seconds, 1 for any other unit, computed in 64 bits; never below kMinimumInterval (a
  // shorter or negative interval ticks at that rate) nor above kMaximumInterval.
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
