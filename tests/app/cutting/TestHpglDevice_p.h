#pragma once
// The smallest HPGL brand for driver tests: a brand connection whose only cutter is a
// memory transport on plain USB, and a driver with the base's pen moves and a flush that
// writes the output whole.
#include <functional>
#include <string>
#include <vector>

#include "MemoryTransport_p.h"
#include "app/cutting/drivers/CQV_MivoDeviceHpgl.h"
#include "app/cutting/drivers/CQV_MivoUsb_Base.h"

namespace {

class MemoryBrand : public CQV_MivoUsb_Base {
public:
    MemoryTransport* m_pTransport = nullptr;
    bool m_bPresent = true;
    int m_nWritesBeforePull = -1;  // handed to each new transport
    int m_nSearches = 0;
    bool FindAndOpen(CQV_MivoCutter* owner) override
    {
        m_pOwner = owner;
        ++m_nSearches;
        if (!owner || !m_bPresent)
            return false;
        m_pTransport = new MemoryTransport(owner);
        m_pTransport->m_nWritesBeforePull = m_nWritesBeforePull;
        m_pTransport->m_OnWrite = m_OnWrite;
        Hold(m_nSlot, m_pTransport);
        return true;
    }
    bool Close() override
    {
        // Keep what the last transport received for the test to read.
        if (m_pTransport) {
            m_LastSent = m_pTransport->m_Sent;
            m_LastWriteSizes = m_pTransport->m_WriteSizes;
        }
        m_pTransport = nullptr;
        return CQV_MivoUsb_Base::Close();
    }
    std::string m_LastSent;
    std::vector<size_t> m_LastWriteSizes;
    std::function<void()> m_OnWrite;  // handed to each new transport
    Slot m_nSlot = SLOT_USB;           // the kind of transport it stands for
};

class TestHpglDevice : public CQV_MivoDeviceHpgl {
public:
    TestHpglDevice() { m_pPort = &m_Brand; }
    ~TestHpglDevice() override
    {
        CloseJob();
        m_pPort = nullptr;  // the connection is a member and goes before the bases
    }
    bool CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress) override
    {
        return RunCutFrame(settings, progress, "MIVO_Test.txt", "IN;", ".plt");
    }
    void Flush() override
    {
        const std::string text = m_Output;
        if (WriteOutput())
            m_Sent += text;
    }
    void SendSpeedForce(int64_t, int64_t speed, int64_t force) override
    {
        m_Output += "VS" + std::to_string(speed) + ";FS" + std::to_string(force) + ";";
    }
    MemoryBrand m_Brand;
    std::string m_Sent;
};

}  // namespace
