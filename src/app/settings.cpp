/*
 * Defines the client's configuration globals and the values they hold before the configuration is
 * read. They are plain mutable variables without locking or change notice, so a reader sees
 * whatever was stored last.
 */
#include "app/settings.h"

bool glb_fPlayFootsteps = true;

bool doPageFlip = true;
bool useGDI = false;
bool fFullScrn = false;
// The literal zero-fills the rest of the array; a writer has to fit its text and terminator into
// FULL_SCREEN_RES_BYTES.
char fullScreenResStr[FULL_SCREEN_RES_BYTES] = "640x480";
bool frameCounter = false;

char gamePlayWindowSizeStr[FULL_SCREEN_RES_BYTES] = "640x480";
char languageStr[FULL_SCREEN_RES_BYTES] = "English";
bool translationServer = true;
bool translationServerAutomatic = true;

std::uint32_t userCentralIP = 0;
std::uint16_t userCentralPort = 0;
bool autoLogIn = false;
bool skipAcctLogin = false;
std::int32_t glb_CurrentVer = -1;
std::int32_t spamLimit = 30;
bool obsceneFilterOn = true;
bool unicodeSpeech = false;

bool cacheOrderOnStartup = false;
bool bUseVerData = true;

bool bChestOpening = true;
bool glb_fShowTips = true;
std::int32_t glb_LastTip = -1;
bool offsetGumps = true;
bool autoArrangeMinimized = true;
bool useToolTips = true;
std::int32_t toolTipPreDelay = 1000;
std::int32_t toolTipFont = 1;
std::int32_t toolTipTextColor = 0x0058;
bool popupHelpEnabled = true;
std::int32_t popupHelpPreDelay = 1000;
std::int32_t popupHelpTextColor = 0x03FF;
std::int32_t popupHelpTextFont = 1;
bool popupHelpSticky = false;
bool popupHelpPersistant = true;
// Starts from its member defaults, which repeat the popupHelp values above (1000 ms, 0x3FF, font
// 1, not sticky, persistent). A changed default has to be changed in both places, or the two
// disagree until a directive sets them.
HELP_GUMP_SETTINGS helpGumpSettings;
std::int32_t toolTipGumpFontNumber = 1;
bool filterPWOn = false;
std::int32_t profileColor1 = 0x0860;
std::int32_t profileColor2 = 0x0860;

bool saveJournal = false;
char* journalFileName = nullptr;
bool journalSaveUnicode = false;

bool bNotorietyQuery = false;
bool newNotorietySystem = true;
bool useCircleTrans = false;
std::int32_t circTransRadius = 64;
std::int32_t circTransCentreX = 320;
std::int32_t circTransCentreY = 235;
// As a percentage, 100 leaves lifetimes unchanged and 200 would double them.
std::int32_t barkTimeModifier = 100;
bool scaleBarkTimes = true;
std::int32_t barkFontNumber = 0;
std::int32_t combatHueColor = 0;
bool allowPathfind = true;
bool assumePlayAsGhost = false;
bool censorFlesh = false;
bool censorBlood = false;
std::int32_t censoredBloodColor = 0x03E0;  // pure green
// All entries start at 0, which stands for "not given".
std::int32_t HighlightColorFixup[NUM_HIGHLIGHT_COLORS] = {};

// Read as 555 colours, each name has about half the brightness of its text: 0x7FFF holds 31 in all
// three channels, 0x3DEF holds 15.
std::int32_t chatColorSelfText = 0x7FFF;
std::int32_t chatColorSelfName = 0x3DEF;
std::int32_t chatColorOpsText = 0x7C1F;
std::int32_t chatColorOpsName = 0x3C0F;
std::int32_t chatColorMutedText = 0x001F;
std::int32_t chatColorMutedName = 0x000F;
std::int32_t chatColorText = 0x7FE0;
std::int32_t chatColorName = 0x3DE0;
std::int32_t chatColorMenuOption = 0x7FE0;
std::int32_t chatColorInput = 0x7BDE;
std::int32_t chatColorSystemMessage = 0x03E0;
std::int32_t chatColorConferenceMenuBackground = 0x0C63;
std::int32_t chatColorCommandMenuBackground = 0x0C63;
std::int32_t chatColorUserListBackground = 0;
std::int32_t chatColorTextBackground = 0;
std::int32_t chatColorInputBackground = 0;
std::int32_t chatColorDialogBackground = 0;
std::int32_t chatFontNumber = 2;
std::int32_t chatSpaceWidth = 6;
bool chatAntiAlias = false;
