/*
 * Keeps the sample options window as a table of tabs and rows and flattens it into one run of
 * strings. OptionsTabs holds the table, OptionsRestartMessage the text that goes in front of it,
 * and OptionsTexts walks both in order. The table and the message are function-local statics,
 * built on the first call and handed out by const reference, so a caller may keep the reference.
 * OptionsTexts returns a fresh vector on each call. The output carries no counts, so order alone
 * tells which text is what.
 */
#include "datagen/optionstexts.h"

namespace datagen {

// Becomes text 0 of OptionsTexts; putting anything in front of it would shift the index of every
// later text.
const std::string& OptionsRestartMessage()
{
    static const std::string message = "Some of the changes take effect when the program starts again.";
    return message;
}

// The number of a tab is written by hand and OptionsTexts prints that number, not the position in
// the vector. When tabs are moved or inserted, keep the two in step.
const std::vector<OptionsTab>& OptionsTabs()
{
    // Each entry is number, name, text and then rows of label and form. A comma lost between a
    // label and its form still compiles: the two literals join into the label and the form stays
    // empty.
    static const std::vector<OptionsTab> tabs = {
        {0, "Sound", "The sound effects and the music.",
         {{"Play sound effects", "#CHECKBOX %Sound"},
          {"Play music", "#CHECKBOX %Music"},
          {"Sound volume", "#SLIDER [0-255] %SoundVol"},
          {"Music volume", "#SLIDER [0-255] %MusicVol"},
          {"Footsteps", "#CHECKBOX %Footsteps"},
          {"Swap the speakers", "#CHECKBOX %ReverseSpeakers$"}}},
        {1, "Display", "The picture and the circle of transparency.",
         {{"Full screen", "#CHECKBOX %FullScreen"},
          {"Screen size", "#RADIO [640x480|800x600|1024x768] %FullScreenRes"},
          {"Game area", "#RADIO [640x480|800x600] %GamePlayWindowSize"},
          {"Circle of transparency", "#CHECKBOX %UseCircleTrans"},
          {"Circle radius", "#SLIDER [2-256] %CircleTransRadius"}}},
        {2, "Help", "Tool tips and popup help over the windows.",
         {{"Show tool tips", "#CHECKBOX %UseToolTips"},
          {"Tool tip delay", "#SLIDER [100-5000] %ToolTipPreDelay"},
          {"Tool tip colour", "#COLOR %ToolTipTextColor"},
          {"Tool tip font", "#UNIFONT %ToolTipFont"},
          {"Popup help", "#CHECKBOX %PopupHelpEnabled"},
          {"Popup help stays put", "#CHECKBOX %PopupHelpSticky"},
          {"Popup help stays open", "#CHECKBOX %PopupHelpPersistant"},
          {"Popup help delay", "#SLIDER [100-5000] %PopupHelpPreDelay"},
          {"Popup help colour", "#COLOR %PopupHelpTextColor"},
          {"Popup help font", "#UNIFONT %PopupHelpTextFont"}}},
        {3, "Speech", "How the words of everyone around are shown.",
         {{"Speech hue", "#HUE %%SpeechHue"},
          {"Emote hue", "#HUE %%EmoteHue"},
          {"Overhead text font", "#UNIFONT %BarkFontNumber"},
          {"Overhead text time", "#SLIDER [50-300] %BarkTimeModifier"},
          {"Longer texts stay longer", "#CHECKBOX %ScaleBarkTimes"}}},
        // The text rows of tabs 4 and 9 are the labels of their pages' controls, each at the place
        // of its position in the tab; an empty one keeps the place of a label that a control of
        // the sample set covers (the key field, the change-password button).
        {4, "Macros", "Keys that say, walk and cast for you.",
         {{"Key", "#DUMMY"},
          {"", "#DUMMY"},
          {"Shift", "#DUMMY"},
          {"Alt", "#DUMMY"},
          {"Ctrl", "#DUMMY"},
          {"Steps", "#DUMMY"}}},
        {5, "Game", "Walking, fighting and the highlight of others.",
         {{"Walk found paths", "#CHECKBOX %AllowPathfind"},
          {"Hold Tab for war mode", "#CHECKBOX %HoldTabForCombat"},
          {"Innocent highlight", "#HUE %HighlightColorInnocent"},
          {"Criminal highlight", "#HUE %HighlightColorCriminal"},
          {"Ask for notoriety", "#CHECKBOX %NotorietyQuery"}}},
        {6, "Windows", "Where windows open and what they keep.",
         {{"Offset new windows", "#CHECKBOX %OffsetGumps"},
          {"Line up small windows", "#CHECKBOX %AutoArrangeMinimized"},
          {"Opening chest", "#CHECKBOX %ChestOpening"},
          {"Keep a journal file", "#CHECKBOX %SaveJournal"}}},
        {7, "Chat", "The colours and the font of the chat window.",
         {{"Text colour", "#COLOR %ChatColorText"},
          {"Own text colour", "#COLOR %ChatColorSelfText"},
          {"System message colour", "#COLOR %ChatColorSystemMessage"},
          {"Chat font", "#UNIFONT %ChatFontNumber"}}},
        {8, "Other", "The language and the program's own workings.",
         {{"Language", "#RADIO [English|Deutsch|Francais] %Language"},
          {"Remember the password", "#CHECKBOX %RememberAcctPW"},
          {"Skip frames when slow", "#CHECKBOX %FrameSkipping"},
          {"Mouse thread", "#CHECKBOX %MouseThread$"},
          {"Unicode speech", "#CHECKBOX %UnicodeSpeech$"}}},
        {9, "Filters", "The words and the players you do not want to read.",
         {{"Filter words", "#DUMMY"},
          {"Ignored players", "#DUMMY"},
          {"Password", "#DUMMY"},
          {"", "#DUMMY"}}},
    };
    return tabs;
}

// Each tab gives four texts and each row two. The ten tabs hold 54 rows, so the result has 1 + 10
// x 4 + 54 x 2 + 1 = 150 texts. Tab 0 starts at index 1 and its six rows fill 5 to 16, which puts
// the "##" of tab 1 at 17.
std::vector<std::string> OptionsTexts()
{
    std::vector<std::string> texts = {OptionsRestartMessage()};
    for (const OptionsTab& tab : OptionsTabs()) {
        texts.insert(texts.end(), {"##", "#TAB" + std::to_string(tab.number), tab.name, tab.text});
        // Rows with an empty label are written too: leaving out the empty text would break the
        // pairing of label and form for everything after it.
        for (const OptionsRow& row : tab.rows)
            texts.insert(texts.end(), {row.label, row.form});
    }
    // Closes the last tab, which has no following "##" to end its rows.
    texts.emplace_back("#END");
    return texts;
}

}  // namespace datagen
