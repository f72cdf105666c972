#include "app/cutting/drivers/CQV_MivoDeviceFoison.h"

#include <cmath>
#include <cstdio>

#include "app/cutting/commands/CQV_MivoCutStatusTexts.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/commands/CQV_MivoCutterUnits.h"
#include "app/cutting/drivers/CQV_MivoDeviceHpglFrame.h"
#include "toolkit/ui/QV_CutOffsets.h"

CQV_MivoDeviceFoison::CQV_MivoDeviceFoison(CQV_MivoCutter* cutter)
{
    m_pPort = &m_Connection;
    BindCutter(cutter);
}

CQV_MivoDeviceFoison::~CQV_MivoDeviceFoison()
{
    CloseJob();
    m_pPort = nullptr;
}

void CQV_MivoDeviceFoison::SetPenText(bool down, int64_t x, int64_t y)
{
    SetText(down ? "D%d,%d;" : "U%d,%d;", x, y);
}

void CQV_MivoDeviceFoison::AppendSpeedForce()
{
    char text[96];
    snprintf(text, sizeof text, "P1;US%d;VS%d;!FS%d;", static_cast<int>(m_nSpeed), static_cast<int>(m_nSpeed),
             static_cast<int>(m_nForce));
    m_Output += text;
}

void CQV_MivoDeviceFoison::AppendControlSpeed() { SetText("P1;US%d;", m_nSpeed, 0, true); }

