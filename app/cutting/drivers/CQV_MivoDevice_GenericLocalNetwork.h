#pragma once
// Cutters and printers reached through a service on the local network. The cutter
// transport collects a whole job as a cut session file ("cutsession.xml" in the
// user's private temporary folder) and sends it to the peer when the job ends; the
// printer transport collects the bytes in memory and sends them over a raw port.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/cutting/drivers/CQV_MivoDevice_GenericBase.h"
#include "app/cutting/drivers/CQV_MivoLocalNetworkCommandParser.h"
#include "toolkit/core/CQV_Path.h"

class CQV_LocalNetworkServer;
class CQV_LocalNetworkService;
class CQV_TCPSocket;
class CQV_XmlWriter;

class CQV_MivoDevice_GenericLocalNetwork : public CQV_MivoDevice_GenericBase {
public:
    explicit CQV_MivoDevice_GenericLocalNetwork(CQV_MivoCutter* cutter);
    ~CQV_MivoDevice_GenericLocalNetwork() override;

    // The service is named by the port record; nothing is looked up here.
    bool Open(int64_t, int64_t, const char*) override { return true; }
    // Connects to the service, proves the password when the peer asks, and starts
    // the session file.
    bool OpenPort(const QV_SERIAL_SETTINGS* settings) override;
    bool Close() override;
    // One data element per write; false outside a session.
    bool Write(const void* data, size_t length, size_t* written) override;
    bool Read(void*, size_t, size_t* read) override;
    // Ends the session and sends it: "cmd:cutjob;<size>;" and then the file.
    virtual bool Transmit();

    // How long a peer that asks for the password may take with its challenge.
    void SetChallengeTimeout(int ms) { m_nChallengeTimeoutMs = ms; }
    // How long OpenPort waits for the named service to be found.
    void SetDiscoveryWait(int ms) { m_nDiscoveryWaitMs = ms; }
    static constexpr int kDiscoveryWaitMs = 3000;

protected:
    // The browser this transport goes through (the second one for cutters); with start,
    // it is started when it does not run yet.
    virtual CQV_LocalNetworkServer* Browser(bool start);
    bool SessionPath(CQV_Path& path);
    // Copies the settings, ends the browser's connection and finds the service that
    // the port record names, with the settings' password; null when there is none.
    CQV_LocalNetworkService* TakeService(const QV_SERIAL_SETTINGS* settings, CQV_LocalNetworkServer* browser);

private:
    static void OnPeerBytes(const void* data, size_t length, void* user);
    static void OnPeerMessage(CQV_MivoLocalNetworkCommand* message, void* user);
    bool ProvePassword(CQV_LocalNetworkServer* browser, const CQV_String& password);
    void ReleaseBrowser();

    std::unique_ptr<CQV_XmlWriter> m_pWriter;
    CQV_LocalNetworkServer* m_pHeldBrowser = nullptr;  // whose callbacks point here
    CQV_MivoLocalNetworkCommandParser m_PeerParser;
    std::mutex m_PeerMutex;
    std::condition_variable m_PeerChanged;
    std::string m_strPeerNonce;
    int m_nChallengeTimeoutMs = 10000;
    int m_nDiscoveryWaitMs = kDiscoveryWaitMs;
};

class CQV_MivoDevice_GenericAirPrint : public CQV_MivoDevice_GenericLocalNetwork {
public:
    explicit CQV_MivoDevice_GenericAirPrint(CQV_MivoCutter* cutter);
    ~CQV_MivoDevice_GenericAirPrint() override;

    // Resolves the printer service and opens its first raw port that answers (9100,
    // 9101, then 9202).
    bool OpenPort(const QV_SERIAL_SETTINGS* settings) override;
    bool Close() override;
    bool Write(const void* data, size_t length, size_t* written) override;
    // Sends what was collected. A piece the printer refuses is tried again until no
    // byte has moved for the write time-out, or Cancel.
    bool Transmit() override;

    static constexpr size_t kPieceSize = 64;
    static constexpr int kRawPorts[3] = {9100, 9101, 9202};
    // Tests shorten the wait for a port that never answers.
    void SetConnectTimeout(int ms) { m_nConnectTimeoutMs = ms; }
    const std::vector<unsigned char>& GetBuffer() const { return m_Buffer; }
    int GetConnectedPort() const { return m_nConnectedPort; }

protected:
    CQV_LocalNetworkServer* Browser(bool start) override;

private:
    std::unique_ptr<CQV_TCPSocket> m_pSocket;
    std::vector<unsigned char> m_Buffer;
    int m_nConnectTimeoutMs;
    int m_nConnectedPort = 0;
};
