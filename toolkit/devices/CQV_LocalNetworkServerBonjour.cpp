/*
 * Finds and announces services through Avahi and carries one TCP connection over IPv4. Avahi's
 * thread runs the discovery callbacks, which fill the service list; a listener thread accepts
 * peers once Publish has opened a port; and a reader thread delivers the bytes of the current
 * connection. Connect and the listener both end in StartReader, which stores the socket in
 * m_nSocket, and whoever atomically takes it out of there closes it. Stop wakes the listener and
 * reader through a pipe and joins them before it releases what they use.
 */
#include "toolkit/devices/CQV_LocalNetworkServerBonjour.h"

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-client/publish.h>
#include <avahi-common/address.h>
#include <avahi-common/error.h>
#include <avahi-common/thread-watch.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "toolkit/core/CQV_LogFile.h"
#include "toolkit/devices/CQV_LocalNetworkService.h"

// Owns the Avahi objects of one run and is the user pointer of the Avahi callbacks, so its address
// must not change while they can run.
struct CQV_LocalNetworkServerBonjour::AVAHI_STATE {
    CQV_LocalNetworkServerBonjour* pOwner = nullptr;
    AvahiThreadedPoll* pPoll = nullptr;
    AvahiClient* pClient = nullptr;
    AvahiServiceBrowser* pBrowser = nullptr;
    AvahiEntryGroup* pGroup = nullptr;

    ~AVAHI_STATE()
    {
        // The thread stops first, so no callback can run during the cleanup. The client goes
        // before the poll object, because its watches are registered there.
        if (pPoll)
            avahi_threaded_poll_stop(pPoll);
        if (pClient)
            avahi_client_free(pClient);  // frees the browser, the group and the resolvers
        if (pPoll)
            avahi_threaded_poll_free(pPoll);
    }
};