bool CQV_MivoDeviceFoison::BeginJob()
{
    m_bControlMode = true;
    m_nCurrentX = m_nCurrentY = m_nHeadX = m_nHeadY = 0;
    SetInitString();
    if (m_pDocument) {
        m_nSpeed = ControlSpeed();
        AppendControlSpeed();
    }
    AppendControlEnd();
    Flush();
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

bool CQV_MivoDeviceFoison::EndJob(int64_t flags)
{
    if (!m_bControlMode)
        return true;
    m_bControlMode = false;
    if (m_pPort && m_pPort->IsOpen()) {
        m_Output = (flags & 1) ? "U0,0;!PG; " : "!PG; ";
        Flush();
    }
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

void CQV_MivoDeviceFoison::Jog(int64_t dx, int64_t dy)
{
    if (!m_bControlMode)
        BeginJob();
    MoveTo(m_nCurrentX + dx, m_nCurrentY + dy);
}

void CQV_MivoDeviceFoison::MoveHeadToPointer(int64_t x, int64_t y)
{
    MoveTo(x + Mivo_GetPointerOffsetX(), y - Mivo_GetPointerOffsetY());
}

bool CQV_MivoDeviceFoison::CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress)
{
    if (!StartCutJob(settings, progress, true))
        return false;
    CQV_MivoCutterSettings* s = GetSettings();
    SetInitString();
    AppendExtraInit();
    if (s && s->m_bUseSoftwareSpeedForce)
        AppendSpeedForce();
    Flush();
    SpareHookC();
    return SendAndClose(kMivoStatusSending, true);
}

bool CQV_MivoDeviceFoison::StartRegMarkScan(CQV_MivoRegMarksBase* marks)
{
    return SendMarkLayout(marks, ":TB;SN1,1;!1:0,0;");
}

bool CQV_MivoDeviceFoison::ReadRegMarks(CQV_MivoRegMarksBase* marks) { return ReadSensorMarks(marks, ":OZ;"); }

bool CQV_MivoDeviceFoison::TestMove(CQV_MivoData* document)
{
    if (!OpenForTest(document))
        return false;
    SetInitString();
    Flush();
    AppendTestMoveSpeed();
    for (const char* text : {"PU0,500;", "PU0,0;"}) {
        m_Output = text;
        Flush();
    }
    TestMovePageEnd();
    return FinishTest();
}

bool CQV_MivoDeviceFoison::TestCross()
{
    const int64_t x = m_nCurrentX, y = m_nCurrentY;
    DrawTestCross(x, y);
    MoveTo(x, y);
    FinishTestCross(x, y);
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

namespace {

double FoisonUnitsPerInch(CQV_MivoCutterSettings* s)
{
    return s && s->m_nUnitsPerInchX > 0 ? static_cast<double>(s->m_nUnitsPerInchX) : kMivoHpglStepsPerInch;
}

}  // namespace

void CQV_MivoDeviceFoison::FinishTestCross(int64_t x, int64_t y)
{
    m_Output = "U0,0;!PG;";
    Flush();
    const int64_t mmPerSec = m_pCutter ? m_pCutter->SpeedToMmPerSec(m_nSpeed) : 0;
    PauseMs(Mivo_HeadReturnWaitMs(FoisonUnitsPerInch(GetSettings()), mmPerSec, x, y));
    SetInitString();
    Flush();
}

void CQV_MivoDeviceFoison::ComputeOriginOffset()
{
    CQV_MivoDevice::ComputeOriginOffset();
    CQV_MivoCutterSettings* s = GetSettings();
    // The C12/24/48 Pro reads the marks with its laser; the offset lies across the axes.
    if (s && m_pCutter && m_pCutter->m_Kind == 21 && m_pCutter->GetModelIndex() == 1 && m_bPrintAndCut) {
        m_nOriginX += s->m_nLaserOffsetY;
        m_nOriginY -= s->m_nLaserOffsetX;
    }
}

// ---- KNK

int64_t CQV_MivoDeviceKnk::Model() const { return m_pCutter ? m_pCutter->GetModelIndex() : kMivoKnkGrooveE; }

void CQV_MivoDeviceKnk::SetInitString()
{
    switch (Model()) {
    case kMivoKnkMaxxAir: m_Output = "MX;PN1;PA;SLF;"; break;
    case kMivoKnkXl: m_Output = "IN;PA;"; break;
    case kMivoKnkZing:
    case kMivoKnkZingAir: m_Output = "ZG;PN1;PA;SLF;"; break;
    default: m_Output = ";:H A L0 ECN U PA;"; break;
    }
}

void CQV_MivoDeviceKnk::SetPenText(bool down, int64_t x, int64_t y)
{
    if (IsXl())
        SetText(down ? "PD%d,%d;" : "PU%d,%d;", x, y);
    else
        CQV_MivoDeviceFoison::SetPenText(down, x, y);
}

void CQV_MivoDeviceKnk::AppendSpeedForce()
{
    // The XL takes its speed and force from its own panel.
    if (!IsXl())
        CQV_MivoDeviceFoison::AppendSpeedForce();
}

int64_t CQV_MivoDeviceKnk::ControlSpeed()
{
    switch (Model()) {
    case kMivoKnkZing: return 11;
    case kMivoKnkZingAir: return 17;
    default: return SpeedFor(500);
    }
}

void CQV_MivoDeviceKnk::AppendControlSpeed() { SetText("P1;US%d;VS%d;", m_nSpeed, m_nSpeed, true); }

void CQV_MivoDeviceKnk::AppendControlEnd()
{
    // The Zing models' laser pointer shows where the head is while it is steered.
    if (IsZing())
        m_Output += "SLN;";
}

bool CQV_MivoDeviceKnk::EndJob(int64_t flags)
{
    if (!m_bControlMode)
        return true;
    m_bControlMode = false;
    if (m_pPort && m_pPort->IsOpen()) {
        m_Output = IsZing() ? "SLF;" : "";
        if (flags & 1)
            m_Output += IsXl() ? "PU0,0;" : "U0,0;";
        AppendPageEnd();
        Flush();
    }
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

bool CQV_MivoDeviceKnk::OnPathStart(bool)
{
    if (!IsZing())
        return false;
    m_Output = "SLN;";
    Flush();
    return true;
}

bool CQV_MivoDeviceKnk::OnPathEnd(bool)
{
    if (!IsZing())
        return false;
    m_Output = "SLF;";
    Flush();
    return true;
}

void CQV_MivoDeviceKnk::AppendTestMoveSpeed()
{
    m_Output = "US14;";
    Flush();
}

void CQV_MivoDeviceKnk::FinishTestCross(int64_t x, int64_t y)
{
    m_Output = IsXl() ? "PU0,0;" : "U0,0;";
    AppendPageEnd();
    Flush();
    // The head returns at the speed for 300 mm/s, with a fifth more for its ramps.
    const int64_t mmPerSec = m_pCutter ? m_pCutter->SpeedToMmPerSec(SpeedFor(300)) : 300;
    int64_t waitMs = 4000;
    if (mmPerSec > 0) {
        const double d = std::hypot(static_cast<double>(x), static_cast<double>(y));
        waitMs = static_cast<int64_t>(d / FoisonUnitsPerInch(GetSettings()) * kMivoMmPerInch * 1.2 /
                                      (static_cast<double>(mmPerSec) / 1000.0)) + 4000;
    }
    PauseMs(waitMs);
    SetInitString();
    switch (Model()) {
    case kMivoKnkZing: m_Output += "US11;VS11;"; break;
    case kMivoKnkZingAir: m_Output += "US17;VS17;"; break;
    case kMivoKnkXl: break;
    default: SetText("US%d;VS%d;", SpeedFor(500), SpeedFor(500), true); break;
    }
    if (IsZing())
        m_Output += "SLN;";
    Flush();
}
