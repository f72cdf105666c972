#include "app/ui/effects/CQV_MivoPierceDialog.h"

#include <cmath>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoDocUnit.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/Mivo_MessageBox.h"

namespace {

enum : unsigned long {
    kPierceTextUndoTitle = 4097,
    kPierceTextOutOfRangeTitle = 10001,
    kPierceTextSize = 24501,
};
constexpr int32_t kPierceFilterDecimal = 6;

}  // namespace

CQV_MivoPierceDialog::CQV_MivoPierceDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection)
    : CQV_MivoSelectionEditWindow(pWorkspace, pSelection, kPierceTextUndoTitle)
{
}

bool CQV_MivoPierceDialog::OnInitDialog()
{
    AttachControl(QV_FourCC("eSpc"), &m_editSize);
    AttachControl(QV_FourCC("bPrv"), &m_buttonUpdatePreview);
    AttachControl(QV_FourCC("ok  "), &m_buttonOk);
    AttachControl(QV_FourCC("not!"), &m_buttonCancel);
    m_editSize.SetNotifyDialog(this, 0);
    m_editSize.SetCharFilter(kPierceFilterDecimal);
    m_editSize.AttachArrows(0, 0, 0.001, 99, 0.1);
    const CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
    QV_MeasureUnit suffix = QV_MeasureUnit::Inch;
    m_UnitFactor = 1.0;
    mivo_doc_unit::ScaleOfCode(document ? document->m_Units : 0, &m_UnitFactor, &suffix);
    m_editSize.SetUnits(suffix, false);
    // A mixed selection shows the first object's size.
    const CQV_MivoObject* first = m_pSelection && m_pSelection->GetCount() > 0 ? m_pSelection->GetAt(0) : nullptr;
    if (const QV_PIERCE_SETTINGS* own = first ? first->GetPierce() : nullptr)
        m_settings = *own;
    m_editSize.SetDouble(0, 3, false, m_settings.fSpacing * m_UnitFactor);
    return true;
}

bool CQV_MivoPierceDialog::SaveToSettings()
{
    double size = 0;
    if (!m_editSize.GetDoubleChecked(&size))
        return true;
    if (!(size > 0) || !std::isfinite(size) || !(m_UnitFactor > 0)) {
        Mivo_MessageBoxId(this, kPierceTextOutOfRangeTitle, kPierceTextSize);
        return false;
    }
    m_settings.fSpacing = size / m_UnitFactor;
    return true;
}

bool CQV_MivoPierceDialog::Apply()
{
    if (m_bEnded || !SaveToSettings())
        return false;
    if (m_pSelection)
        m_pSelection->SetPierce(&m_settings);
    RedrawMat();
    return true;
}

int CQV_MivoPierceDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("bPrv")) {
        Apply();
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

int CQV_MivoPierceDialog::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    if (pControl != &m_editSize)
        return 0;
    double size = 0;
    if (m_editSize.GetDoubleChecked(&size) && std::isfinite(size))
        m_editSize.SetDouble(0, 3, false, size);
    return 1;
}
