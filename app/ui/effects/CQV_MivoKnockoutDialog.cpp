#include "app/ui/effects/CQV_MivoKnockoutDialog.h"

#include <algorithm>
#include <cmath>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoDocUnit.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/effects/Mivo_ObjectDialogUndo.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "toolkit/core/CQV_String.h"

namespace {

constexpr int32_t kKnockoutFilterSigned = 5;
constexpr int kKnockoutPreviewList = 2;

}  // namespace

CQV_MivoKnockoutDialog::CQV_MivoKnockoutDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection)
    : CQV_MivoSelectionWindow(pWorkspace, pSelection)
{
    if (CQV_MivoControlMatUI* mat = m_pWorkspace ? m_pWorkspace->GetMatControl() : nullptr)
        mat->ResetTools();
    Mivo_ResetModifyCount();
    if (m_pWorkspace)
        m_pUndoAction = m_pWorkspace->NewUndoAction(CQV_String("FX"), 0);
    if (m_pUndoAction) {
        m_pUndoAction->Begin(CQV_UndoAction_Mivo::kModeItems);
        m_pUndoAction->WriteCopy();
    }
}

CQV_MivoKnockoutDialog::~CQV_MivoKnockoutDialog()
{
    ClearMatPreview();
    delete m_pResult;
    delete m_pUndoAction;
}

bool CQV_MivoKnockoutDialog::AttachControls()
{
    AttachControl(QV_FourCC("eSpc"), &m_editGap);
    AttachControl(QV_FourCC("cPrv"), &m_checkAutoPreview);
    AttachControl(QV_FourCC("bPrv"), &m_buttonUpdatePreview);
    AttachControl(QV_FourCC("ok  "), &m_buttonOk);
    AttachControl(QV_FourCC("not!"), &m_buttonCancel);
    return true;
}

bool CQV_MivoKnockoutDialog::InitControls()
{
    m_editGap.SetCharFilter(kKnockoutFilterSigned);
    m_editGap.SetNotifyDialog(this, 0);
    return true;
}

void CQV_MivoKnockoutDialog::LoadFromSettings()
{
    m_Objects = m_pSelection ? m_pSelection->m_Objects : std::vector<CQV_MivoObject*>{};
    m_Objects.erase(std::remove(m_Objects.begin(), m_Objects.end(), nullptr), m_Objects.end());
    // The last is the top-most: the piece cut out of the others.
    std::stable_sort(m_Objects.begin(), m_Objects.end(),
                     [](const CQV_MivoObject* a, const CQV_MivoObject* b) { return a->m_OrderNumber < b->m_OrderNumber; });
    const CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
    QV_MeasureUnit suffix = QV_MeasureUnit::Inch;
    m_dUnitFactor = 1.0;
    mivo_doc_unit::ScaleOfCode(document ? document->m_Units : 0, &m_dUnitFactor, &suffix);
    double lo = -10, hi = 99, step = 0.05;
    if (suffix == QV_MeasureUnit::Mm) {
        lo = -20, hi = 200, step = 1;
    } else if (suffix == QV_MeasureUnit::Cm) {
        lo = -20, hi = 20, step = 0.1;
    }
    m_editGap.SetUnits(suffix, false);
    m_editGap.AttachArrows(0, 0, lo, hi, step);
    m_editGap.SetDouble(0, 2, false, m_fGap * m_dUnitFactor);
}

bool CQV_MivoKnockoutDialog::OnInitDialog()
{
    AttachControls();
    InitControls();
    LoadFromSettings();
    return true;
}

bool CQV_MivoKnockoutDialog::UpdateData()
{
    double v = 0;
    if (!m_editGap.GetDoubleChecked(&v) || !std::isfinite(v) || !(m_dUnitFactor > 0))
        return false;
    const double gap = v / m_dUnitFactor;
    const bool changed = gap != m_fGap;
    m_fGap = gap;
    return changed;
}

