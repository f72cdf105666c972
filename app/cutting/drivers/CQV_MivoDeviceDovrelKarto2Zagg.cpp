#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto2Zagg.h"

#include <cstdio>
#include <cstdlib>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/drivers/CQV_MivoUsb_Base.h"
#include "app/cutting/drivers/QV_ProcessShared.h"
#include "app/document/CQV_MivoData.h"

namespace {

QV_ProcessShared<QV_KARTO2ZG_SHARED>& ZaggShared()
{
    static QV_ProcessShared<QV_KARTO2ZG_SHARED> shared;
    return shared;
}

}  // namespace

QV_KARTO2ZG_SHARED CQV_MivoDeviceDovrelKarto2Zagg::GetShared() { return ZaggShared().Get(); }

void CQV_MivoDeviceDovrelKarto2Zagg::ResetShared() { ZaggShared().Set(QV_KARTO2ZG_SHARED()); }

CQV_MivoDeviceDovrelKarto2Zagg::CQV_MivoDeviceDovrelKarto2Zagg(CQV_MivoCutter* cutter) : CQV_MivoDeviceKoala(cutter)
{
    m_bOpened = false;
    m_nMinimumFlush = 32;
    m_pPort = &m_Connection;
}

CQV_MivoDeviceDovrelKarto2Zagg::~CQV_MivoDeviceDovrelKarto2Zagg()
{
    CloseJob();
    m_pPort = nullptr;
}

void CQV_MivoDeviceDovrelKarto2Zagg::AfterControlOpen()
{
    SetUpBluetoothPacing();
    KeepTransferTransports();
}

bool CQV_MivoDeviceDovrelKarto2Zagg::CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress)
{
    // The pen moves of the send subtract the mat origin of the loaded mat; a job is cut
    // without a loaded mat too.
    const QV_KARTO2ZG_SHARED v = GetShared();
    m_bMatLoaded = v.matLoaded;
    if (m_bMatLoaded) {
        m_nMatOriginX = v.matOriginX;
        m_nMatOriginY = v.matOriginY;
    }
    // A line still open from head control watches this job's Cancel from here on.
    SetProgress(progress);
    return CQV_MivoDeviceKoala::CutJob(settings, progress);
}

bool CQV_MivoDeviceDovrelKarto2Zagg::IsMatLoaded() { return GetShared().matLoaded; }

void CQV_MivoDeviceDovrelKarto2Zagg::SetMatLoaded(bool loaded)
{
    ZaggShared().Update([loaded](QV_KARTO2ZG_SHARED& v) { v.matLoaded = loaded; });
    m_bMatLoaded = loaded;
}

bool CQV_MivoDeviceDovrelKarto2Zagg::MatInches(double* h, double* w) const
{
    *h = *w = 0.0;
    if (!m_pDocument)
        return false;
    m_pDocument->GetMatHeightWidth(h, w);
    return true;
}

bool CQV_MivoDeviceDovrelKarto2Zagg::MatMove(int64_t x, int64_t y)
{
    m_Output = ";:H A L0 ECN U ";
    FlushPaced(true, false);
    SetText("PU%d,%d;", x, y, true);
    FlushPaced(true, false);
    m_Output += " !PG;";
    FlushPaced(true, true);
    EndTransfer();
    SleepUnlessCancelled(1000);
    const bool ok = m_nError == MIVO_DEVICE_ERR_NONE;
    CloseJob();
    return ok;
}

bool CQV_MivoDeviceDovrelKarto2Zagg::LoadMat()
{
    double h = 0.0, w = 0.0;
    if (!m_pCutter || !m_bOpened || !MatInches(&h, &w))
        return false;
    m_nLoadX = -320;
    m_nLoadY = static_cast<int64_t>((1.0 + h) * 1024.0);
    m_nMatOriginX = static_cast<int64_t>(static_cast<double>(static_cast<int64_t>(1024.0 * w)) - 184.32);
    m_nMatOriginY = static_cast<int64_t>(1024.0 * h);
    if (!MatMove(m_nLoadX, m_nLoadY))
        return false;
    QV_KARTO2ZG_SHARED v;
    v.matLoaded = true;
    v.loadY = m_nLoadY;
    v.matOriginX = m_nMatOriginX;
    v.matOriginY = m_nMatOriginY;
    ZaggShared().Set(v);
    m_bMatLoaded = true;
    return true;
}

bool CQV_MivoDeviceDovrelKarto2Zagg::UnloadMat()
{
    double h = 0.0, w = 0.0;
    if (!m_pCutter || !m_bOpened || !MatInches(&h, &w))
        return false;
    if (!MatMove(static_cast<int64_t>((w + 1.0) * 1024.0), -GetShared().loadY))
        return false;
    ZaggShared().Set(QV_KARTO2ZG_SHARED());
    m_bMatLoaded = false;
    return true;
}

void CQV_MivoDeviceDovrelKarto2Zagg::ToMat(int64_t* x, int64_t* y)
{
    *x -= m_nMatOriginX;
    *y -= m_nMatOriginY;
    if (m_bLaserMode) {
        if (const CQV_MivoCutterSettings* s = GetSettings()) {
            *x += s->m_nLaserOffsetX;
            *y += s->m_nLaserOffsetY;
        }
    }
}

void CQV_MivoDeviceDovrelKarto2Zagg::MoveTo(int64_t x, int64_t y)
{
    Flush();
    m_nCurrentX = x;
    m_nCurrentY = y;
    ToMat(&x, &y);
    SetText("U%d,%d ", x, y, true);
    FlushPaced(true, false);
    m_nLastDrawnX = m_nLastDrawnY = -999999;
    m_nPenDownCount = 0;
}

void CQV_MivoDeviceDovrelKarto2Zagg::LineTo(int64_t x, int64_t y)
{
    m_nCurrentX = x;
    m_nCurrentY = y;
    ToMat(&x, &y);
    if (std::llabs(x - m_nLastDrawnX) <= 2 && std::llabs(y - m_nLastDrawnY) <= 2)
        return;
    SetText(m_nPenDownCount == 0 ? "D%d,%d " : ",%d,%d ", x, y, true);
    FlushPaced(true, false);
    ++m_nPenDownCount;
    m_nLastDrawnX = x;
    m_nLastDrawnY = y;
    Widen(x, y);
}

void CQV_MivoDeviceDovrelKarto2Zagg::ZaggJog(int64_t dx, int64_t dy)
{
    if (!m_bControlMode)
        BeginJob();
    m_nCurrentX += dx;
    m_nCurrentY += dy;
    m_Output.clear();
    SetText("PU%d,%d;", m_nCurrentX, m_nCurrentY, true);
    Flush();
}

void CQV_MivoDeviceDovrelKarto2Zagg::ZaggPark()
{
    m_Output = "PU0,0;";
    FlushPaced(true, false);
    m_Output += " !PG;";
    FlushPaced(true, true);
}

void CQV_MivoDeviceDovrelKarto2Zagg::GoHome()
{
    // After a cancel the park still goes out, as the KOALA's does.
    ParkAfterCancelToo(static_cast<void (CQV_MivoDeviceHpglGeneric::*)()>(&CQV_MivoDeviceDovrelKarto2Zagg::ZaggPark));
}
