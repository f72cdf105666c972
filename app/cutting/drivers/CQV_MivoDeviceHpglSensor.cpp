/*
 * Supplies what the sensor-reading drivers share: chunked output, the layout of the four marks and
 * a bounded reading of the cutter's answer. Commands are composed in m_Output and leave through
 * FlushCommand, which a brand may override. SendMarkLayout has to run before ReadSensorMarks,
 * because it records the mark distances from which the time limit of the reading is worked out.
 * ReadSensorMarks then passes the clock and pause hooks on to ReadMarkTokens.
 */
#include "app/cutting/drivers/CQV_MivoDeviceHpglSensor.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/commands/CQV_MivoCutterUnits.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/cutting/drivers/CQV_MivoUsb_Base.h"
#include "app/document/CQV_MivoCutOrientation.h"
#include "app/document/CQV_MivoData.h"
#include "toolkit/core/CQV_LogFile.h"

CQV_MivoDeviceHpglSensor::~CQV_MivoDeviceHpglSensor() = default;

// A steady clock does not jump when the system time is set, so differences between two calls can
// be held against a limit.
int64_t CQV_MivoDeviceHpglSensor::ClockMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void CQV_MivoDeviceHpglSensor::PauseMs(int64_t ms) { SleepUnlessCancelled(ms); }

void CQV_MivoDeviceHpglSensor::Widen(int64_t x, int64_t y)
{
    m_nExtMinX = std::min(m_nExtMinX, x);
    m_nExtMaxX = std::max(m_nExtMaxX, x);
    m_nExtMinY = std::min(m_nExtMinY, y);
    m_nExtMaxY = std::max(m_nExtMaxY, y);
}

// Both values are narrowed to int to match the %d in the formats, and a text longer than 95
// characters is cut.
void CQV_MivoDeviceHpglSensor::SetText(const char* format, int64_t a, int64_t b, bool append)
{
    char text[96];
    snprintf(text, sizeof text, format, static_cast<int>(a), static_cast<int>(b));
    if (append)
        m_Output += text;
    else
        m_Output = text;
}

int64_t CQV_MivoDeviceHpglSensor::SpeedFor(int64_t mmPerSec)
{
    return m_pCutter ? m_pCutter->MmPerSecToSpeed(mmPerSec) : mmPerSec;
}

// With a chunk of 64, 150 bytes leave as 64, 64 and 22. The chunk must be above zero or the loop
// would not advance. Without a port nothing counts as written, which ends in the write error.
void CQV_MivoDeviceHpglSensor::WriteChunked(size_t chunk, int64_t pauseMs)
{
    if (m_Output.empty())
        return;
    // The text is dropped, not kept, so that it cannot go out ahead of a later command.
    if (m_nError != MIVO_DEVICE_ERR_NONE || (IsCancelled() && !m_bParkingAfterCancel)) {
        m_Output.clear();
        return;
    }
    for (size_t at = 0; at < m_Output.size(); at += chunk) {
        const size_t length = std::min(chunk, m_Output.size() - at);
        size_t written = 0;
        if (m_pPort)
            m_pPort->Write(m_Output.data() + at, length, &written);
        PauseMs(pauseMs);
        // The transport gave up within its time-out: the cutter stopped reading.
        if (written < length) {
            if (m_pLog)
                m_pLog->Log("Write Err: %d -> %d", static_cast<int>(length), static_cast<int>(written));
            m_nError = MIVO_DEVICE_ERR_WRITE;
            break;
        }
    }
    m_Output.clear();
}

namespace {

CQV_MivoRegMarkPositions* SensorMarkPositions(CQV_MivoRegMarksBase* marks)
{
    return marks ? dynamic_cast<CQV_MivoRegMarkPositions*>(marks) : nullptr;
}

}  // namespace

bool CQV_MivoDeviceHpglSensor::SendMarkLayout(CQV_MivoRegMarksBase* marks, const char* opening)
{
    CQV_MivoRegMarkPositions* p = SensorMarkPositions(marks);
    if (!p)
        return false;
    Mivo_ResetRegMarksTransform();
    // Designed corners: 1 top left, 2 top right, 4 bottom left.
    const bool vertical = m_pDocument && m_pDocument->m_Orientation == 1;
    // The distances are taken along the cutter's axes, so a vertical sheet swaps them. The layout
    // is relative to the first mark: 4000.7 and 6000 give "!2:4000,0;!3:0,6000;!4:4000,6000;".
    const double a = vertical ? p->m_fBottomLeftY - p->m_fTopRightY : p->m_fTopRightX - p->m_fTopLeftX;
    const double b = vertical ? p->m_fTopRightX - p->m_fTopLeftX : p->m_fBottomLeftY - p->m_fTopRightY;
    m_fScanA = a;
    m_fScanB = b;
    const int64_t ia = static_cast<int64_t>(a), ib = static_cast<int64_t>(b);
    m_Output = opening;
    SetText("!2:%d,%d;", ia, 0, true);
    SetText("!3:%d,%d;", 0, ib, true);
    SetText("!4:%d,%d;", ia, ib, true);
    FlushCommand();
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

// Example: at 1000 units per inch, distances of 5000 and 5000 on a sheet of 10000 by 10000 make
// 40000 units, or 40 inches. That is 1016 mm, which takes 101600 ms at 10 mm/s, and the default
// margin raises it to 111600.
int64_t CQV_MivoDeviceHpglSensor::MarkScanLimitMs(double a, double b, double ex, double ey)
{
    CQV_MivoCutterSettings* s = GetSettings();
    const double perInch = s && s->m_nUnitsPerInchX > 0 ? static_cast<double>(s->m_nUnitsPerInchX) : kMivoHpglStepsPerInch;
    // Out to the marks, round them and back, at no less than 10 mm/s.
    const double travel = 2.0 * (std::fabs(a) + std::fabs(b)) + std::fabs(ex) + std::fabs(ey);
    const int64_t mmPerSec = std::max<int64_t>(10, m_pCutter ? m_pCutter->SpeedToMmPerSec(m_nSpeed) : m_nSpeed);
    return static_cast<int64_t>(travel / perInch * kMivoMmPerInch / static_cast<double>(mmPerSec) * 1000.0) +
           m_nMarkScanMarginMs;
}

bool CQV_MivoDeviceHpglSensor::ReadSensorMarks(CQV_MivoRegMarksBase* marks, const char* opening)
{
    if (!SensorMarkPositions(marks) || !m_pPort)
        return false;
    double ex = 0, ey = 0;
    MarkSheetExtents(&ex, &ey);
    m_Output = opening;
    FlushCommand();
    // An opening that could not be sent will get no answer, so the wait is spared.
    if (m_nError != MIVO_DEVICE_ERR_NONE)
        return false;
    const QV_MARK_SCAN_CLOCK clock{[this] { return ClockMs(); }, [this](int64_t ms) { PauseMs(ms); },
                                   m_nEmptyReadPauseMs};
    return ReadMarkTokens(marks, ex, ey, MarkScanLimitMs(m_fScanA, m_fScanB, ex, ey), clock);
}
