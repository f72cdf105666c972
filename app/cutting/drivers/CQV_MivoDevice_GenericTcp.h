#pragma once
// A cutter reached over TCP at a host and port. It is never found by ids: the user's
// port record (or SetHost) names the host, and OpenPort connects with the settings' port.
#include <memory>
#include <string>

#include "app/cutting/drivers/CQV_MivoDevice_GenericBase.h"

class CQV_TCPSocket;

class CQV_MivoDevice_GenericTcp : public CQV_MivoDevice_GenericBase {
public:
    explicit CQV_MivoDevice_GenericTcp(CQV_MivoCutter* cutter);
    ~CQV_MivoDevice_GenericTcp() override;

    bool Open(int64_t, int64_t, const char*) override { return false; }
    bool OpenPort(const QV_SERIAL_SETTINGS* settings) override;
    bool Close() override;
    bool Write(const void* data, size_t length, size_t* written) override;
    bool Read(void* buffer, size_t length, size_t* read) override;
    bool SetHost(const char* host, int64_t port);

    // Tests shorten the wait for a host that never answers.
    void SetConnectTimeout(int ms) { m_nConnectTimeoutMs = ms; }

private:
    std::unique_ptr<CQV_TCPSocket> m_pSocket;
    int m_nConnectTimeoutMs;
};
