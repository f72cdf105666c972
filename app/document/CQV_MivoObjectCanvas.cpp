/*
 * Places a canvas from its settings; m_AppliedAngle carries the turn from one call to the next.
 */
#include "app/document/CQV_MivoObjectCanvas.h"

CQV_MivoObjectCanvas::CQV_MivoObjectCanvas() { m_Type = kMivoTypeCanvas; }

bool CQV_MivoObjectCanvas::ApplyCanvasSettings(const CQV_MivoCanvasSettings& settings)
{
    m_Settings = settings;
    // After 30 degrees, a call with 45 turns by -30, then by 45, so the canvas ends at 45, not 75.
    if (m_AppliedAngle != 0.0) {
        RotateBy(-m_AppliedAngle);
        m_AppliedAngle = 0.0;
    }
    SetKeepAspectRatio(settings.m_KeepProportions);
    SetSize(settings.m_Width, settings.m_Height);
    SetPosition(settings.m_X, settings.m_Y);
    if (settings.m_Angle != 0.0) {
        RotateBy(settings.m_Angle);
        m_AppliedAngle = settings.m_Angle;
    }
    if (settings.m_Fill) {
        SetFillType(1);
        SetFillColor(settings.m_FillColor);
    } else {
        SetFillType(0);
    }
    return true;
}
