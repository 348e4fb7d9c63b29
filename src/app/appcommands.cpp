// The player's commands that reach the application object: typed characters and macros. The
// routing of typed characters reaches the world and the windows, so the composition root gives it
// (appHooks.handleChar). Speech and its flood limiter are in speech.cpp.

#include "app/app.h"

void CApp::HandleChar(int ch)
{
    if (appHooks.handleChar != nullptr)
        appHooks.handleChar(ch);
}

void CApp::ExecuteMacro(int) {}

void CApp::LoadMacros()
{
    numMacros = 0;
    macroList = nullptr;
}
