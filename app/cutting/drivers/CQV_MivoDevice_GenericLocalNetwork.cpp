/*
 * Sends cutting jobs to peers found on the local network, in two ways that share service discovery
 * and browser handling. The cutter transport connects and answers a password challenge in
 * OpenPort, appends the writes to an XML session file, and sends that file in Transmit. The
 * printer transport opens a raw TCP port in OpenPort, gathers the writes in memory and pushes them
 * out in small pieces in Transmit. Calls go OpenPort, Write, Transmit, Close, as Close throws away
 * what was collected. Peer data arrives through a browser callback, so the parser and the
 * challenge are guarded by a mutex.
 */
#include "app/cutting/drivers/CQV_MivoDevice_GenericLocalNetwork.h"

#include <chrono>
#include <thread>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/drivers/CQV_MivoLocalNetworkCommand.h"
#include "toolkit/core/CQV_LogFile.h"
#include "toolkit/core/CQV_TCPSocket.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "toolkit/core/QV_Base64.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/devices/CQV_LocalNetworkServer.h"
#include "toolkit/devices/CQV_LocalNetworkService.h"
#include "toolkit/devices/QV_LocalNetworkBrowsers.h"

namespace {

// OpenPort writes this file and Transmit reads it back; both get its path from SessionPath, so the
// two must keep resolving to the same place.
constexpr char kSessionFile[] = "cutsession.xml";
// A write time-out of 0 in the settings means this long, never "wait forever".
constexpr int64_t kDefaultWriteTimeoutMs = 10000;

} // namespace

// ---- cut sessions to a peer

CQV_MivoDevice_GenericLocalNetwork::CQV_MivoDevice_GenericLocalNetwork(CQV_MivoCutter* cutter)
    : CQV_MivoDevice_GenericBase(cutter)
{
    m_Port.nKind = QV_PORT_LOCALNET;
    m_PeerParser.SetCallback(OnPeerMessage, this);
}

// The browser outlives this object, so its callback must be unhooked here or it would call into
// freed memory.
CQV_MivoDevice_GenericLocalNetwork::~CQV_MivoDevice_GenericLocalNetwork() { ReleaseBrowser(); }

// The cutter browser runs from the first send of this kind on, as from a connection list.
CQV_LocalNetworkServer* CQV_MivoDevice_GenericLocalNetwork::Browser(bool start)
{
    LOCAL_NETWORK_BROWSERS* browsers = Mivo_GetLocalNetworkBrowsers();
    if (start)
        Mivo_StartBrowser2(browsers);
    return browsers->pBrowser2;
}

CQV_LocalNetworkService* CQV_MivoDevice_GenericLocalNetwork::TakeService(const QV_SERIAL_SETTINGS* settings,
                                                                          CQV_LocalNetworkServer* browser)
{
    // Null settings keep those already held in m_Serial, including the password handed to the
    // service below.
    if (settings)
        QV_SerialSettingsCopy(&m_Serial, settings);
    if (!browser)
        return nullptr;
    // An earlier connection is ended before the lookup, so the browser is free for the service
    // wanted now.
    if (browser->GetConnectedService())
        browser->Disconnect(browser->GetConnectedService());
    // A browser started for this send has found nothing yet: give discovery a moment.
    CQV_LocalNetworkService* service = browser->FindService(m_Port.strPath.GetString());
    // A steady clock keeps the deadline right when the system time is changed. With the default of
    // 3000 ms and 50 ms between lookups, a missing service costs about 60 tries; a wait of 0
    // leaves just the first lookup.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_nDiscoveryWaitMs);
    while (!service && !IsCancelled() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        service = browser->FindService(m_Port.strPath.GetString());
    }
    // The password travels on the service record, and is replaced even when the new one is empty,
    // so none is left over from an earlier send.
    if (service)
        service->m_strPassword = m_Serial.strPassword;
    return service;
}

bool CQV_MivoDevice_GenericLocalNetwork::SessionPath(CQV_Path& path)
{
    return QV_GetTempFilePath(&path, kSessionFile, true);
}

