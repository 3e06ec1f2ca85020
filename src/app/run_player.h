#pragma once
// The whole life of the player process in one sequence: the work folder, the package appended to
// the executable (settings, password, splash, project data, files), the plug-in modules, the
// project with its folders and fonts, the message loop with the project starter, and the
// teardown. Every way out returns 0; the module deletes the work folder when it goes.

class CKorvexModule;

// The start-up messages (caption "Vantorel").
inline constexpr char16_t kMessageCaption[] = u"Vantorel";
inline constexpr char16_t kMessageNoSettings[] = u"Cannot open Vantorel project settings";
inline constexpr char16_t kMessageNoData[] = u"Cannot open Vantorel project data";
inline constexpr char16_t kMessageFilesFailed[] =
    u"One or more Vantorel resource files can't load. Continue ?";

int RunPlayer(CKorvexModule& module);
