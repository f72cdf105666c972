#pragma once
// A driver that speaks the KNK Force camera's mark-reading strings through the driver
// interface, over a serial connection: it asks "DETECT x,y,size,n;" per mark and polls
// "mark_status;", "mark_x;" and "mark_y;". It stands in for the brand driver in the
// tests of the camera reading and of the correction computed from it (the sensor
// reading is tested through the shipped KOALA driver). Every wait is bounded and ends
// on Cancel; a failed reading sets its error, puts the reason in words on the progress
// and leaves the correction alone.
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/drivers/CQV_MivoDeviceHpgl.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/cutting/drivers/CQV_MivoUsb_Brands.h"
#include "app/document/CQV_MivoCutOrientation.h"
#include "app/document/CQV_MivoData.h"

// The serial line the driver speaks over, and its failure: the error
// set and the reason in words on the progress.
class MarkReadingTestLine : public CQV_MivoDeviceHpgl {
public:
    // The cut controller shows these codes in words: the marks could not be read, and
    // the camera did not find them.
    static constexpr int64_t kMarksNotRead = 25;
    static constexpr int64_t kCameraMarksNotFound = 28;
    static constexpr unsigned long kMarksNotReadText = 3095;

    MarkReadingTestLine() { m_pPort = &m_Connection; }
    ~MarkReadingTestLine() override
    {
        CloseJob();
        m_pPort = nullptr;
    }

protected:
    bool Send(const std::string& text)
    {
        size_t written = 0;
        return m_pPort && m_pPort->Write(text.data(), text.size(), &written) && written == text.size();
    }
    bool FailWith(int64_t error)
    {
        m_nError = error;
        if (m_pProgress)
            m_pProgress->SetStatusId(kMarksNotReadText);
        return false;
    }

private:
    CQV_MivoUsb_Koala m_Connection;
};

// The KNK Force's camera reading: from the mark the user put the camera on (read
// position 3), the camera is sent to each designed mark, shifted as that one was.
class CameraMarkTestDriver : public MarkReadingTestLine {
public:
    bool StartRegMarkScan(CQV_MivoRegMarksBase* marks) override
    {
        auto* p = dynamic_cast<CQV_MivoRegMarks*>(marks);
        if (!p)
            return false;
        Mivo_ResetRegMarksTransform();
        double r3x = 0, r3y = 0;
        p->GetReadPosition3(&r3x, &r3y);
        const double sx = r3x - p->m_fBottomRightX, sy = r3y - p->m_fBottomRightY;
        double ox = 0, oy = 0;
        GetFarCorner(&ox, &oy);
        const auto size = static_cast<int64_t>(p->GetSize() / 25.4 * 1016.0);
        double x = 0, y = 0;
        // Bottom right where the user found it, then top right and top left moved alike.
        if (!Detect(ox - r3x, oy - r3y, size, 1, &x, &y))
            return false;
        p->SetReadPosition3(ox - x, oy - y);
        if (!Detect(ox - (p->m_fTopRightX + sx), oy - (p->m_fTopRightY + sy), size, 0, &x, &y))
            return false;
        p->SetReadPosition2(ox - x, oy - y);
        if (!Detect(ox - (p->m_fTopLeftX + sx), oy - (p->m_fTopLeftY + sy), size, 3, &x, &y))
            return false;
        p->SetReadPosition1(ox - x, oy - y);
        double r[4][2];
        p->GetReadPosition1(&r[0][0], &r[0][1]);
        p->GetReadPosition2(&r[1][0], &r[1][1]);
        p->GetReadPosition3(&r[2][0], &r[2][1]);
        r[3][0] = r[2][0] - (r[1][0] - r[0][0]);
        r[3][1] = r[2][1] - (r[1][1] - r[0][1]);
        // The camera looks beside the blade: the readings move by the pointer's offset
        // less the camera's.
        CQV_MivoCutterSettings* s = GetSettings();
        const double dx = static_cast<double>((s ? s->m_nLaserOffsetX : 0) - m_nCameraOffsetX);
        const double dy = static_cast<double>((s ? s->m_nLaserOffsetY : 0) - m_nCameraOffsetY);
        p->SetReadPosition1(r[0][0] + dx, r[0][1] + dy);
        p->SetReadPosition2(r[1][0] + dx, r[1][1] + dy);
        p->SetReadPosition3(r[2][0] + dx, r[2][1] + dy);
        p->SetReadPosition4(r[3][0] + dx, r[3][1] + dy);
        if (!p->ComputeTransform(m_pDocument))
            return Fail();
        return true;
    }
    bool ReadRegMarks(CQV_MivoRegMarksBase*) override { return true; }

    // The far corner of the sheet, device units: the camera counts back from it.
    void GetFarCorner(double* ox, double* oy) const
    {
        double a = 12.0, b = 12.0;
        if (m_pDocument)
            m_pDocument->GetOrientedMatSize(&a, &b);
        CQV_MivoCutterSettings* s = GetSettings();
        *ox = a * static_cast<double>(s ? s->m_nUnitsPerInchX : 1016);
        *oy = b * static_cast<double>(s ? s->m_nUnitsPerInchY : 1016);
    }

    int64_t m_nReplyLimitMs = 5000;
    int64_t m_nCameraOffsetX = 0, m_nCameraOffsetY = 0;
    // How many marks the camera found before it stopped.
    int m_nFound = 0;

private:
    // Sends a query and reads its "key=value;" answer; false when none comes in time.
    bool Ask(const char* query, std::string* value)
    {
        if (!Send(query))
            return false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_nReplyLimitMs);
        std::string reply;
        for (;;) {
            if (IsCancelled())
                return false;
            char c = 0;
            size_t got = 0;
            if (!m_pPort->Read(&c, 1, &got))
                return false;
            if (got == 1) {
                if (c == ';' && reply.find('=') != std::string::npos) {
                    *value = reply.substr(reply.find('=') + 1);
                    return true;
                }
                if (reply.size() < 63)
                    reply += c;
                continue;
            }
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    bool Detect(double x, double y, int64_t size, int mark, double* foundX, double* foundY)
    {
        const std::string command = "DETECT " + std::to_string(static_cast<long long>(x)) + "," +
                                    std::to_string(static_cast<long long>(y)) + "," +
                                    std::to_string(static_cast<long long>(size)) + "," + std::to_string(mark) + ";";
        if (!Send(command))
            return Fail();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_nReplyLimitMs);
        for (;;) {
            std::string status;
            if (!Ask("mark_status;", &status))
                return Fail();
            const long value = std::strtol(status.c_str(), nullptr, 10);
            if (value == 5)
                return Fail();
            if (value == 4)
                break;
            if (std::chrono::steady_clock::now() >= deadline)
                return Fail();
        }
        std::string mx, my;
        if (!Ask("mark_x;", &mx) || !Ask("mark_y;", &my))
            return Fail();
        *foundX = std::trunc(std::strtod(mx.c_str(), nullptr));
        *foundY = std::trunc(std::strtod(my.c_str(), nullptr));
        ++m_nFound;
        return true;
    }

    bool Fail() { return FailWith(kCameraMarksNotFound); }
};
