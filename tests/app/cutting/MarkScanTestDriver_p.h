#pragma once
// A driver that speaks the sensor cutters' mark-reading strings through the driver
// interface, over the brand's serial connection: the layout ":TB;SN1,1;!1:0,0;" with
// the three far corners, and the scan ":OZ;" answered by four "!n:x,y" replies and
// "!OK". It stands in for the brand drivers in the tests of the reading and of the
// correction computed from it. Every wait is bounded and ends on Cancel; a failed
// reading stores nothing, sets error 25 and puts the reason in words on the progress.
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "app/cutting/CQV_MivoCutter.h"
#include "app/cutting/CQV_MivoDeviceHpgl.h"
#include "app/cutting/CQV_MivoProgress.h"
#include "app/cutting/CQV_MivoRegMarksBase.h"
#include "app/cutting/CQV_MivoUsb_Brands.h"
#include "app/document/CQV_MivoCutOrientation.h"
#include "app/document/CQV_MivoData.h"

class MarkScanTestDriver : public CQV_MivoDeviceHpgl {
public:
    // The marks could not be read; the cut controller shows it in words.
    static constexpr int64_t kMarksNotRead = 25;
    static constexpr unsigned long kMarksNotReadText = 3095;

    enum class Outcome { READ, SILENT, NOT_FOUND, GARBLED, NOT_CONFIRMED, CANCELLED, LOST };

    MarkScanTestDriver() { m_pPort = &m_Connection; }
    ~MarkScanTestDriver() override
    {
        CloseJob();
        m_pPort = nullptr;
    }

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

    bool Send(const std::string& text)
    {
        size_t written = 0;
        return m_pPort && m_pPort->Write(text.data(), text.size(), &written) && written == text.size();
    }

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
        m_nError = kMarksNotRead;
        if (m_pProgress)
            m_pProgress->SetStatusId(kMarksNotReadText);
        return false;
    }

    CQV_MivoUsb_Koala m_Connection;
};
