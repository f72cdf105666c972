#include "app/cutting/drivers/CQV_MivoDeviceVinylExpress.h"

#include <algorithm>
#include <cstdio>

#include "app/cutting/commands/CQV_MivoCutStatusTexts.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "toolkit/core/CQV_LogFile.h"

CQV_MivoDeviceVinylExpress::CQV_MivoDeviceVinylExpress(CQV_MivoCutter* cutter)
{
    m_pPort = &m_Connection;
    BindCutter(cutter);
    m_bOpened = false;
}

CQV_MivoDeviceVinylExpress::~CQV_MivoDeviceVinylExpress()
{
    CQV_MivoDeviceVinylExpress::CloseJob();
    m_pPort = nullptr;  // the connection is a member and goes before the bases
}

bool CQV_MivoDeviceVinylExpress::IsLynx() const { return m_pCutter && m_pCutter->GetModelIndex() == 0; }

void CQV_MivoDeviceVinylExpress::AppendPageEnd() { m_Output += IsLynx() ? "PG;" : "!PG;"; }

void CQV_MivoDeviceVinylExpress::SetPenText(bool down, int64_t x, int64_t y)
{
    char text[64];
    snprintf(text, sizeof text, down ? "PD%d,%d;" : "PU%d,%d;", static_cast<int>(x), static_cast<int>(y));
    m_Output += text;
    m_nExtMinX = std::min(m_nExtMinX, x);
    m_nExtMaxX = std::max(m_nExtMaxX, x);
    m_nExtMinY = std::min(m_nExtMinY, y);
    m_nExtMaxY = std::max(m_nExtMaxY, y);
}

void CQV_MivoDeviceVinylExpress::LineTo(int64_t x, int64_t y)
{
    const int32_t skip = m_nSkipUnits;
    if (m_bPierce)
        m_nSkipUnits = 0;
    CQV_MivoDeviceHpglGeneric::LineTo(x, y);
    m_nSkipUnits = skip;
}

bool CQV_MivoDeviceVinylExpress::CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress)
{
    if (m_pLog)
        SetLogFileName("MIVO_VinylExpress.txt");
    if (!BindCutJob(settings, progress))
        return false;
    if (!GetSettings())
        return false;
    if (m_pProgress)
        m_pProgress->SetStatusId(kMivoStatusConnecting);
    if (!Prepare() || (!m_bOpened && !Open())) {
        if (m_pLog)
            m_pLog->Log("Open Device Failed");
        m_nError = MIVO_DEVICE_ERR_OPEN;
        return false;
    }
    // Opening the connection logs its own failure.
    if (!BuildAndConnect(false))
        return false;
    m_Output = "IN;PA;";
    Flush();
    if (m_pProgress) {
        m_pProgress->SetStatusId(kMivoStatusSending);
        m_pProgress->SetCanCancel(true);
        m_pProgress->SetCanPause(true);
    }
    SendCommands(m_pProgress);
    EndTransfer();
    CloseJob();
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

bool CQV_MivoDeviceVinylExpress::TestMove(CQV_MivoData* document)
{
    if (!OpenForTest(document))
        return false;
    if (IsLynx()) {
        m_Output = "IN;VS10;PA;PU0,500;PU500,500;PU0,0;PG;";
        return FinishTest();
    }
    for (const char* text : {"IN;PA;", "PU0,2500;", "PU0,0;"}) {
        m_Output = text;
        Flush();
    }
    m_Output = " !PG;";
    return FinishTest();
}