namespace {

using AVAHI_STATE = CQV_LocalNetworkServerBonjour::AVAHI_STATE;

void OnClientEvent(AvahiClient*, AvahiClientState state, void* user)
{
    auto* avahi = static_cast<AVAHI_STATE*>(user);
    // Avahi can call this from within avahi_client_new, before pClient is set, so it relies on
    // pOwner alone. A null name empties the whole list.
    if (state == AVAHI_CLIENT_FAILURE && avahi->pOwner)
        avahi->pOwner->RemoveService(nullptr, nullptr);
}

void OnResolved(AvahiServiceResolver* resolver, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent event,
                const char* name, const char*, const char*, const char*, const AvahiAddress* address, uint16_t port,
                AvahiStringList*, AvahiLookupResultFlags, void* user)
{
    auto* avahi = static_cast<AVAHI_STATE*>(user);
    if (event == AVAHI_RESOLVER_FOUND && address) {
        char text[AVAHI_ADDRESS_STR_MAX] = {};
        // The address is stored as dotted text, the form that Connect later gives to inet_pton.
        avahi_address_snprint(text, sizeof text, address);
        avahi->pOwner->AddService(name, text, port);
    }
    // One answer is enough. Freeing the resolver here, after success and failure alike, ends its
    // work.
    avahi_service_resolver_free(resolver);
}

void OnBrowsed(AvahiServiceBrowser*, AvahiIfIndex iface, AvahiProtocol protocol, AvahiBrowserEvent event,
               const char* name, const char* type, const char* domain, AvahiLookupResultFlags, void* user)
{
    auto* avahi = static_cast<AVAHI_STATE*>(user);
    if (event == AVAHI_BROWSER_NEW) {
        // The browse event brings only a name, so the address and port are asked for separately
        // and the service is listed once OnResolved has them. The resolver frees itself there,
        // which is why its pointer is not kept.
        avahi_service_resolver_new(avahi->pClient, iface, protocol, name, type, domain, AVAHI_PROTO_INET,
                                   static_cast<AvahiLookupFlags>(0), OnResolved, avahi);
    } else if (event == AVAHI_BROWSER_REMOVE) {
        // The event carries no address, so the host is taken from the listed service. FindService
        // has released the mutex again by the time RemoveService takes it.
        CQV_LocalNetworkService* gone = avahi->pOwner->FindService(name);
        if (gone)
            avahi->pOwner->RemoveService(name, gone->m_strHost.GetString());
    }
}

// The daemon's answer to the announcement: registering or established counts as
// announced, a collision or a failure does not.
void OnGroupEvent(AvahiEntryGroup*, AvahiEntryGroupState state, void* user)
{
    auto* avahi = static_cast<CQV_LocalNetworkServerBonjour::AVAHI_STATE*>(user);
    if (!avahi || !avahi->pOwner)
        return;
    // The remaining states, such as a group not yet committed, leave the flag as it is.
    if (state == AVAHI_ENTRY_GROUP_COLLISION || state == AVAHI_ENTRY_GROUP_FAILURE)
        avahi->pOwner->SetAnnounced(false);
    else if (state == AVAHI_ENTRY_GROUP_ESTABLISHED || state == AVAHI_ENTRY_GROUP_REGISTERING)
        avahi->pOwner->SetAnnounced(true);
}

int64_t MsSince(std::chrono::steady_clock::time_point start)
{
    // The steady clock is used because a change of the system time must not shorten or stretch a
    // time-out.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

CQV_LocalNetworkServerBonjour::CQV_LocalNetworkServerBonjour()
{
    // Both ends are -1 when there is no pipe, and the code that uses them tests for that.
    if (::pipe2(m_WakePipe, O_CLOEXEC) != 0)
        m_WakePipe[0] = m_WakePipe[1] = -1;
}

CQV_LocalNetworkServerBonjour::~CQV_LocalNetworkServerBonjour()
{
    // Ends the threads that poll the pipe before its descriptors are closed.
    Stop();
    for (int& fd : m_WakePipe)
        if (fd >= 0)
            ::close(fd);
}

void CQV_LocalNetworkServerBonjour::Fail(const std::string& why)
{
    {
        // The lock covers the text alone and is released before the logging, so a slow log does
        // not hold up GetLastError.
        std::lock_guard<std::mutex> lock(m_ErrorMutex);
        m_strError = why;
    }
    if (m_pLog)
        m_pLog->Log("%s", why.c_str());
}

void CQV_LocalNetworkServerBonjour::SetPeerHost(const char* host)
{
    std::lock_guard<std::mutex> lock(m_ConnectionMutex);
    m_strPeerHost = host ? host : "";
}

std::string CQV_LocalNetworkServerBonjour::GetPeerHost()
{
    // Returns a copy made under the lock, since the listener thread may replace the host at any
    // moment.
    std::lock_guard<std::mutex> lock(m_ConnectionMutex);
    return m_strPeerHost;
}

std::string CQV_LocalNetworkServerBonjour::GetLastError()
{
    std::lock_guard<std::mutex> lock(m_ErrorMutex);
    return m_strError;
}

int32_t CQV_LocalNetworkServerBonjour::Start(const CQV_String& type)
{
    // A running browser is left alone, and a different type passed now is ignored until after a
    // Stop.
    if (m_pAvahi)
        return 1;
    const char* text = type.GetString();
    // Kept so that Publish can start the browser again by itself.
    m_strType = text ? text : "";
    if (m_strType.empty()) {
        Fail("The local-network browser was given no service type.");
        return 0;
    }
    // The state stays local until everything runs. Each early return below destroys it, which
    // frees whatever was made so far.
    auto avahi = std::make_unique<AVAHI_STATE>();
    // Set before the client exists, because creating the client can already call OnClientEvent.
    avahi->pOwner = this;
    avahi->pPoll = avahi_threaded_poll_new();
    if (!avahi->pPoll) {
        Fail("The local-network browser cannot start: out of memory.");
        return 0;
    }
    int error = 0;
    avahi->pClient = avahi_client_new(avahi_threaded_poll_get(avahi->pPoll), static_cast<AvahiClientFlags>(0),
                                      OnClientEvent, avahi.get(), &error);
    if (!avahi->pClient) {
        Fail(std::string("The local-network browser cannot start: the service discovery daemon (avahi-daemon) does "
                         "not answer (") +
             avahi_strerror(error) + "). Start avahi-daemon, then try again.");
        return 0;
    }
    avahi->pBrowser =
        avahi_service_browser_new(avahi->pClient, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, m_strType.c_str(), nullptr,
                                  static_cast<AvahiLookupFlags>(0), OnBrowsed, avahi.get());
    if (!avahi->pBrowser) {
        Fail(std::string("The local-network browser cannot look for \"") + m_strType +
             "\": " + avahi_strerror(avahi_client_errno(avahi->pClient)) + ".");
        return 0;
    }
    // The thread starts last, so the calls above need no poll lock. From here on, Avahi calls made
    // from other threads do.
    if (avahi_threaded_poll_start(avahi->pPoll) < 0) {
        Fail("The local-network browser cannot start its thread.");
        return 0;
    }
    m_bStopping = false;
    // Moving the unique_ptr leaves the object where it is, so the raw pointer given to the
    // callbacks stays valid.
    m_pAvahi = std::move(avahi);
    return 1;
}

int32_t CQV_LocalNetworkServerBonjour::Publish(const char* name, int32_t)
{
    if (!name || !*name) {
        Fail("This program cannot be announced on the local network without a name.");
        return 0;
    }
    // After a stop, or when the daemon came later, the announcement needs a client again.
    if (!m_pAvahi && !m_strType.empty())
        Start(CQV_String(m_strType.c_str()));
    // The service listens even where nothing can announce it.
    if (m_nListenSocket < 0) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        socklen_t size = sizeof address;
        // The port is left at 0, so the system picks a free one and getsockname tells which. The
        // announcement needs that number.
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd, 4) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            Fail(std::string("This program cannot take local-network connections: ") + std::strerror(errno) + ".");
            if (fd >= 0)
                ::close(fd);
            return 0;
        }
        m_bStopping = false;
        // The socket must be in the member before the thread starts, because ListenerMain reads it
        // from there.
        m_nListenSocket = fd;
        m_nListenPort = ntohs(address.sin_port);
        m_Listener = std::thread([this] { ListenerMain(); });
    }
    // The listening socket stays open despite the 0, so a peer that knows the port can still
    // connect, and a later call only has to announce it.
    if (!m_pAvahi) {
        // Start said why the daemon cannot be reached.
        return 0;
    }
    // An announcement is made once per run. A second call reports its present state and does not
    // compare the name.
    if (m_pAvahi->pGroup)
        return m_bAnnounced ? 1 : 0;
    // Avahi's thread is running and its objects are not thread-safe, so they are used under the
    // poll lock.
    avahi_threaded_poll_lock(m_pAvahi->pPoll);
    AvahiEntryGroup* group = avahi_entry_group_new(m_pAvahi->pClient, OnGroupEvent, m_pAvahi.get());
    int error = group ? avahi_entry_group_add_service(group, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET,
                                                      static_cast<AvahiPublishFlags>(0), name, m_strType.c_str(),
                                                      nullptr, nullptr, static_cast<uint16_t>(m_nListenPort.load()),
                                                      nullptr)
                      : avahi_client_errno(m_pAvahi->pClient);
    if (error == 0)
        error = avahi_entry_group_commit(group);
    // A group that failed is freed and not stored, so the next call can try again.
    if (error != 0 && group)
        avahi_entry_group_free(group);
    else {
        m_pAvahi->pGroup = group;
        // Counts as announced until the daemon objects. The flag is set while the lock still holds
        // back OnGroupEvent, so it cannot overwrite a collision reported later.
        m_bAnnounced = true;
    }
    avahi_threaded_poll_unlock(m_pAvahi->pPoll);
    if (error != 0) {
        Fail(std::string("This program cannot be announced as \"") + name + "\": " + avahi_strerror(error) + ".");
        return 0;
    }
    m_strPublishedName = name;
    return 1;
}