void CQV_MivoDevice_GenericLocalNetwork::OnPeerBytes(const void* data, size_t length, void* user)
{
    auto* self = static_cast<CQV_MivoDevice_GenericLocalNetwork*>(user);
    // The lock covers the parser and the nonce it yields; ProvePassword waits on the same mutex.
    // The notification follows the feed, so the waiter sees the new state when it wakes.
    std::lock_guard<std::mutex> lock(self->m_PeerMutex);
    self->m_PeerParser.Feed(data, length);
    self->m_PeerChanged.notify_all();
}

void CQV_MivoDevice_GenericLocalNetwork::OnPeerMessage(CQV_MivoLocalNetworkCommand* message, void* user)
{
    auto* self = static_cast<CQV_MivoDevice_GenericLocalNetwork*>(user);
    // The message belongs to this callback from here on and is freed whatever its kind. No lock is
    // taken here: the caller must hold m_PeerMutex, as OnPeerBytes does while it feeds the parser.
    std::unique_ptr<CQV_MivoLocalNetworkCommand> owned(message);
    if (owned->m_nKind == 3)
        self->m_strPeerNonce = static_cast<CQV_MivoLocalNetworkCommand_Nonce*>(owned.get())->m_strNonce;
}

void CQV_MivoDevice_GenericLocalNetwork::ReleaseBrowser()
{
    if (!m_pHeldBrowser)
        return;
    // Another transport may have hooked itself into the same browser since. Its callback is left
    // alone then, and only our own pointer is dropped.
    if (m_pHeldBrowser->m_pUser == this) {
        m_pHeldBrowser->m_OnDataReceived = nullptr;
        m_pHeldBrowser->m_pUser = nullptr;
    }
    m_pHeldBrowser = nullptr;
}

// A peer that wants the password sends its challenge first; the answer is its keyed
// digest, so the password itself never goes over the network.
bool CQV_MivoDevice_GenericLocalNetwork::ProvePassword(CQV_LocalNetworkServer* browser, const CQV_String& password)
{
    // Without a password there is nothing to prove, so the connection counts as ready at once and
    // no challenge is waited for.
    if (password.GetLength() == 0)
        return true;
    std::string nonce;
    {
        std::unique_lock<std::mutex> lock(m_PeerMutex);
        // The condition is tested before the first sleep too, so a challenge that came in during
        // Connect is not missed. A parser failure ends the wait early, as no challenge can be
        // expected after it.
        m_PeerChanged.wait_for(lock, std::chrono::milliseconds(m_nChallengeTimeoutMs),
                               [&] { return !m_strPeerNonce.empty() || m_PeerParser.HasFailed() || IsCancelled(); });
        // The nonce is copied under the lock; the digest and the send then run without it, so
        // incoming bytes are not held up meanwhile.
        nonce = m_strPeerNonce;
    }
    // An empty nonce covers the time-out, a parser failure and a cancel alike; all three refuse
    // the connection.
    if (nonce.empty()) {
        if (m_pLog)
            m_pLog->Log("The network cutter sent no password challenge");
        return false;
    }
    CQV_MivoLocalNetworkCommand_Auth auth;
    if (!QV_AuthMakeDigest(&auth, password.GetString(), nonce))
        return false;
    const std::string message = QV_LocalNetworkHeader("auth", auth.m_strDigest.size()) + auth.m_strDigest;
    return browser->Send(message.data(), message.size()) > 0;
}

