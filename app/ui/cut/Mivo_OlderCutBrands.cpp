/*
 * Moves settings between the older cutter windows' drop lists and the settings objects, and runs
 * the Silhouette test cut. The lists work by row number: a fill sets the row order, and the
 * matching load and save translate rows by that same order, so a list must be filled before it is
 * loaded. Settings of an unsuitable type, or null, are left alone.
 */
#include "app/ui/cut/Mivo_OlderCutBrands.h"

#include "app/cutting/drivers/CQV_MivoDeviceSilhouette.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Hesket.h"
#include "app/ui/cutter/CQV_MivoCutterManagerDialog.h"
#include "app/ui/cutter/CQV_MivoSilhouetteTestCutDialog.h"

namespace {

// The index here is the list row. The load and save code counts four rows, so a new size must
// change those bounds too.
constexpr int64_t kGraphtecSteps[] = {256, 508, 1016, 2032};
constexpr int64_t kSilhouetteNotFoundKind = 54;

void OlderBrandStore(CQV_ControlDropList& list, int32_t* pField)
{
    // A negative row means nothing is chosen, and the stored value then stays.
    const int64_t row = list.GetCurSel();
    if (row >= 0)
        *pField = int32_t(row);
}

}  // namespace

void Mivo_FillGraphtecLists(CQV_ControlDropList& language, CQV_ControlDropList& step)
{
    language.ResetContent();
    language.AddString("GPGL");
    language.AddString("HPGL");
    step.ResetContent();
    for (int64_t units : kGraphtecSteps)
        step.AddString(std::to_string(units).c_str());
    step.SetCurSel(1);
}

void Mivo_LoadGraphtecLists(const CQV_MivoCutterSettings* s, CQV_ControlDropList& language, CQV_ControlDropList& step)
{
    if (!s)
        return;
    if (s->m_nCommandLanguage == 1)
        language.SetCurSel(1);
    else if (s->m_nCommandLanguage == 3)
        language.SetCurSel(0);
    // Row 1 is the fallback: 1016 finds row 2, while an unlisted 1000 shows row 1, and a save
    // after that stores 508.
    int64_t row = 1;
    for (int64_t i = 0; i < 4; ++i)
        if (kGraphtecSteps[i] == s->m_nUnitsPerInch)
            row = i;
    step.SetCurSel(row);
}

void Mivo_SaveGraphtecLists(CQV_MivoCutterSettings* s, CQV_ControlDropList& language, CQV_ControlDropList& step)
{
    if (!s)
        return;
    const int64_t lang = language.GetCurSel();
    if (lang == 1)
        s->m_nCommandLanguage = 1;
    else if (lang == 0)
        s->m_nCommandLanguage = 3;
    const int64_t row = step.GetCurSel();
    // The bounds keep an empty choice from indexing outside the table.
    if (row >= 0 && row < 4)
        s->SetUnitsPerInch(kGraphtecSteps[row]);
}

void Mivo_FillWendoLists(CQV_ControlDropList& firmware, CQV_ControlDropList& cutDraw, CQV_ControlDropList& paper)
{
    // Unlike the other two lists, this one is left with no row chosen until the load sets it.
    firmware.ResetContent();
    firmware.AddString("1.x");
    firmware.AddString("2.x");
    cutDraw.ResetContent();
    for (unsigned long id : {1109ul, 1110ul, 1111ul})
        cutDraw.AddStringId(id);
    cutDraw.SetCurSel(0);
    paper.ResetContent();
    for (unsigned long id : {1112ul, 1113ul})
        paper.AddStringId(id);
    paper.SetCurSel(0);
}

void Mivo_LoadWendoLists(const CQV_MivoCutterSettings* s, CQV_ControlDropList& firmware, CQV_ControlDropList& cutDraw,
                         CQV_ControlDropList& paper)
{
    // The cast gives null for a null pointer as well as for another settings type, so one test
    // covers both.
    if (const auto* wendo = dynamic_cast<const CQV_MivoCutterSettings_Hesket*>(s)) {
        firmware.SetCurSel(wendo->m_nFirmwareVersion);
        cutDraw.SetCurSel(wendo->m_nCutDrawMode);
        paper.SetCurSel(wendo->m_nPaperMode);
    }
}

void Mivo_SaveWendoLists(CQV_MivoCutterSettings* s, CQV_ControlDropList& firmware, CQV_ControlDropList& cutDraw,
                         CQV_ControlDropList& paper)
{
    if (auto* wendo = dynamic_cast<CQV_MivoCutterSettings_Hesket*>(s)) {
        OlderBrandStore(cutDraw, &wendo->m_nCutDrawMode);
        OlderBrandStore(paper, &wendo->m_nPaperMode);
        OlderBrandStore(firmware, &wendo->m_nFirmwareVersion);
    }
}

void Mivo_SaveWendoFirmware(CQV_MivoCutterSettings* s, CQV_ControlDropList& firmware)
{
    if (auto* wendo = dynamic_cast<CQV_MivoCutterSettings_Hesket*>(s))
        OlderBrandStore(firmware, &wendo->m_nFirmwareVersion);
}

const char* Mivo_SilhouetteModelLabel(int64_t modelIndex)
{
    switch (modelIndex) {
    case 0: return "SD";
    case 1: return "CAMEO";
    case 2: return "Portrait";
    default: return "Unknown";
    }
}

void Mivo_RunSilhouetteTestCut(CQV_Dialog* pParent, CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoDevice* pDevice,
                               int64_t speed, int64_t pressure, const char* pNotFoundController)
{
    auto* driver = dynamic_cast<CQV_MivoDeviceSilhouette*>(pDevice);
    if (!driver)
        return;
    if (!driver->IsPortOpen()) {
        CQV_MivoCutter* cutter = driver->GetCutter();
        CQV_MivoCutterSettings* s = cutter ? cutter->GetSettings() : nullptr;
        // The order matters: the settings are tested before their port is read, and the port is
        // tried only once the driver has opened.
        if (!driver->Open() || !s || !driver->OpenPort(s->GetConnectionPort())) {
            CQV_MivoCutterNotFoundDialog window(pWorkspace, kSilhouetteNotFoundKind);
            window.DoModal(QV_GetAppInstance(), pNotFoundController, pParent,
                           CQV_MivoCutterNotFoundDialog::kDialogNumber, nullptr);
            return;
        }
    }
    driver->SetSpeed(speed);
    driver->SetPressure(pressure);
    CQV_MivoSilhouetteTestCutDialog window(pWorkspace, driver);
    window.DoModal(QV_GetAppInstance(), CQV_MivoSilhouetteTestCutDialog::kController, pParent,
                   CQV_MivoSilhouetteTestCutDialog::kDialogNumber, nullptr);
    // The port is closed only after the window is done with the driver, and also when it was
    // already open on entry.
    driver->ClosePort();
}