int32_t CQV_LocalNetworkServerBonjour::Stop()
{
    m_bStopping = true;
    // One byte is enough for both threads: neither reads it, so the pipe stays readable for the
    // other.
    if (m_WakePipe[1] >= 0 && (m_Listener.joinable() || m_Reader.joinable())) {
        const char wake = 1;
        [[maybe_unused]] ssize_t n = ::write(m_WakePipe[1], &wake, 1);
    }
    // The listener goes first because it can start a new reader. Its socket is closed only after
    // the thread that polls it has ended.
    if (m_Listener.joinable())
        m_Listener.join();
    if (m_nListenSocket >= 0)
        ::close(m_nListenSocket);
    m_nListenSocket = -1;
    m_nListenPort = 0;
    m_bAnnounced = false;
    // Closes the connection and reports it while the callbacks' owner is still whole. The argument
    // is not used; there is one connection at most.
    Disconnect(m_pConnectedService);
    StopReader();
    m_pAvahi.reset();
    // Drain the wake byte so that a later start begins quiet.
    if (m_WakePipe[0] >= 0) {
        // Reading an empty pipe would block, so the read end is non-blocking for the drain and
        // gets its former flags back afterwards.
        const int flags = ::fcntl(m_WakePipe[0], F_GETFL);
        ::fcntl(m_WakePipe[0], F_SETFL, flags | O_NONBLOCK);
        char sink[16];
        while (::read(m_WakePipe[0], sink, sizeof sink) > 0) {
        }
        ::fcntl(m_WakePipe[0], F_SETFL, flags);
    }
    m_bStopping = false;
    return 1;
}

