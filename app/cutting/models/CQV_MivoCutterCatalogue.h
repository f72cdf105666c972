#pragma once
// The built-in cutter models that fill the catalogue list. They sit above the drivers
// each model creates, so the lists themselves know none of them.

#include <cstdint>

#include "app/cutting/settings/CQV_MivoCutterList.h"

// The installation's bundle code; partner bundles (1, 2, 4) offer no built-in cutters.
void Mivo_SetBundleCode(int64_t code);
// Fills the catalogue with the built-in models.
void Mivo_AddDefaultCutters(CQV_MivoCutterList* list);
