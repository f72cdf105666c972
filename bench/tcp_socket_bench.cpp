// A long job through the TCP socket against one bare blocking send of the same bytes,
// both to the same loopback reader in the same run, each reader counting the whole job
// before the ratio is printed: the socket's watch for a stalled
// reader and for a cancel must not slow a job that flows.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <vector>

#include "BenchRatio.h"
#include "toolkit/core/CQV_TCPSocket.h"

namespace {

// A listener on loopback whose reader drains each connection as fast as it can.
class DrainingListener {
public:
    DrainingListener()
    {
        m_Fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_Fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(m_Fd, 4);
        socklen_t len = sizeof addr;
        getsockname(m_Fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_Port = ntohs(addr.sin_port);
    }
    ~DrainingListener() { close(m_Fd); }
    int Port() const { return m_Port; }
    // Accepts one connection and reads it to its end on a thread of its own, counting
    // the bytes that arrived into `received`.
    std::thread Drain(size_t& received)
    {
        received = 0;
        return std::thread([this, &received] {
            const int peer = accept(m_Fd, nullptr, nullptr);
            std::vector<char> buffer(64 << 10);
            ssize_t n = 0;
            while ((n = recv(peer, buffer.data(), buffer.size(), 0)) > 0)
                received += static_cast<size_t>(n);
            close(peer);
        });
    }

private:
    int m_Fd = -1;
    int m_Port = 0;
};

int BareConnect(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    return fd;
}

void BM_TcpJob(benchmark::State& state)
{
    const size_t size = static_cast<size_t>(state.range(0)) << 20;
    const std::vector<char> job(size, 'U');
    DrainingListener listener;
    BenchRatio ratio("socket_ms", "bare_ms");
    size_t oursReceived = 0, bareReceived = 0;
    for (auto _ : state) {
        ratio.Ours([&] {
            std::thread reader = listener.Drain(oursReceived);
            CQV_TCPSocket sock(0);
            sock.SetHost("127.0.0.1");
            sock.SetPort(listener.Port());
            sock.Open();
            long written = 0;
            benchmark::DoNotOptimize(sock.Write(job.data(), job.size(), &written));
            sock.Close();
            reader.join();
        });
        ratio.Bare([&] {
            std::thread reader = listener.Drain(bareReceived);
            const int fd = BareConnect(listener.Port());
            size_t done = 0;
            while (done < job.size()) {
                const ssize_t n = send(fd, job.data() + done, job.size() - done, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                done += static_cast<size_t>(n);
            }
            close(fd);
            reader.join();
        });
        // Both readers must have had the whole job.
        if (!BenchRatio::SameResult(state, "bytes the socket delivered", double(oursReceived), double(size)) ||
            !BenchRatio::SameResult(state, "bytes the bare send delivered", double(bareReceived), double(size)))
            return;
    }
    ratio.Report(state, "tcp_job", static_cast<double>(size));
}

}  // namespace

BENCHMARK(BM_TcpJob)->Arg(1)->Arg(4)->Arg(16)->Iterations(5)->Unit(benchmark::kMillisecond);