bool CQV_LocalNetworkServerBonjour::AddService(const char* name, const char* host, int32_t port)
{
    std::lock_guard<std::mutex> lock(m_ServicesMutex);
    return AddServiceLocked(name, host, port);
}

bool CQV_LocalNetworkServerBonjour::RemoveService(const char* name, const char* host)
{
    std::lock_guard<std::mutex> lock(m_ServicesMutex);
    if (!name) {
        // The daemon went away: nothing it listed can be trusted any more.
        while (!m_Services.m_Services.empty()) {
            // Services are moved, not deleted, because a caller may still hold a pointer to one.
            m_Gone.Add(m_Services.m_Services.back());
            m_Services.m_Services.pop_back();
        }
        return true;
    }
    return RemoveServiceLocked(name, host);
}

bool CQV_LocalNetworkServerBonjour::Resolve(CQV_LocalNetworkService* service, QV_HOST_AND_PORT* where)
{
    if (!service || !where)
        return false;
    // The fields are copied under the lock, since Avahi's thread may change the port of a listed
    // service. The result is true only when there is both a host and a port to connect to.
    std::lock_guard<std::mutex> lock(m_ServicesMutex);
    where->strName = service->m_strName;
    where->strHost = service->m_strHost;
    where->nPort = service->m_nPort;
    return where->strHost.GetLength() > 0 && where->nPort > 0;
}

bool CQV_LocalNetworkServerBonjour::Connect(CQV_LocalNetworkService* service)
{
    QV_HOST_AND_PORT where;
    // Checked before the current connection is dropped, so asking for a service without an address
    // leaves that connection up.
    if (!Resolve(service, &where)) {
        Fail("The local-network service has no address yet; try again in a moment.");
        OnConnectFailed();
        return false;
    }
    Disconnect(m_pConnectedService);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(where.nPort));
    const char* host = where.strHost.GetString();
    // Non-blocking, so that the wait for the peer is limited by kTimeoutMs and not by the system's
    // much longer limit. The flag is removed again once connected.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    bool connected = fd >= 0 && ::inet_pton(AF_INET, host, &address.sin_addr) == 1;
    if (connected && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        connected = errno == EINPROGRESS;
        pollfd p{fd, POLLOUT, 0};
        int soError = 0;
        socklen_t size = sizeof soError;
        // A socket also becomes writable when the connection attempt fails, so SO_ERROR has to
        // tell success from refusal.
        connected = connected && ::poll(&p, 1, kTimeoutMs) == 1 &&
                    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &size) == 0 && soError == 0;
    }
    if (!connected) {
        Fail(std::string("The local-network service \"") + where.strName.GetString() + "\" at " + host +
             " does not take the connection.");
        if (fd >= 0)
            ::close(fd);
        OnConnectFailed();
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Service and host are set before StartReader, which calls OnConnected, so that callback can
    // already ask for both.
    m_pConnectedService = service;
    SetPeerHost(host);
    StartReader(fd, false);
    return true;
}

bool CQV_LocalNetworkServerBonjour::Disconnect(CQV_LocalNetworkService*)
{
    // A thread cannot join itself. Shutting the socket down makes the reader's next recv report
    // the end, and ReaderMain then cleans up and reports the connection as lost.
    if (m_Reader.joinable() && m_Reader.get_id() == std::this_thread::get_id()) {
        // From a callback of the reader: it sees the end of the stream and closes.
        const int fd = m_nSocket.load();
        if (fd >= 0)
            ::shutdown(fd, SHUT_RDWR);
        return fd >= 0;
    }
    // The exchange decides who owns the socket: if the reader has already taken it, this gets -1
    // and leaves closing and reporting to the reader.
    const int fd = m_nSocket.exchange(-1);
    if (fd < 0) {
        // A reader that ended on its own still has to be joined before its thread object can be
        // used again.
        StopReader();
        return false;
    }
    ::shutdown(fd, SHUT_RDWR);
    // The shutdown wakes the reader, so the join can finish. Closing comes after it, because the
    // system could otherwise give the same number to a new file while the reader still uses it.
    StopReader();
    ::close(fd);
    m_pConnectedService = nullptr;
    OnDisconnected();
    return true;
}