bool CQV_MivoDevice_GenericLocalNetwork::OpenPort(const QV_SERIAL_SETTINGS* settings)
{
    CQV_LocalNetworkServer* browser = Browser(true);
    CQV_LocalNetworkService* service = TakeService(settings, browser);
    if (!service)
        return false;
    {
        // A challenge or half a message from an earlier connection must not be answered on this
        // one, so both are cleared before the callback is hooked up.
        std::lock_guard<std::mutex> lock(m_PeerMutex);
        m_PeerParser.Reset();
        m_strPeerNonce.clear();
    }
    ReleaseBrowser();
    m_pHeldBrowser = browser;
    // The user pointer is set before the callback that needs it, and both before Connect, since
    // the peer may send its challenge as soon as it is connected.
    browser->m_pUser = this;
    browser->m_OnDataReceived = OnPeerBytes;
    // The proof is tried only after a successful connect. Either failure disconnects and unhooks
    // the callback, and no session file is begun.
    if (!browser->Connect(service) || !ProvePassword(browser, m_Serial.strPassword)) {
        browser->Disconnect(browser->GetConnectedService());
        ReleaseBrowser();
        return false;
    }
    CQV_Path path;
    if (!SessionPath(path))
        return false;
    m_pWriter = std::make_unique<CQV_XmlWriter>();
    CQV_FileWriterSettings fileSettings;
    if (!m_pWriter->Open(path, fileSettings, true)) {
        // A writer that exists means an open session to Write and Transmit, so one that could not
        // open its file must not stay.
        m_pWriter.reset();
        return false;
    }
    m_pWriter->WriteText("<mivo_cut_session>\n");
    if (m_pCutter)
        m_pCutter->WriteCutterXml(*m_pWriter);
    return true;
}

bool CQV_MivoDevice_GenericLocalNetwork::Write(const void* data, size_t length, size_t* written)
{
    if (written)
        *written = 0;
    if (!m_pWriter || (!data && length > 0))
        return false;
    // Job bytes may hold quotes, zeros or control codes that an XML attribute cannot carry. Base64
    // uses none of these, so the text needs no escaping: the bytes "ABC" become <data c="QUJD" />.
    std::vector<unsigned char> text;
    if (!QV_Base64Encode(text, data, static_cast<long>(length)))
        return false;
    // WriteText gets a bare pointer with no length, so the encoded text needs an end mark.
    text.push_back(0);
    m_pWriter->WriteText("<data c=\"");
    m_pWriter->WriteText(reinterpret_cast<const char*>(text.data()));
    m_pWriter->WriteText("\" />\n");
    // The count is of the caller's bytes, not of the longer encoded text.
    if (written)
        *written = length;
    return true;
}

bool CQV_MivoDevice_GenericLocalNetwork::Read(void*, size_t, size_t* read)
{
    if (read)
        *read = 0;
    return false;
}

bool CQV_MivoDevice_GenericLocalNetwork::Close()
{
    m_pWriter.reset();  // an unfinished session never goes out
    // Closing asks for the browser without starting one; when there is none, the answer is false.
    CQV_LocalNetworkServer* browser = Browser(false);
    if (browser && browser->GetConnectedService())
        browser->Disconnect(browser->GetConnectedService());
    ReleaseBrowser();
    return browser != nullptr;
}

bool CQV_MivoDevice_GenericLocalNetwork::Transmit()
{
    if (m_pWriter) {
        m_pWriter->WriteText("</mivo_cut_session>");
        // The file is closed before it is read back, so that text still buffered in the writer
        // reaches it. Dropping the writer also ends the session: a later Write answers false.
        const bool closed = m_pWriter->Close();
        m_pWriter.reset();
        if (!closed)
            return false;
    }
    CQV_LocalNetworkServer* browser = Browser(false);
    if (!browser)
        return false;
    CQV_Path path;
    if (!SessionPath(path))
        return false;
    size_t size = 0;
    std::unique_ptr<char[]> file(QV_ReadWholeFile(path, &size));
    if (!file)
        return false;
    // The header announces the file's exact byte count and goes out first, in its own send; the
    // file follows only when the header went.
    const std::string header = QV_LocalNetworkHeader("cutjob", size);
    if (browser->Send(header.data(), header.size()) <= 0)
        return false;
    return browser->Send(file.get(), size) != 0;
}

// ---- raw jobs to a network printer

constexpr int CQV_MivoDevice_GenericAirPrint::kRawPorts[3];

CQV_MivoDevice_GenericAirPrint::CQV_MivoDevice_GenericAirPrint(CQV_MivoCutter* cutter)
    : CQV_MivoDevice_GenericLocalNetwork(cutter), m_nConnectTimeoutMs(CQV_TCPSocket::kConnectTimeoutMs)
{
    // Replaces the port kind that the base constructor has just set.
    m_Port.nKind = QV_PORT_AIRPRINT;
}

CQV_MivoDevice_GenericAirPrint::~CQV_MivoDevice_GenericAirPrint() = default;

