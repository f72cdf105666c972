#pragma once
// Drivers that speak the mark-reading strings of the self-reading cutters through the
// driver interface, over the brand's serial connection. The sensor one sends the
// layout ":TB;SN1,1;!1:0,0;" with the three far corners and the scan ":OZ;", answered
// by four "!n:x,y" replies and "!OK"; the camera one asks "DETECT x,y,size,n;" per mark
// and polls "mark_status;", "mark_x;" and "mark_y;". They stand in for the brand
// drivers in the tests of the reading and of the correction computed from it. Every
// wait is bounded and ends on Cancel; a failed reading sets its error, puts the reason
// in words on the progress and leaves the correction alone.
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "app/cutting/CQV_MivoCutter.h"
#include "app/cutting/CQV_MivoCutterSettings.h"
#include "app/cutting/CQV_MivoDeviceHpgl.h"
#include "app/cutting/CQV_MivoProgress.h"
#include "app/cutting/CQV_MivoRegMarksBase.h"
#include "app/cutting/CQV_MivoUsb_Brands.h"
#include "app/document/CQV_MivoCutOrientation.h"
#include "app/document/CQV_MivoData.h"

// The serial line both drivers speak over, and the failure they share: the error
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

class MarkScanTestDriver : public MarkReadingTestLine {
public:
    enum class Outcome { READ, SILENT, NOT_FOUND, GARBLED, NOT_CONFIRMED, CANCELLED, LOST };

    bool StartRegMarkScan(CQV_MivoRegMarksBase* marks) override
    {
        auto* p = dynamic_cast<CQV_MivoRegMarkPositions*>(marks);
        if (!p)
            return false;
        Mivo_ResetRegMarksTransform();
        const bool vertical = IsVertical();
        const double a = vertical ? p->m_fBottomLeftY - p->m_fTopRightY : p->m_fTopRightX - p->m_fTopLeftX;
        const double b = vertical ? p->m_fTopRightX - p->m_fTopLeftX : p->m_fBottomLeftY - p->m_fTopRightY;
        const auto ia = static_cast<long long>(a), ib = static_cast<long long>(b);
        return Send(":TB;SN1,1;!1:0,0;!2:" + std::to_string(ia) + ",0;!3:0," + std::to_string(ib) + ";!4:" +
                    std::to_string(ia) + "," + std::to_string(ib) + ";");
    }

    bool ReadRegMarks(CQV_MivoRegMarksBase* marks) override
    {
        auto* p = dynamic_cast<CQV_MivoRegMarkPositions*>(marks);
        if (!p)
            return false;
        // Nothing of an earlier reading may be taken for this one.
        p->m_ReadMask = 0;
        if (!Send(":OZ;"))
            return Fail(Outcome::LOST);
        std::vector<std::string> replies;
        const Outcome collected = Collect(&replies);
        if (collected != Outcome::READ)
            return Fail(collected);
        if (replies[4] != "!OK")
            return Fail(Outcome::NOT_CONFIRMED);
        double ex = 0, ey = 0;
        GetSheetExtents(&ex, &ey);
        const bool vertical = IsVertical();
        // Reply n is the mark at read position kSlot[vertical][n] (1 to 4).
        static const int kSlot[2][4] = {{2, 1, 4, 3}, {3, 2, 1, 4}};
        double x[4] = {}, y[4] = {};
        for (int i = 0; i < 4; ++i) {
            int64_t a = 0, b = 0;
            if (!ParseReply(replies[static_cast<size_t>(i)].c_str(), &a, &b))
                return Fail(Outcome::GARBLED);
            x[i] = vertical ? std::trunc(ex - static_cast<double>(b)) : std::trunc(ey - static_cast<double>(a));
            y[i] = vertical ? std::trunc(ey - static_cast<double>(a)) : static_cast<double>(b);
        }
        for (int i = 0; i < 4; ++i) {
            switch (kSlot[vertical][i]) {
            case 1: p->SetReadPosition1(x[i], y[i]); break;
            case 2: p->SetReadPosition2(x[i], y[i]); break;
            case 3: p->SetReadPosition3(x[i], y[i]); break;
            default: p->SetReadPosition4(x[i], y[i]); break;
            }
        }
        m_LastOutcome = Outcome::READ;
        return true;
    }

    // The far corner of the sheet in device units, from which the cutter counts.
    void GetSheetExtents(double* ex, double* ey) const
    {
        double w = 12.0, h = 12.0;
        if (m_pDocument)
            m_pDocument->GetMatSize(&w, &h);
        *ex = m_pCutter ? m_pCutter->InternalToDeviceX(h * 96.0) : h * 1016.0;
        *ey = m_pCutter ? m_pCutter->InternalToDeviceY(w * 96.0) : w * 1016.0;
    }

    int64_t m_nReplyLimitMs = 5000;
    Outcome m_LastOutcome = Outcome::READ;

private:
    bool IsVertical() const { return m_pDocument && m_pDocument->m_Orientation == 1; }

    Outcome Collect(std::vector<std::string>* replies)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_nReplyLimitMs);
        std::string reply;
        bool inReply = false;
        while (replies->size() < 5) {
            if (IsCancelled())
                return Outcome::CANCELLED;
            char buffer[64];
            size_t got = 0;
            // The line itself gives up on Cancel.
            if (!m_pPort->Read(buffer, sizeof buffer, &got))
                return IsCancelled() ? Outcome::CANCELLED : Outcome::LOST;
            for (size_t i = 0; i < got && replies->size() < 5; ++i) {
                const char c = buffer[i];
                if (c == '@')
                    return Outcome::NOT_FOUND;
                if (c == '!') {
                    inReply = true;
                    reply = "!";
                } else if (inReply && c == ';') {
                    inReply = false;
                    replies->push_back(reply);
                } else if (inReply && reply.size() < 63) {
                    reply += c;
                }
            }
            if (std::chrono::steady_clock::now() >= deadline)
                return replies->size() == 4 ? Outcome::NOT_CONFIRMED : Outcome::SILENT;
            if (got == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return Outcome::READ;
    }

    bool Fail(Outcome outcome)
    {
        m_LastOutcome = outcome;
        return FailWith(kMarksNotRead);
    }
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
