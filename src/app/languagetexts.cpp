/*
 * Both functions have empty bodies, so calling them changes nothing.
 */
#include "app/languagetexts.h"

void StartLanguageTexts() {}

void StopLanguageTexts() {}
