#pragma once
// The user-interface language code of this run, as the settings hold it.

// The code ("IT"), or null when none is set.
const char* Mivo_GetLanguageCode();