CQV_LocalNetworkServer* CQV_MivoDevice_GenericAirPrint::Browser(bool start)
{
    LOCAL_NETWORK_BROWSERS* browsers = Mivo_GetLocalNetworkBrowsers();
    if (start)
        Mivo_StartBrowser3(browsers);
    return browsers->pBrowser3;
}

bool CQV_MivoDevice_GenericAirPrint::OpenPort(const QV_SERIAL_SETTINGS* settings)
{
    // A new job starts empty, even when the last one was never closed.
    m_Buffer.clear();
    m_nConnectedPort = 0;
    CQV_LocalNetworkServer* browser = Browser(true);
    CQV_LocalNetworkService* service = TakeService(settings, browser);
    if (!service)
        return false;
    QV_HOST_AND_PORT where;
    if (!browser->Resolve(service, &where))
        return false;
    m_pSocket = std::make_unique<CQV_TCPSocket>(0);
    m_pSocket->SetHost(where.strHost.GetString());
    m_pSocket->SetConnectTimeout(m_nConnectTimeoutMs);
    // One socket serves all the tries, and the first port that opens wins: if 9100 refuses and
    // 9101 accepts, 9202 is never tried and m_nConnectedPort is 9101.
    for (int port : kRawPorts) {
        m_pSocket->SetPort(port);
        if (m_pSocket->Open()) {
            m_nConnectedPort = port;
            return true;
        }
    }
    m_pSocket.reset();
    return false;
}

bool CQV_MivoDevice_GenericAirPrint::Write(const void* data, size_t length, size_t* written)
{
    if (written)
        *written = 0;
    if (!data && length > 0)
        return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Nothing is sent yet, so success only means that the bytes are stored for Transmit.
    m_Buffer.insert(m_Buffer.end(), bytes, bytes + length);
    if (written)
        *written = length;
    return true;
}

bool CQV_MivoDevice_GenericAirPrint::Close()
{
    if (m_pSocket)
        m_pSocket->Close();
    m_pSocket.reset();
    m_nConnectedPort = 0;
    CQV_LocalNetworkServer* browser = Browser(false);
    if (browser && browser->GetConnectedService())
        browser->Disconnect(browser->GetConnectedService());
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity of a
    // large job.
    std::vector<unsigned char>().swap(m_Buffer);
    return browser != nullptr;
}

bool CQV_MivoDevice_GenericAirPrint::Transmit()
{
    // With no raw socket open, the collected bytes go through the browser's connection in a single
    // send.
    if (!m_pSocket) {
        CQV_LocalNetworkServer* browser = Browser(false);
        if (!browser || m_Buffer.empty())
            return false;
        return browser->Send(m_Buffer.data(), m_Buffer.size()) > 0;
    }
    // A time-out of 2500 is used as it is; 0 or a negative one becomes 10000.
    const int64_t timeoutMs = m_Serial.nWriteTimeout > 0 ? m_Serial.nWriteTimeout : kDefaultWriteTimeoutMs;
    auto lastMove = std::chrono::steady_clock::now();
    size_t at = 0;
    while (at < m_Buffer.size()) {
        // A buffer of 150 bytes goes as 64, 64 and 22. If the second write takes only 40, the
        // position is 104 and the next piece is the remaining 46.
        const size_t piece = std::min(kPieceSize, m_Buffer.size() - at);
        long sent = 0;
        const bool ok = m_pSocket->Write(m_Buffer.data() + at, piece, &sent);
        // Bytes that went are counted even when the write reports failure, so a retry does not
        // send them twice. They also restart the idle clock: a slow printer may take far longer
        // than the time-out in total.
        if (sent > 0) {
            at += static_cast<size_t>(sent);
            lastMove = std::chrono::steady_clock::now();
        }
        if (ok && sent > 0)
            continue;
        if (IsCancelled())
            return false;
        const auto idle =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - lastMove);
        if (idle.count() >= timeoutMs) {
            if (m_pLog)
                m_pLog->Log("Printer took no data for %lld ms: %lld of %lld bytes sent",
                            static_cast<long long>(idle.count()), static_cast<long long>(at),
                            static_cast<long long>(m_Buffer.size()));
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