CQV_MivoObject* CQV_MivoKnockoutDialog::Build(bool preview) const
{
    if (m_Objects.size() < 2)
        return nullptr;
    KNOCKOUT_SETTINGS settings;
    settings.fOffset = m_fGap;
    settings.bFlag = preview ? 1 : 0;
    CQV_MivoObjectUtilsKnockout knockout;
    knockout.AddObjects(m_Objects, 0);
    return knockout.Knockout(settings);
}

void CQV_MivoKnockoutDialog::ClearMatPreview()
{
    if (CQV_MivoControlMatUI* mat = m_pWorkspace ? m_pWorkspace->GetMatControl() : nullptr)
        mat->ClearPreviewObjects(false);
}

void CQV_MivoKnockoutDialog::UpdatePreview()
{
    if (m_bEnded)
        return;
    UpdateData();
    ClearMatPreview();
    delete m_pResult;
    m_pResult = Build(true);
    m_fBuiltGap = m_fGap;
    if (!m_pResult)
        return;
    if (CQV_MivoControlMatUI* mat = m_pWorkspace ? m_pWorkspace->GetMatControl() : nullptr)
        mat->AddPreviewObject(m_pResult, kKnockoutPreviewList);
    if (m_pWorkspace)
        m_pWorkspace->UpdateMatView(0);
}

int CQV_MivoKnockoutDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("bPrv")) {
        UpdatePreview();
    } else if (command == QV_FourCC("ok  ")) {
        if (Apply())
            Finish(int64_t(QV_FourCC("ok  ")));
    } else if (command == QV_FourCC("not!")) {
        Finish(int64_t(QV_FourCC("not!")));
    } else {
        return 0;
    }
    return 1;
}

int CQV_MivoKnockoutDialog::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    if (pControl != &m_editGap)
        return 0;
    double v = 0;
    if (m_editGap.GetDoubleChecked(&v) && std::isfinite(v))
        m_editGap.SetDouble(0, 3, false, v);
    return 1;
}

bool CQV_MivoKnockoutDialog::Apply()
{
    UpdateData();
    const std::vector<CQV_MivoObject*> objects = m_Objects;
    // The gap shown wins over a preview made with another.
    if (!m_pResult || m_fBuiltGap != m_fGap) {
        ClearMatPreview();
        delete m_pResult;
        m_pResult = Build(false);
        m_fBuiltGap = m_fGap;
    }
    CQV_MivoPage* page = m_pSelection ? m_pSelection->m_pPage : nullptr;
    if (!page && m_pWorkspace)
        page = m_pWorkspace->GetCurrentPage();
    if (!m_pResult || !page)
        return false;
    ClearMatPreview();
    page->m_Selection.Clear();
    CQV_MivoFontList* fonts = m_pWorkspace ? m_pWorkspace->GetFontList() : nullptr;
    for (CQV_MivoObject* object : objects)
        page->DeleteLayer(object, fonts, m_pUndoAction);
    page->AddObject(m_pResult, 0, m_pUndoAction);
    page->m_Selection.Add(m_pResult, false, true);
    m_pResult = nullptr;
    if (m_pWorkspace)
        m_pWorkspace->UpdateMatView(0);
    return true;
}

void CQV_MivoKnockoutDialog::Finish(int64_t code)
{
    m_bEnded = true;
    ClearMatPreview();
    // The page changes only in Apply, just before an OK: a cancelled run has nothing to
    // take back.
    Mivo_EndObjectDialogAction(m_pWorkspace, m_pUndoAction, code == int64_t(QV_FourCC("ok  ")),
                               CQV_UndoAction_Mivo::kModeItems);
    if (m_pWorkspace)
        m_pWorkspace->UpdatePropertiesPanel();
    EndDialog(code);
}

bool CQV_MivoKnockoutDialog::OnClose()
{
    // The close box is Cancel.
    m_bEnded = true;
    ClearMatPreview();
    if (m_pWorkspace)
        m_pWorkspace->UpdateMatView(0);
    return CQV_Dialog::OnClose();
}
