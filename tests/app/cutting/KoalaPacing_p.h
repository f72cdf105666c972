#pragma once
// The KOALA-protocol drivers with their clock taken over, and the application folder
// where they look for "BLE.txt" moved to a fresh temporary folder.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "BrandJobFixture_p.h"
#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "tests/support/TestTempDir.h"

// The shipped driver with its clock taken over: each pause is recorded and moves the
// clock on; the connection stands for a Bluetooth LE link when asked.
template <class Driver>
class PacedOnMemory : public OnMemory<Driver> {
public:
    PacedOnMemory(CQV_MivoCutter* cutter, bool le) : OnMemory<Driver>(cutter)
    {
        if (le)
            this->m_Memory.m_nSlot = CQV_MivoUsb_Base::SLOT_BLUETOOTH_LE;
    }
    int64_t ClockMs() override { return m_nNow; }
    void PauseMs(int64_t ms) override
    {
        m_Pauses.push_back(ms);
        m_nNow += ms;
    }
    std::vector<size_t>& Sizes() { return this->m_Memory.m_pTransport->m_WriteSizes; }
    std::string& Sent() { return this->m_Memory.m_pTransport->m_Sent; }
    int64_t m_nNow = 0;
    std::vector<int64_t> m_Pauses;
};

// The application folder in a fresh temporary folder, with a "BLE.txt" when given.
class ApplicationFolderInTemp {
public:
    explicit ApplicationFolderInTemp(const char* bleText = nullptr)
        : m_pContext(Mivo_CreateAppContext(Mivo_GetMainAppOwner()))
    {
        m_Saved = m_pContext->folders[kMivo_FolderApplication];
        m_pContext->folders[kMivo_FolderApplication].SetPath(m_Dir.path);
        if (bleText)
            std::ofstream(m_Dir.path + "/BLE.txt", std::ios::binary) << bleText;
    }
    ~ApplicationFolderInTemp() { m_pContext->folders[kMivo_FolderApplication] = m_Saved; }

private:
    mivora_test::TempDir m_Dir;
    MIVO_APP_CONTEXT* m_pContext;
    CQV_Path m_Saved;
};
