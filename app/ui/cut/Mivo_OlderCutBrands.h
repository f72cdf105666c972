#pragma once
// What the older per-brand cut windows and the older General pane variants share:
// the Graphtec command-language and step-size lists, the Wendo firmware, cut-or-draw
// and paper lists, the Silhouette model label and its test cut.

#include <cstdint>

#include "toolkit/ui/CQV_ControlDropList.h"

class CQV_Dialog;
class CQV_MivoCutterSettings;
class CQV_MivoDevice;
class CQV_MivoWorkspaceHost;

// "GPGL", "HPGL"; "256", "508", "1016", "2032" with "508" chosen.
void Mivo_FillGraphtecLists(CQV_ControlDropList& language, CQV_ControlDropList& step);
// Language 1 chooses "HPGL", 3 "GPGL", any other leaves the list; a step of 256, 1016
// or 2032 chooses its row, any other "508".
void Mivo_LoadGraphtecLists(const CQV_MivoCutterSettings* s, CQV_ControlDropList& language, CQV_ControlDropList& step);
// The chosen rows back: "HPGL" 1, "GPGL" 3, the step's units per inch; no row stores nothing.
void Mivo_SaveGraphtecLists(CQV_MivoCutterSettings* s, CQV_ControlDropList& language, CQV_ControlDropList& step);

void Mivo_FillWendoLists(CQV_ControlDropList& firmware, CQV_ControlDropList& cutDraw, CQV_ControlDropList& paper);
void Mivo_LoadWendoLists(const CQV_MivoCutterSettings* s, CQV_ControlDropList& firmware, CQV_ControlDropList& cutDraw,
                         CQV_ControlDropList& paper);
void Mivo_SaveWendoLists(CQV_MivoCutterSettings* s, CQV_ControlDropList& firmware, CQV_ControlDropList& cutDraw,
                         CQV_ControlDropList& paper);
// Stores the firmware row at once.
void Mivo_SaveWendoFirmware(CQV_MivoCutterSettings* s, CQV_ControlDropList& firmware);

// "SD", "CAMEO", "Portrait", else "Unknown".
const char* Mivo_SilhouetteModelLabel(int64_t modelIndex);
// The Silhouette test cut at the speed and pressure shown: opens the port when it is
// not open (the cutter-not-found window and nothing else when it cannot), runs the
// test-cut window over pParent and closes the port. A driver of another family does nothing.
void Mivo_RunSilhouetteTestCut(CQV_Dialog* pParent, CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoDevice* pDevice,
                               int64_t speed, int64_t pressure, const char* pNotFoundController);
