/*
 * Lets the user choose how the cut is split by colour and writes the choices to the application
 * settings and the cut's job list. Loading fills the controls from these two sources, while
 * OnCommand stores a changed choice at once instead of waiting for the save. The colour groups
 * belong to the window's job list; when they are regrouped, the colour list and the preview are
 * refreshed after them. Saving is refused while no colour is included.
 */
#include "app/ui/cut/CQV_MivoCutSettings2Pane_CutByColor.h"

#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/cut/CQV_MivoCutSettings2Dialog.h"
#include "app/ui/host/Mivo_MessageBox.h"

namespace {

constexpr unsigned long kTextOneJobPerColour = 1297;
constexpr unsigned long kTextAllColoursInOneJob = 1296;
constexpr unsigned long kTextFillColours = 4028;
constexpr unsigned long kTextStrokeColours = 4027;
constexpr unsigned long kErrorTitle = 10000;
constexpr unsigned long kNothingIncluded = 3093;

} // namespace

CQV_MivoCutSettings2Pane_CutByColor::CQV_MivoCutSettings2Pane_CutByColor(CQV_MivoCutSettings2Dialog* pDialog)
    : CQV_MivoCutSettings2PaneBase(pDialog), m_controlCutColorsView(pDialog)
{
    // Done in the body because the scroll view is declared after the colour list and does not
    // exist yet when the list is built.
    m_controlCutColorsView.AttachToScrollView(&m_controlCutColorsScrollView);
}

CQV_MivoCutSettings2Pane_CutByColor::~CQV_MivoCutSettings2Pane_CutByColor() = default;

bool CQV_MivoCutSettings2Pane_CutByColor::OnInitDialog()
{
    AttachControl(QV_FourCC("mCtC"), &m_comboCutColors);
    AttachControl(QV_FourCC("mCtU"), &m_comboCutColorsUse);
    AttachControl(QV_FourCC("uClv"), &m_controlCutColorsView);
    AttachControl(QV_FourCC("cCha"), &m_checkCheckUncheckAll);
    AttachControl(QV_FourCC("uCls"), &m_controlCutColorsScrollView);
    // The rows must be added in the order of the enums in the class, since the code compares row
    // numbers with them.
    m_comboCutColors.AddStringId(kTextOneJobPerColour);
    m_comboCutColors.AddStringId(kTextAllColoursInOneJob);
    m_comboCutColors.SetCurSel(kJobsAllInOne);
    m_comboCutColorsUse.AddStringId(kTextFillColours);
    m_comboCutColorsUse.AddStringId(kTextStrokeColours);
    m_comboCutColorsUse.SetCurSel(kGroupByFill);
    return true;
}

bool CQV_MivoCutSettings2Pane_CutByColor::LoadFromSettings()
{
    CUT_JOB_LIST* pJobs = m_pCutDialog ? m_pCutDialog->GetJobList() : nullptr;
    // The grouping shown comes from the job list, not from the stored m_nCutcolorC; without a job
    // list it is by fill.
    m_comboCutColorsUse.SetCurSel(pJobs && pJobs->m_CutByColor.m_bByStroke ? kGroupByStroke : kGroupByFill);
    const int64_t jobs = Mivo_GetAppSettings().m_nCutcolorJ;
    // Setting and row run in opposite directions: 1 selects row 0 (one job per colour) and 0
    // selects row 1 (one job). Another value leaves the selection alone.
    if (jobs == 1)
        m_comboCutColors.SetCurSel(kJobsPerColour);
    else if (jobs == 0)
        m_comboCutColors.SetCurSel(kJobsAllInOne);
    m_controlCutColorsView.SetColorGroups(pJobs ? &pJobs->m_CutByColor.m_ColorGroups : nullptr);
    return true;
}

// The reverse of the mapping in LoadFromSettings. With no row selected the setting keeps its
// value.
void CQV_MivoCutSettings2Pane_CutByColor::StoreColourJobs()
{
    const int64_t index = m_comboCutColors.GetCurSel();
    if (index == kJobsPerColour)
        Mivo_GetAppSettings().m_nCutcolorJ = 1;
    else if (index == kJobsAllInOne)
        Mivo_GetAppSettings().m_nCutcolorJ = 0;
}

bool CQV_MivoCutSettings2Pane_CutByColor::SaveToSettings()
{
    CUT_JOB_LIST* pJobs = m_pCutDialog ? m_pCutDialog->GetJobList() : nullptr;
    // A missing job list is treated like one without included colours.
    if (!pJobs || pJobs->m_CutByColor.m_ColorGroups.CountIncluded() == 0) {
        Mivo_MessageBoxId(this, kErrorTitle, kNothingIncluded);
        return false;
    }
    StoreColourJobs();
    return true;
}

int CQV_MivoCutSettings2Pane_CutByColor::OnCommand(uint64_t command, int64_t*)
{
    switch (command) {
    case QV_FourCC("mCtU"): {
        const int64_t index = m_comboCutColorsUse.GetCurSel();
        if (index != kGroupByFill && index != kGroupByStroke)
            return 1;
        Mivo_GetAppSettings().m_nCutcolorC = index == kGroupByStroke ? 1 : 0;
        CUT_JOB_LIST* pJobs = m_pCutDialog ? m_pCutDialog->GetJobList() : nullptr;
        // The preference above is stored in either case, but the list and the preview are redrawn
        // just when SetGroupMode answers true.
        if (pJobs && pJobs->m_CutByColor.SetGroupMode(index == kGroupByStroke)) {
            m_controlCutColorsView.Refresh();
            // The preview shows the included objects of the new groups.
            if (m_pCutDialog)
                m_pCutDialog->RefreshPreview(1);
        }
        return 1;
    }
    case QV_FourCC("mCtC"): StoreColourJobs(); return 1;
    case QV_FourCC("cCha"): m_controlCutColorsView.SetAllIncluded(m_checkCheckUncheckAll.GetCheck()); return 1;
    default: return 0;
    }
}
