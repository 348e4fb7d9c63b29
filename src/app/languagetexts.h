#pragma once
// The start and stop of the language texts at the end of start-up and after the main loop.
// The language service (LanguageManager) is not part of the build yet; until it is, these do
// nothing, and then they become its startup and shutdown.

void StartLanguageTexts();
void StopLanguageTexts();