int64_t CQV_LocalNetworkServerBonjour::Send(const void* data, size_t length)
{
    const int fd = m_nSocket.load();
    if (fd < 0 || !data || length == 0)
        return 0;
    const char* p = static_cast<const char*>(data);
    size_t sent = 0;
    auto lastMove = std::chrono::steady_clock::now();
    while (sent < length) {
        // MSG_NOSIGNAL turns a closed connection into an error instead of a signal that would end
        // the program. MSG_DONTWAIT keeps this one call from blocking, so the time limit below
        // holds.
        const ssize_t n = ::send(fd, p + sent, length - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            lastMove = std::chrono::steady_clock::now();
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            break;
        // Measured from the last progress, so a large message may take longer than kTimeoutMs as
        // long as the peer keeps taking data.
        const int64_t left = kTimeoutMs - MsSince(lastMove);
        if (left <= 0)
            break;
        // Waits in slices of at most 100 ms: with 3000 ms left it waits up to 100, with 40 left up
        // to 40.
        pollfd w{fd, POLLOUT, 0};
        ::poll(&w, 1, static_cast<int>(left < 100 ? left : 100));
    }
    if (sent < length) {
        // A half-sent message is no message: the caller must not take it as sent.
        Fail("The local-network peer stopped taking data.");
        return 0;
    }
    return static_cast<int64_t>(sent);
}

void CQV_LocalNetworkServerBonjour::StartReader(int fd, bool)
{
    // Assigning to a std::thread that is still joinable would end the program, so a finished
    // earlier reader is joined first.
    StopReader();
    m_nSocket = fd;
    // Runs on the calling thread before the reader exists, so the connected callback has returned
    // before the first data callback of this connection.
    OnConnected();
    m_Reader = std::thread([this, fd] { ReaderMain(fd); });
}

void CQV_LocalNetworkServerBonjour::StopReader()
{
    // Does nothing when called on the reader's own thread, where a join could not succeed.
    if (m_Reader.joinable() && m_Reader.get_id() != std::this_thread::get_id())
        m_Reader.join();
}

void CQV_LocalNetworkServerBonjour::ReaderMain(int fd)
{
    // The buffer is reused for each recv, so its contents last only as long as the OnDataReceived
    // call. TCP keeps no message borders: a callback may get part of a message or several at once.
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        pollfd p[2] = {{fd, POLLIN, 0}, {m_WakePipe[0], POLLIN, 0}};
        // Without a pipe only the socket is polled, and p[1].revents keeps its initial 0.
        if (::poll(p, m_WakePipe[0] >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // m_nSocket still holds the descriptor here, so the Disconnect inside Stop finds it,
        // closes it and reports it.
        if (p[1].revents)
            return;  // stopping: Stop closes the socket
        const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (n > 0) {
            OnDataReceived(buffer.data(), static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Reached when recv gives 0, the orderly end from the peer, or an error other than an
        // interruption.
        break;
    }
    int expected = fd;
    // Succeeds only while m_nSocket still holds this descriptor. If Disconnect has swapped in -1,
    // it is waiting to join this thread and closes the socket itself, so the descriptor is not
    // closed twice.
    if (m_nSocket.compare_exchange_strong(expected, -1)) {
        // The peer went away on its own; a Disconnect takes care of its socket itself.
        ::close(fd);
        m_pConnectedService = nullptr;
        OnConnectionLost();
    }
}

void CQV_LocalNetworkServerBonjour::ListenerMain()
{
    for (;;) {
        pollfd p[2] = {{m_nListenSocket, POLLIN, 0}, {m_WakePipe[0], POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // The wake byte is left in the pipe on purpose, for the reader to see as well.
        if (p[1].revents || m_bStopping)
            return;
        sockaddr_in from{};
        socklen_t size = sizeof from;
        const int peer = ::accept4(m_nListenSocket, reinterpret_cast<sockaddr*>(&from), &size, SOCK_CLOEXEC);
        // A peer that gave up between poll and accept is no reason to stop listening.
        if (peer < 0)
            continue;
        // One peer at a time: a second one is turned away until the first has gone.
        if (m_nSocket.load() >= 0) {
            ::close(peer);
            continue;
        }
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        // Set before StartReader, so the connected callback can ask who the peer is. No listed
        // service belongs to an incoming peer, so m_pConnectedService is not set here.
        SetPeerHost(text);
        StartReader(peer, true);
    }
}
