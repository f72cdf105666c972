#pragma once
// The cutter driver as the cutter models create it. Only the part the models need is
// here; the driver base with its cut frame is built on top of it.

#include <cstdint>

class CQV_LogFile;

class CQV_MivoDevice {
public:
    CQV_MivoDevice() = default;
    CQV_MivoDevice(const CQV_MivoDevice&) = delete;
    CQV_MivoDevice& operator=(const CQV_MivoDevice&) = delete;
    virtual ~CQV_MivoDevice() = default;

    virtual void SetLog(CQV_LogFile* log) { m_pLog = log; }
    int64_t GetError() const { return m_nError; }

protected:
    CQV_LogFile* m_pLog = nullptr;
    int64_t m_nError = 0;
};
