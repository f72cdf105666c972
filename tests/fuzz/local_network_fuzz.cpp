// The bytes a local-network peer sends, as the server reads them: the first byte
// chooses how the rest is cut into chunks, every whole message goes through the
// server's rule with a password required, and a refused peer reads nothing more.

#include <cstdint>
#include <memory>
#include <string>

#include "app/cutting/drivers/CQV_MivoLocalNetworkCommand.h"
#include "app/cutting/drivers/CQV_MivoLocalNetworkCommandParser.h"

namespace {

struct Server {
    CQV_MivoLocalNetworkCommandParser connection;
    std::string password = "fuzz";
};

void OnMessage(CQV_MivoLocalNetworkCommand* message, void* user)
{
    auto* server = static_cast<Server*>(user);
    std::unique_ptr<CQV_MivoLocalNetworkCommand> owned(message);
    QV_LocalNetworkAdmit(server->connection, *owned, server->password);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    Server server;
    server.connection.SetCallback(OnMessage, &server);
    const size_t step = 1 + data[0] % 64;
    for (size_t at = 1; at < size; at += step) {
        const size_t n = size - at < step ? size - at : step;
        if (!server.connection.Feed(data + at, n))
            break;
    }
    return 0;
}
