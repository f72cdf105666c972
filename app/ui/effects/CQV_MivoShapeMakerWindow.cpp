/*
 * Routes the buttons of a settings-only shape window to the derived class's handlers, and turns a
 * document unit code into the length factor and the suffix its boxes show.
 */
#include "app/ui/effects/CQV_MivoShapeMakerWindow.h"

#include "app/document/CQV_MivoDocUnit.h"

int CQV_MivoShapeMakerWindow::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("bUpd")) {
        OnPreview();
    } else if (command == QV_FourCC("ok  ")) {
        if (OnOK())
            EndDialog(int64_t(QV_FourCC("ok  ")));
    } else if (command == QV_FourCC("not!")) {
        OnCancel();
        EndDialog(int64_t(QV_FourCC("not!")));
    } else {
        return 0;
    }
    return 1;
}

void CQV_MivoShapeMakerWindow::SetBoxUnits(int32_t units, std::initializer_list<CQV_ControlEditBoxMeasure*> boxes)
{
    // Inches at factor 1 hold unless ScaleOfCode writes others.
    QV_MeasureUnit suffix = QV_MeasureUnit::Inch;
    m_dUnitFactor = 1.0;
    mivo_doc_unit::ScaleOfCode(units, &m_dUnitFactor, &suffix);
    for (CQV_ControlEditBoxMeasure* box : boxes)
        box->SetUnits(suffix, false);
}
