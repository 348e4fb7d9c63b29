// The player's commands that reach the application object: typed characters and macros. The
// routing of typed characters and the macros' commands reach the world and the windows, so the
// composition root gives them (appHooks.handleChar, appHooks.runMacroCommand). Speech and its flood
// limiter are in speech.cpp, the macro file in macrofile.cpp.

#include "app/app.h"

#include "app/macrofile.h"

void CApp::HandleChar(int ch)
{
    if (appHooks.handleChar != nullptr)
        appHooks.handleChar(ch);
}

// Commands outside the table (an unknown name in the file) are skipped.
void CApp::ExecuteMacro(int index)
{
    const MACRO* macro = macroList;
    for (int i = 0; i < index && macro != nullptr; ++i)
        macro = macro->next;
    if (index < 0 || macro == nullptr || appHooks.runMacroCommand == nullptr)
        return;
    for (int i = 0; i < macro->itemCount && i < MAX_MACRO_ITEMS; ++i)
        if (macro->items[i].command >= 1 && macro->items[i].command <= NUM_CMDS)
            appHooks.runMacroCommand(macro->items[i]);
}
