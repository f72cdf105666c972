#pragma once
// The texts of layouts and menus in the chosen language: one layout per
// dialog, its texts translated by Qt's translation files ("mivora_<lang>.qm",
// made from the layouts with lupdate and lrelease). A layout in the language's
// own folder still wins where a language needs a different arrangement.

// Installs the translations of the language from the folder, replacing those
// installed before; null or "en" goes back to the layouts' own English. False
// when the file is missing or unreadable (the English texts stay).
bool QV_LoadTranslations(const char* pFolder, const char* pLanguage);
// The same for the language bundle in use, from "<resources>/translations".
bool QV_LoadLanguageTranslations();
