#pragma once
// The plain settings of "ek.cfg" that the configuration directives fill and the rest of the
// client reads. Each holds its default until a directive sets it. (Settings that the platform
// reads live with their modules below: the program entry and the window in platform/platform.h,
// the sound in platform/soundmanager.h, the key route in platform/keydispatch.h, the pixel layout
// in platform/pixellayout.h.)

#include <cstdint>

constexpr int FULL_SCREEN_RES_BYTES = 512;

// Footstep sounds (the sound and music settings live with the sound service).
extern bool glb_fPlayFootsteps;

// Display switches that have no effect on this platform.
extern bool doPageFlip;
extern bool useGDI;
extern bool fFullScrn;
extern char fullScreenResStr[FULL_SCREEN_RES_BYTES];
extern bool frameCounter;  // redraw the speech line every frame (a frame-rate prefix)

// Settings the options window shows and writes to "ek.cfg" that nothing reads back: the reader
// ignores their keys, so each starts here at every start.
extern char gamePlayWindowSizeStr[FULL_SCREEN_RES_BYTES];
extern char languageStr[FULL_SCREEN_RES_BYTES];
extern bool translationServer;
extern bool translationServerAutomatic;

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

// The popup help window's live settings, which the directives set beside popupHelpEnabled and
// the others; the options window, the mouse manager and the layout file change them later. The
// window names them HelpGump::enabled and so on (gui/helpgump.h); they live here so that the
// directives reach them without reaching up to the windows.
struct HELP_GUMP_SETTINGS {
    bool configMentionedPopupHelpEnabled = false;  // the configuration set PopupHelpEnabled
    bool enabled = true;
    std::uint32_t preDelay = 1000;  // milliseconds the pointer rests before help is asked for
    std::int32_t helpTextColor = 0x3FF;
    std::int32_t helpTextFontNumber = 1;
    bool sticky = false;     // open at the remembered position
    bool persistant = true;  // an open help window is not replaced
};
extern HELP_GUMP_SETTINGS helpGumpSettings;
// The Unicode font of tool tips, 0-2 (ToolTipGump::fontNumber, gui/tooltipgump.h).
extern std::int32_t toolTipGumpFontNumber;

// The journal.
extern bool saveJournal;
extern char* journalFileName;  // owned copy, null when none
extern bool journalSaveUnicode;

// The world and its drawing.
extern bool bNotorietyQuery;
// The notoriety scheme of the world view's questions; cleared once a notoriety above 99 is met.
extern bool newNotorietySystem;
extern bool useCircleTrans;
// The circle of transparency's radius and centre as configured; the renderer's circle takes them
// (clamped) when the world view is set up.
extern std::int32_t circTransRadius;
extern std::int32_t circTransCentreX;
extern std::int32_t circTransCentreY;
extern std::int32_t barkTimeModifier;  // overhead-text lifetime factor in percent
extern bool scaleBarkTimes;
extern std::int32_t barkFontNumber;
extern std::int32_t combatHueColor;
extern bool allowPathfind;
extern bool assumePlayAsGhost;
extern bool censorFlesh;
extern bool censorBlood;
// The colour that replaces blood-red pixels while blood is censored.
extern std::int32_t censoredBloodColor;

constexpr int NUM_HIGHLIGHT_COLORS = 7;
// Highlight colours of the notoriety levels as configured (entries 1-6, 0 when not given): a 555
// colour with its lowest bit set, or a negative hue number. The hue start-up turns them into hues.
extern std::int32_t HighlightColorFixup[NUM_HIGHLIGHT_COLORS];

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
