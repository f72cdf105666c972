/*
 * Checks HTTP requests against a small local server, then the launching of addresses and the URL
 * text helpers. The server listens before its address is handed out and answers one connection on
 * its own thread, so a blocking Send can run on the test's thread. Reading the recorded request
 * waits for that thread to finish. Method 0 sends a GET and 1 a POST. The launch test points PATH
 * at a dummy opener, so no real program is started.
 */
#include "toolkit/core/CQV_HttpRequest.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>

#include "toolkit/core/CQVNS_Url.h"

namespace {

// Answers one request on 127.0.0.1 with a fixed status and body, keeping the request.
class OneShotServer {
public:
    // Port 0 lets the system pick a free port, which getsockname then reports. Listening starts
    // before the thread, so a client can connect even if accept has not run yet.
    OneShotServer(int status, std::string body) : m_Status(status), m_Body(std::move(body))
    {
        m_Fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_Fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(m_Fd, 1);
        socklen_t len = sizeof addr;
        getsockname(m_Fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_Port = ntohs(addr.sin_port);
        m_Thread = std::thread([this] { Serve(); });
    }
    ~OneShotServer()
    {
        // Wakes an accept that is still waiting when no request came; without it the join could
        // block forever. The descriptor is closed after the thread has stopped using it.
        shutdown(m_Fd, SHUT_RDWR);
        if (m_Thread.joinable())
            m_Thread.join();
        close(m_Fd);
    }
    std::string Url(const char* path = "/v.txt") const
    {
        return "http://127.0.0.1:" + std::to_string(m_Port) + path;
    }
    // Waits for the serving thread, so m_Request is complete and no longer being written. It
    // blocks until a client has connected. The joinable check allows repeated calls, as joining
    // twice would throw.
    std::string Request()
    {
        if (m_Thread.joinable())
            m_Thread.join();
        return m_Request;
    }

private:
    void Serve()
    {
        int c = accept(m_Fd, nullptr, nullptr);
        if (c < 0)
            return;
        char buf[4096];
        size_t headerEnd = std::string::npos;
        size_t want = 0;
        for (;;) {
            ssize_t n = recv(c, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            m_Request.append(buf, size_t(n));
            // Searches all the data received so far, because the blank line that ends the headers
            // may be split between two reads.
            if (headerEnd == std::string::npos && (headerEnd = m_Request.find("\r\n\r\n")) != std::string::npos) {
                size_t cl = m_Request.find("Content-Length: ");
                // 16 is the length of "Content-Length: ". Without that header no body is expected.
                want = cl == std::string::npos ? 0 : std::stoul(m_Request.substr(cl + 16));
            }
            // The 4 covers the blank-line marker. Replying before the body has arrived would leave
            // the recorded request incomplete.
            if (headerEnd != std::string::npos && m_Request.size() >= headerEnd + 4 + want)
                break;
        }
        std::string reply = "HTTP/1.1 " + std::to_string(m_Status) + " X\r\nContent-Length: " +
                            std::to_string(m_Body.size()) + "\r\nConnection: close\r\n\r\n" + m_Body;
        // MSG_NOSIGNAL keeps a client that has already hung up from ending the process with
        // SIGPIPE.
        send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
        close(c);
    }

    int m_Fd = -1;
    int m_Port = 0;
    int m_Status;
    std::string m_Body;
    std::string m_Request;
    std::thread m_Thread;
};

// Gives an empty string when there is no response, since a std::string cannot be built from a null
// pointer.
std::string Response(const CQV_HttpRequest& r)
{
    return r.GetResponseData() ? std::string(r.GetResponseData(), size_t(r.GetResponseLength())) : std::string();
}

} // namespace

TEST(CQV_HttpRequest, GetCollectsTheReply)
{
    OneShotServer server(200, "4.12");
    CQV_HttpRequest request(CQV_String(server.Url().c_str()), 0);
    EXPECT_TRUE(request.Send(true));
    EXPECT_EQ(Response(request), "4.12");
    // rfind with position 0 returns 0 only if the text starts with the pattern.
    EXPECT_EQ(server.Request().rfind("GET /v.txt HTTP/1.1\r\n", 0), 0u);
}

TEST(CQV_HttpRequest, RequestUsedTwiceStartsEachGetEmpty)
{
    CQV_HttpRequest request(0);
    {
        OneShotServer server(200, "first reply");
        request.SetUrl(CQV_String(server.Url().c_str()));
        ASSERT_TRUE(request.Send(true));
    }
    OneShotServer server(200, "2nd");
    request.SetUrl(CQV_String(server.Url().c_str()));
    ASSERT_TRUE(request.Send(true));
    // The second reply is shorter than the first, so leftover bytes would be visible.
    EXPECT_EQ(Response(request), "2nd");
}

// Pins the fault where an error page counted as a successful GET, so its text
// was read as the newest version number.
TEST(CQV_HttpRequest, ErrorStatusIsAFailure)
{
    OneShotServer server(404, "<html>not found</html>");
    CQV_HttpRequest request(CQV_String(server.Url().c_str()), 0);
    EXPECT_FALSE(request.Send(true));
}

TEST(CQV_HttpRequest, UnreachableHostFails)
{
    int port;
    {
        OneShotServer probe(200, "");
        port = std::stoi(probe.Url().substr(17));
        // Wake the server so its thread ends; this request is not checked.
        CQV_HttpRequest wake(CQV_String(probe.Url().c_str()), 0);
        wake.Send(true);
    }
    // The probe is gone and its port closed, so the connection finds no listener.
    CQV_HttpRequest request(CQV_String(("http://127.0.0.1:" + std::to_string(port) + "/").c_str()), 0);
    EXPECT_FALSE(request.Send(true));
    CQV_HttpRequest noUrl(0);
    EXPECT_FALSE(noUrl.Send(true));
}

TEST(CQV_HttpRequest, PostSendsHeadersAndBody)
{
    OneShotServer server(200, "accepted");
    CQV_HttpRequest request(CQV_String(server.Url("/post").c_str()), 1);
    // The embedded null byte separates header lines from the body. Subtracting 1 drops the
    // literal's own terminator but keeps that inner one, which a strlen-based length would stop
    // at.
    const char text[] = "Content-Type: text/plain\r\nX-Mivo:  two\r\nno colon line\n\0payload";
    request.SetRequestText(text, long(sizeof text - 1));
    long length = 0;
    const void* body = request.GetBody(&length);
    ASSERT_EQ(length, 7);
    EXPECT_EQ(std::string(static_cast<const char*>(body), 7), "payload");
    EXPECT_TRUE(request.Send(true));
    EXPECT_EQ(Response(request), "accepted");
    std::string seen = server.Request();
    EXPECT_EQ(seen.rfind("POST /post HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(seen.find("Content-Type: text/plain\r\n"), std::string::npos);
    EXPECT_NE(seen.find("X-Mivo:  two\r\n"), std::string::npos) << "only one blank after the colon is dropped";
    EXPECT_EQ(seen.substr(seen.size() - 7), "payload");
}

TEST(CQV_HttpRequest, PostWithEmptyReplyKeepsThePreviousResponse)
{
    CQV_HttpRequest request(1);
    {
        OneShotServer server(200, "kept");
        request.SetUrl(CQV_String(server.Url().c_str()));
        ASSERT_TRUE(request.Send(true));
    }
    OneShotServer server(200, "");
    // Unlike a GET, a POST with an empty reply fails and keeps the earlier response.
    request.SetUrl(CQV_String(server.Url().c_str()));
    EXPECT_FALSE(request.Send(true));
    EXPECT_EQ(Response(request), "kept");
}

// Regression: the blocking GET kept a reply of any size in memory.
TEST(CQV_HttpRequest, GetRefusesAnOversizedReply)
{
    // One byte over the limit fails, and what is kept stays within it. A reply of exactly the
    // limit passes below.
    OneShotServer server(200, std::string(CQV_HttpRequest::kMaxResponseBytes + 1, 'x'));
    CQV_HttpRequest request(CQV_String(server.Url().c_str()), 0);
    EXPECT_FALSE(request.Send(true));
    EXPECT_LE(size_t(request.GetResponseLength()), CQV_HttpRequest::kMaxResponseBytes);
    server.Request();
    OneShotServer fits(200, std::string(CQV_HttpRequest::kMaxResponseBytes, 'y'));
    CQV_HttpRequest whole(CQV_String(fits.Url().c_str()), 0);
    EXPECT_TRUE(whole.Send(true));
    EXPECT_EQ(size_t(whole.GetResponseLength()), CQV_HttpRequest::kMaxResponseBytes);
}

TEST(CQV_HttpRequest, MethodsThatSendNothing)
{
    // Method 2 is neither GET nor POST, so Send fails.
    CQV_HttpRequest other(CQV_String("http://127.0.0.1:1/"), 2);
    EXPECT_FALSE(other.Send(true));
    CQV_HttpRequest get(CQV_String("http://127.0.0.1:1/"), 0);
    // A GET with false is refused too, and no response buffer exists afterwards.
    EXPECT_FALSE(get.Send(false));
    EXPECT_EQ(get.GetResponseData(), nullptr);
}

TEST(CQV_HttpRequest, LaunchRefusesTextsThatAreNotAddresses)
{
    // None of these starts with a valid scheme; a scheme must begin with a letter, which rules out
    // "1http".
    const char* refused[] = {"", "--help", "/etc/passwd", "no scheme here", "1http://x"};
    for (const char* text : refused) {
        CQVNS_Url url;
        url.SetUrl(text);
        EXPECT_FALSE(url.Launch()) << text;
    }
}

// Regression: any scheme went to the desktop opener ("javascript:", "file:///etc/passwd").
TEST(CQV_HttpRequest, LaunchOpensWebAndMailAddressesOnly)
{
    // A stand-in opener on PATH that does nothing, so that accepted addresses
    // start it and the result shows what was handed over.
    char tmpl[] = "/tmp/mivora_opener_XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const std::string opener = dir + "/xdg-open";
    FILE* f = fopen(opener.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("#!/bin/sh\nexit 0\n", f);
    fclose(f);
    // The script needs the execute bit to be started as a program.
    chmod(opener.c_str(), 0700);
    const char* oldPath = getenv("PATH");
    // Copied before PATH changes, since setenv may invalidate the pointer from getenv.
    const std::string saved = oldPath ? oldPath : "";
    // PATH holds just the temporary folder, so the desktop's real opener cannot be found. The
    // script still runs, as it names its shell by full path and uses only a built-in command.
    setenv("PATH", dir.c_str(), 1);
    // Schemes are matched without regard to case, so "HTTP" opens. "https:" is refused because
    // nothing follows the scheme, and the mail address because of its attach parameter.
    struct Case {
        const char* url;
        bool opened;
    } cases[] = {
        {"https://example.com/help", true},
        {"HTTP://example.com", true},
        {"mailto:help@example.com", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://example.com/x", false},
        {"smb://host/share", false},
        {"https:", false},
        {"mailto:a@b.example?attach=/etc/passwd", false},
    };
    EXPECT_FALSE(CQVNS_Url().Launch());
    for (const Case& c : cases) {
        CQVNS_Url url;
        url.SetUrl(c.url);
        EXPECT_EQ(url.Launch(), c.opened) << c.url;
    }
    setenv("PATH", saved.c_str(), 1);
    // rmdir removes only empty folders, so the script has to go first.
    unlink(opener.c_str());
    rmdir(dir.c_str());
}

TEST(QV_Url, EncodeDecodeAndHelpers)
{
    struct Case {
        const char* name;
        const char* in;
        const char* out;
    };
    // Bytes other than ASCII letters and digits become a percent sign and two upper-case hex
    // digits, so 0xE9 gives "%E9".
    const Case encodes[] = {
        {"space and slash", "a b/c", "a%20b%2Fc"},
        {"high byte", "\xE9", "%E9"},
        {"letters and digits kept", "Az09", "Az09"},
        {"empty", "", ""},
    };
    for (const Case& c : encodes) {
        char* out = QV_UrlEncode(c.in);
        EXPECT_STREQ(out, c.out) << c.name;
        // The encoder returns a new array that the caller must release with delete[].
        delete[] out;
    }
    // A percent sign without two hex digits after it is copied unchanged.
    const Case decodes[] = {
        {"plus and escape", "a+b%41", "a bA"},
        {"lower-case hex", "%2f%e9", "/\xE9"},
        {"percent without digits stays", "100%", "100%"},
        {"percent with one digit stays", "%4", "%4"},
        {"percent with a non-digit", "%zz", "%zz"},
    };
    for (const Case& c : decodes) {
        char buf[32];
        // Decoding works in place, so it needs a writable copy. The result is never longer than
        // the input, since an escape shrinks from three bytes to one.
        strcpy(buf, c.in);
        EXPECT_STREQ(QV_UrlDecode(buf), c.out) << c.name;
    }
    EXPECT_TRUE(QV_IsUrlSafeChar('z'));
    // The hyphen counts as unsafe here, although the URL standard allows it unescaped.
    EXPECT_FALSE(QV_IsUrlSafeChar('-'));
    EXPECT_FALSE(QV_IsUrlSafeChar(0xE9));
    char text[] = "a.b.c";
    // Changes every match in the caller's own array.
    QV_ReplaceChar(text, '.', '_');
    EXPECT_STREQ(text, "a_b_c");
}
