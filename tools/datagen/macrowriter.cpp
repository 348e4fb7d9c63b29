/*
 * Makes the two keyboard macro files as plain text. WriteMacroFiles puts one key name on each line
 * of "keynames.txt" and joins the two macro samples into "macros.txt".
 */
#include "datagen/macrowriter.h"

namespace datagen {

std::vector<std::string> KeyNames()
{
    // The groups add up to KEY_NAME_COUNT: 12 + 26 + 10 + 15 + 10 + 16 = 89. A key added here
    // needs that constant changed too.
    std::vector<std::string> names;
    for (int f = 1; f <= 12; ++f)
        names.push_back("F" + std::to_string(f));
    for (char c = 'a'; c <= 'z'; ++c)
        names.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c)
        names.emplace_back(1, c);
    for (const char* name : {"Escape", "Tab", "space", "Return", "BackSpace", "Insert", "Delete", "Home", "End", "Prior",
                             "Next", "Up", "Down", "Left", "Right"})
        names.emplace_back(name);
    for (char c = '0'; c <= '9'; ++c)
        names.push_back(std::string("KP_") + c);
    for (const char* name : {"KP_Add", "KP_Subtract", "KP_Multiply", "KP_Divide", "KP_Decimal", "minus", "equal",
                             "bracketleft", "bracketright", "semicolon", "apostrophe", "grave", "comma", "period",
                             "slash", "backslash"})
        names.emplace_back(name);
    return names;
}

std::string SampleMacrosText()
{
    // A macro is a line with the key and three numbers, one line for each step, and a closing line
    // of eight '#'. A step without an argument keeps the space after its name, as in "AllNames ".
    return "F1 0 0 0\n"
           "Say Hello from a macro key\n"
           "########\n"
           "F2 0 0 0\n"
           "Open Overview\n"
           "########\n"
           "F3 0 0 0\n"
           "CastSpell Heal\n"
           "########\n"
           "F4 0 0 0\n"
           "AllNames \n"
           "########\n"
           "F5 0 0 0\n"
           "Open Configuration\n"
           "########\n";
}

std::string SampleEditedMacroText()
{
    // The two numbers set to 1 stand for the Ctrl and Shift held with F8; the steps run over seven
    // lines.
    return "F8 1 0 1\n"
           "Say Guards, to me!\n"
           "Emote draws a sword\n"
           "Walk NE\n"
           "Open Paperdoll\n"
           "Minimize Journal\n"
           "CastSpell Heal\n"
           "Bow \n"
           "########\n";
}

void WriteMacroFiles(OutputDir& out)
{
    std::string names;
    for (const std::string& name : KeyNames())
        names += name + "\n";
    out.WriteText("keynames.txt", names);
    // Both texts end with their own closing line, so they join without a separator.
    out.WriteText("macros.txt", SampleMacrosText() + SampleEditedMacroText());
}

}  // namespace datagen
