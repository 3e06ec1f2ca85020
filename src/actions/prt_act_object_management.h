#pragma once
// The object-command actions: a command code, with a parameter text when it is used, for a
// media, timer, web browser, sound, Flash or plug-in object. The target reads them from the
// action in its RunAction (through IObjectCommand); what each code does is the target's.

#include "actions/action_type.h"
#include "actions/listed_fields_record.h"
#include "actions/object_link_remap.h"
#include "objects/object_command.h"

// Commands of the media player object.
enum MediaCommand : int {
  MediaCommandStop = 1,
  MediaCommandPlay = 2, // a new file from the parameter when it is used
  MediaCommandPause = 3,
  MediaCommandPlayOrPause = 4,
  MediaCommandNext = 5,
  MediaCommandPrevious = 6,
  MediaCommandVolumeUp = 7,   // by 5
  MediaCommandVolumeDown = 8, // by 5
  MediaCommandMute = 9,       // on or off
  MediaCommandPlayFullScreen = 10,
};

enum TimerCommand : int {
  TimerCommandStart = 1,
  TimerCommandStop = 2,
};

enum WebCommand : int {
  WebCommandNavigate = 1, // to the parameter when it is used, else to the object's own address
  WebCommandStop = 2,
  WebCommandRefresh = 3,
  WebCommandBack = 4,
  WebCommandForward = 5,
};

enum SoundCommand : int {
  SoundCommandStop = 1,
  SoundCommandPlay = 2, // the parameter's file when it is used, else the current track
  SoundCommandPauseOrResume = 3,
  SoundCommandNext = 4,
  SoundCommandPrevious = 5,
  SoundCommandVolumeUp = 6,   // by 5
  SoundCommandVolumeDown = 7, // by 5
  SoundCommandMute = 8,
};

enum FlashCommand : int {
  FlashCommandPlay = 0,
  FlashCommandStop = 1,
  FlashCommandBack = 2,
  FlashCommandForward = 3,
  FlashCommandRewind = 4,
  FlashCommandPlayOrStop = 5,
};

class CPrtActObjectManagement : public CListedFieldsRecord<CPrtActObjectManagement>,
                                public IRemapsObjectLinks,
                                public IObjectCommand {
public:
  CPrtActObjectManagement(int typeId, int linkKind);
  CPrtActObjectManagement(const CPrtActObjectManagement&) = delete;
  CPrtActObjectManagement& operator=(const CPrtActObjectManagement&) = delete;

  // 0 without a target or while the target is not active in its project; else the target's
  // RunAction with this action.
  int Execute() override;
  void RemapObjectLinks(const ObjectIdTable& table) override { target_.RemapObjectId(table); }

  template <class V> static void Fields(V& v) {
    v(1, &CPrtActObjectManagement::target_, FieldLink{});
    v(2, &CPrtActObjectManagement::command, FieldInt{});
    v(3, &CPrtActObjectManagement::useParameter, FieldInt{});
    v(4, &CPrtActObjectManagement::parameter_, FieldExpression{});
  }

  int GetCommandCode() const override { return command; }
  int UsesCommandParameter() const override { return useParameter; }
  CExpressionString& GetCommandParameter() override { return parameter_; }

  CObjectNameLink& GetTarget() { return target_; }
  CExpressionString& GetParameter() { return parameter_; }

  int command = 0;
  int useParameter = 0;

private:
  CObjectNameLink target_;
  CExpressionString parameter_;
};

class CPrtActMediaActions : public CPrtActObjectManagement {
public:
  CPrtActMediaActions() : CPrtActObjectManagement(ActionTypeMediaActions, LinkObjectMedia) {}
};

class CPrtActTimerActions : public CPrtActObjectManagement {
public:
  CPrtActTimerActions() : CPrtActObjectManagement(ActionTypeTimerActions, LinkObjectTimer) {}
};

class CPrtActWebActions : public CPrtActObjectManagement {
public:
  CPrtActWebActions() : CPrtActObjectManagement(ActionTypeWebActions, LinkObjectWebBrowser) {}
};

class CPrtActSoundActions : public CPrtActObjectManagement {
public:
  CPrtActSoundActions() : CPrtActObjectManagement(ActionTypeSoundActions, LinkObjectSound) {}
};

class CPrtActFlashActions : public CPrtActObjectManagement {
public:
  CPrtActFlashActions() : CPrtActObjectManagement(ActionTypeFlashActions, LinkObjectFlash) {}
};

class CPrtActPluginsActions : public CPrtActObjectManagement {
public:
  CPrtActPluginsActions() : CPrtActObjectManagement(ActionTypePluginsActions, LinkObjectPlugin) {}
};
