// A long job to a network cutter: the TCP transport against a bare socket write of the
// same bytes, to the same loopback reader in the same run, so that the ratio shows
// what the transport's own waits and checks cost.

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "BenchRatio.h"
#include "app/cutting/drivers/CQV_MivoDevice_GenericTcp.h"

namespace {

// Takes one connection at a time and reads everything it is sent.
class LoopbackReader {
public:
    LoopbackReader()
    {
        m_nListen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        bind(m_nListen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(m_nListen, 4);
        getsockname(m_nListen, reinterpret_cast<sockaddr*>(&a), &size);
        m_nPort = ntohs(a.sin_port);
    }
    ~LoopbackReader() { close(m_nListen); }
    // Reads one connection to its end on a thread of its own.
    std::thread Serve(std::atomic<size_t>* got)
    {
        return std::thread([this, got] {
            const int peer = accept(m_nListen, nullptr, nullptr);
            std::vector<char> buffer(1 << 16);
            ssize_t n;
            while ((n = read(peer, buffer.data(), buffer.size())) > 0)
                *got += static_cast<size_t>(n);
            close(peer);
        });
    }
    int m_nPort = 0;

private:
    int m_nListen = -1;
};

void BareWrite(int port, const std::string& job)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    size_t sent = 0;
    while (sent < job.size()) {
        const ssize_t n = send(fd, job.data() + sent, job.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += static_cast<size_t>(n);
    }
    close(fd);
}

void TransportWrite(int port, const std::string& job)
{
    CQV_MivoDevice_GenericTcp tcp(nullptr);
    QV_DEVICE_PORT record;
    record.nKind = QV_PORT_TCP;
    record.strPath.SetString("127.0.0.1");
    tcp.SetPort(&record);
    QV_SERIAL_SETTINGS settings;
    settings.nTcpPort = port;
    if (!tcp.OpenPort(&settings))
        return;
    size_t written = 0;
    tcp.Write(job.data(), job.size(), &written);
    tcp.Close();
}

void TcpJob(benchmark::State& state)
{
    const std::string job(static_cast<size_t>(state.range(0)) << 20, 'x');
    LoopbackReader reader;
    BenchRatio ratio("transport_ms", "socket_ms");
    for (auto _ : state) {
        std::atomic<size_t> got{0};
        std::thread t = reader.Serve(&got);
        ratio.Ours([&] { TransportWrite(reader.m_nPort, job); });
        t.join();
        if (got != job.size())
            state.SkipWithError("the transport lost bytes");
        got = 0;
        t = reader.Serve(&got);
        ratio.Bare([&] { BareWrite(reader.m_nPort, job); });
        t.join();
    }
    ratio.Report(state, "tcp", static_cast<double>(state.range(0)));
}

} // namespace

BENCHMARK(TcpJob)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(5);
