#pragma once
// The plain settings of "ek.cfg" that the configuration directives fill and the rest of the
// client reads. Each holds its default until a directive sets it. (Settings of the program entry,
// the pixel layout, the hues, the circle of transparency, the help window and the tool tips live
// with their own modules.)

#include <cstdint>

constexpr int FULL_SCREEN_RES_BYTES = 512;

// Sound and music.
extern bool hackSoundOn;
extern std::int32_t hackSoundVol;  // 0-255
extern bool hackMusicOn;
extern std::int32_t hackMusicVol;
extern bool hackSound8Bit;
extern bool reverseSpeakers;
extern bool glb_fPlayFootsteps;

// Display switches that have no effect on this platform.
extern bool doPageFlip;
extern bool useGDI;
extern bool fFullScrn;
extern char fullScreenResStr[FULL_SCREEN_RES_BYTES];
extern bool frameCounter;  // redraw the speech line every frame (a frame-rate prefix)
extern bool allowWindowResize;

// Network and login.
extern std::uint32_t userCentralIP;  // first number in the top byte
extern std::uint16_t userCentralPort;
extern bool autoLogIn;
extern bool skipAcctLogin;  // the account password is remembered
extern std::int32_t glb_CurrentVer;
extern std::int32_t spamLimit;  // the speech flood limiter's budget
extern bool obsceneFilterOn;
extern bool unicodeSpeech;

// Data files.
extern bool cacheOrderOnStartup;
extern bool bUseVerData;

// Front end and windows.
extern bool bChestOpening;
extern bool glb_fShowTips;
extern std::int32_t glb_LastTip;
extern bool offsetGumps;
extern bool autoArrangeMinimized;
extern bool useToolTips;
extern std::int32_t toolTipPreDelay;  // milliseconds, at least 100
extern std::int32_t toolTipFont;      // 0-2
extern std::int32_t toolTipTextColor;
extern bool popupHelpEnabled;
extern std::int32_t popupHelpPreDelay;  // milliseconds, at least 100
extern std::int32_t popupHelpTextColor;
extern std::int32_t popupHelpTextFont;  // 0-2
extern bool popupHelpSticky;
extern bool popupHelpPersistant;
extern bool filterPWOn;
extern std::int32_t profileColor1;
extern std::int32_t profileColor2;

// The journal.
extern bool saveJournal;
extern char* journalFileName;  // owned copy, null when none
extern bool journalSaveUnicode;

// The world and its drawing.
extern bool bNotorietyQuery;
// The notoriety scheme of the world view's questions; cleared once a notoriety above 99 is met.
extern bool newNotorietySystem;
extern bool useCircleTrans;
extern std::int32_t circTransRadius;
extern std::int32_t barkTimeModifier;  // overhead-text lifetime factor in percent
extern bool scaleBarkTimes;
extern std::int32_t barkFontNumber;
extern std::int32_t combatHueColor;
extern bool allowPathfind;
extern bool holdTabForCombat;
extern bool assumePlayAsGhost;
extern bool censorFlesh;
extern bool censorBlood;

// Chat.
extern std::int32_t chatColorSelfText;
extern std::int32_t chatColorSelfName;
extern std::int32_t chatColorOpsText;
extern std::int32_t chatColorOpsName;
extern std::int32_t chatColorMutedText;
extern std::int32_t chatColorMutedName;
extern std::int32_t chatColorText;
extern std::int32_t chatColorName;
extern std::int32_t chatColorMenuOption;
extern std::int32_t chatColorInput;
extern std::int32_t chatColorSystemMessage;
extern std::int32_t chatColorConferenceMenuBackground;
extern std::int32_t chatColorCommandMenuBackground;
extern std::int32_t chatColorUserListBackground;
extern std::int32_t chatColorTextBackground;
extern std::int32_t chatColorInputBackground;
extern std::int32_t chatColorDialogBackground;
extern std::int32_t chatFontNumber;
extern std::int32_t chatSpaceWidth;
extern bool chatAntiAlias;
