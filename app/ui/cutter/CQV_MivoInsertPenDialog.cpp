/*
 * Fills a pen prompt from one pen and turns its buttons into the dialog's result. The constructor
 * copies the values, so OnInitDialog needs no pen, and ok passes through the virtual SaveControls
 * first.
 */
#include "app/ui/cutter/CQV_MivoInsertPenDialog.h"

#include "app/document/CQV_MivoPen.h"

CQV_MivoInsertPenDialog::CQV_MivoInsertPenDialog(const CQV_MivoPen* pPen)
{
    if (pPen) {
        m_Color = pPen->m_Color;
        m_PenName = pPen->m_Name;
        m_SetName = pPen->m_SetName;
    }
}

bool CQV_MivoInsertPenDialog::OnInitDialog()
{
    AttachControl(QV_FourCC("uCol"), &m_imageColor);
    AttachControl(QV_FourCC("sCol"), &m_textColorName);
    AttachControl(QV_FourCC("sSet"), &m_textSetName);
    m_imageColor.SetPixels(m_Color);
    m_textColorName.SetTextString(m_PenName, false);
    m_textSetName.SetTextString(m_SetName, false);
    return true;
}

int CQV_MivoInsertPenDialog::OnCommand(uint64_t command, int64_t*)
{
    switch (command) {
    case QV_FourCC("ok  "):
        if (SaveControls())
            EndDialog(int64_t(command));
        return 1;
    case QV_FourCC("not!"):
    // Cancel and Skip end the window without SaveControls, so a derived prompt stores nothing.
    case QV_FourCC("bSkp"): EndDialog(int64_t(command)); return 1;
    default: return 0;
    }
}
