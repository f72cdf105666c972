#pragma once
// A byte-stream connection to a networked cutter: the network transports open
// one per connection, write command bytes and read the replies.

#include <atomic>
#include <cstddef>
#include <string>

class CQV_TCPSocket {
public:
    // Type 1 checks the port with a datagram socket first; any other type needs
    // a dotted IPv4 host.
    explicit CQV_TCPSocket(int type);
    CQV_TCPSocket(const CQV_TCPSocket&) = delete;
    CQV_TCPSocket& operator=(const CQV_TCPSocket&) = delete;
    virtual ~CQV_TCPSocket();

    bool SetHost(const char* host);
    bool SetHost(const wchar_t* host);
    bool SetPort(int port);
    bool Open();
    bool Close();
    bool IsOpen() const { return m_nSocket >= 0; }
    // True only when every byte went out; *written holds the count sent either way.
    // A reader that keeps draining, however slowly, never fails the write: it fails
    // only when no byte moved for the write time-out, or at once on a cancel.
    bool Write(const void* bytes, size_t length, long* written);
    // Waits for bytes up to the read time-out; true with *got 0 at the end of the stream.
    bool Read(void* buffer, size_t size, size_t* got);
    // 0 or less: the default of kWriteTimeoutMs.
    void SetWriteTimeout(long ms) { m_nWriteTimeoutMs = ms > 0 ? ms : kWriteTimeoutMs; }
    void SetReadTimeout(long ms) { m_nReadTimeoutMs = ms > 0 ? ms : kReadTimeoutMs; }
    long GetWriteTimeout() const { return m_nWriteTimeoutMs; }
    long GetReadTimeout() const { return m_nReadTimeoutMs; }
    // A set flag ends a waiting write or read within kWaitSliceMs.
    void SetCancelFlag(const std::atomic<bool>* flag) { m_pCancel = flag; }
    void SendTestCommands();

    const std::string& GetHost() const { return m_strHost; }
    int GetPort() const { return m_nPort; }

    // A cutter that stops reading or answering must not hold the cut worker forever.
    static constexpr long kWriteTimeoutMs = 10000;
    static constexpr long kReadTimeoutMs = 30000;
    // Waits are cut into slices this long so that a cancel is seen quickly.
    static constexpr int kWaitSliceMs = 50;
    // A host that never answers fails Open after this long.
    static constexpr int kConnectTimeoutMs = 10000;
    void SetConnectTimeout(int ms) { m_nConnectTimeoutMs = ms; }

private:
    std::string m_strHost;
    int m_nSocket = -1;
    int m_nType = 0;
    int m_nPort = 0;
    int m_nConnectTimeoutMs = kConnectTimeoutMs;
    long m_nWriteTimeoutMs = kWriteTimeoutMs;
    long m_nReadTimeoutMs = kReadTimeoutMs;
    const std::atomic<bool>* m_pCancel = nullptr;
};
