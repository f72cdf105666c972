/*
 * Writes text to the cutter in paced chunks and runs the registration mark scan, turning the
 * cutter's replies into mark positions. SendMarkLayout has to come before ReadSensorMarks, because
 * it stores the mark distances from which MarkScanLimitMs works out how long to wait. Commands are
 * gathered in m_Output, and once m_nError is set WriteChunked discards them unsent.
 */
#include "app/cutting/CQV_MivoDeviceHpglSensor.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/cutting/CQV_MivoCutter.h"
#include "app/cutting/CQV_MivoCutterSettings.h"
#include "app/cutting/CQV_MivoRegMarksBase.h"
#include "app/cutting/CQV_MivoUsb_Base.h"
#include "app/document/CQV_MivoCutOrientation.h"
#include "app/document/CQV_MivoData.h"
#include "toolkit/core/CQV_LogFile.h"

CQV_MivoDeviceHpglSensor::~CQV_MivoDeviceHpglSensor() = default;

int64_t CQV_MivoDeviceHpglSensor::ClockMs()
{
    // A steady clock does not jump when the system time is changed, so the scan limit holds. Only
    // the difference of two readings has a meaning.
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

void CQV_MivoDeviceHpglSensor::WriteChunked(size_t chunk, int64_t pauseMs)
{
    if (m_Output.empty())
        return;
    // After an error or a cancel the text is dropped, not kept for later; the park of a cancelled
    // job is let through.
    if (m_nError != MIVO_DEVICE_ERR_NONE || (IsCancelled() && !m_bParkingAfterCancel)) {
        m_Output.clear();
        return;
    }
    // chunk must be above 0, or the loop would not advance. With a chunk of 64, 150 bytes go out
    // as 64, 64 and 22.
    for (size_t at = 0; at < m_Output.size(); at += chunk) {
        const size_t length = std::min(chunk, m_Output.size() - at);
        // Starts at 0 so that a missing port counts as a failed write.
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
    // The two distances swap in a vertical document. With corners at 0,0 (1), 800,0 (2) and 0,500
    // (4), a horizontal one gives a = 800 and b = 500, a vertical one a = 500 and b = 800.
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

int64_t CQV_MivoDeviceHpglSensor::MarkScanLimitMs(double a, double b, double ex, double ey)
{
    CQV_MivoCutterSettings* s = GetSettings();
    const double perInch = s && s->m_nUnitsPerInchX > 0 ? static_cast<double>(s->m_nUnitsPerInchX) : 1016.0;
    // Out to the marks, round them and back, at no less than 10 mm/s.
    const double travel = 2.0 * (std::fabs(a) + std::fabs(b)) + std::fabs(ex) + std::fabs(ey);
    const int64_t mmPerSec = std::max<int64_t>(10, m_pCutter ? m_pCutter->SpeedToMmPerSec(m_nSpeed) : m_nSpeed);
    // A travel of 20320 units at 1016 per inch is 20 inches or 508 mm, which at 10 mm/s takes
    // about 50.8 s; the margin is added to that.
    return static_cast<int64_t>(travel / perInch * 25.4 / static_cast<double>(mmPerSec) * 1000.0) +
           m_nMarkScanMarginMs;
}

bool CQV_MivoDeviceHpglSensor::ReadSensorMarks(CQV_MivoRegMarksBase* marks, const char* opening)
{
    CQV_MivoRegMarkPositions* p = SensorMarkPositions(marks);
    if (!p || !m_pPort)
        return false;
    double w = 12.0, h = 12.0;
    if (m_pDocument)
        m_pDocument->GetMaterialSize(&w, &h);
    // Height goes in as x and width as y. The results serve twice: in the time limit and as the
    // far edges from which the replies are subtracted below.
    double ex = h * 96.0, ey = w * 96.0;
    if (m_pCutter)
        m_pCutter->ToDeviceCoordinates(&ex, &ey, h * 96.0, w * 96.0);
    m_Output = opening;
    FlushCommand();
    if (m_nError != MIVO_DEVICE_ERR_NONE)
        return false;
    std::vector<std::string> tokens;
    std::string token;
    bool inToken = false;
    const int64_t start = ClockMs();
    const int64_t limit = MarkScanLimitMs(m_fScanA, m_fScanB, ex, ey);
    // Four positions and a closing "!OK" are expected. token and inToken live outside the loop
    // because a reply may be split over several reads.
    while (tokens.size() < 5) {
        if (IsCancelled())
            return false;
        char buffer[64];
        size_t got = 0;
        if (!m_pPort->Read(buffer, sizeof buffer, &got)) {
            if (m_pLog)
                m_pLog->Log("Mark scan: the connection failed");
            return false;
        }
        for (size_t i = 0; i < got && tokens.size() < 5; ++i) {
            const char c = buffer[i];
            // This character ends the scan wherever it turns up, even inside a reply.
            if (c == '@') {
                if (m_pLog)
                    m_pLog->Log("Mark scan: the cutter found no mark");
                return false;
            }
            if (inToken) {
                if (c == ';') {
                    tokens.push_back(token);
                    inToken = false;
                } else {
                    token += c;
                }
            } else if (c == '!') {
                token = "!";
                inToken = true;
            }
        }
        // The limit is checked only when a read brings nothing, and it counts from the start of
        // the scan, not from the last data.
        if (got == 0) {
            if (ClockMs() - start > limit) {
                if (m_pLog)
                    m_pLog->Log("Mark scan: no answer in %d ms", static_cast<int>(limit));
                return false;
            }
            PauseMs(m_nEmptyReadPauseMs);
        }
    }
    if (tokens[4] != "!OK")
        return false;
    const bool vertical = m_pDocument && m_pDocument->m_Orientation == 1;
    // Token i gives the read position kTarget[vertical][i] (1 to 4).
    static const int kTarget[2][4] = {{2, 1, 4, 3}, {3, 2, 1, 4}};
    for (int i = 0; i < 4; ++i) {
        int64_t x = 0, y = 0;
        if (!ParseReply(tokens[static_cast<size_t>(i)].c_str(), &x, &y))
            return false;
        // With ex 1500, ey 1200 and a reply of 200,300, a horizontal document gets 1000,300 and a
        // vertical one 1200,1000.
        const double rx = vertical ? std::trunc(ex - static_cast<double>(y)) : std::trunc(ey - static_cast<double>(x));
        const double ry = vertical ? std::trunc(ey - static_cast<double>(x)) : static_cast<double>(y);
        switch (kTarget[vertical][i]) {
        case 1: p->SetReadPosition1(rx, ry); break;
        case 2: p->SetReadPosition2(rx, ry); break;
        case 3: p->SetReadPosition3(rx, ry); break;
        default: p->SetReadPosition4(rx, ry); break;
        }
    }
    return true;
}
