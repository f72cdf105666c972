/*
 * Runs the curl-based HTTP client and its header list against a small socket server inside the
 * same process, so the client tests need no outside network. HttpTest joins the parts: the server
 * answers by path and remembers the last request, the client calls back into a Sink, and each test
 * compares both ends. The server runs on its own thread and stores a request before answering it,
 * so a test can read that request as soon as its own call has returned. Callbacks and the client's
 * address must be set before a request starts. The header list tests need no server and feed bytes
 * or entries straight to the parser.
 */
#include "toolkit/core/CQV_InternetHttp.h"
#include "toolkit/core/QV_HttpSafety_p.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace {

// A one-connection-at-a-time HTTP/1.1 server on 127.0.0.1 for the client tests;
// every response closes its connection.
class TinyHttpServer
{
public:
    struct Received
    {
        std::string method, path, head, body;
    };

    // Port 0 lets the kernel choose a free port, which getsockname then reads back. If bind or
    // listen fails, m_nPort stays 0 and no thread starts; HttpTest::SetUp checks for that.
    TinyHttpServer()
    {
        m_Listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        setsockopt(m_Listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        if (bind(m_Listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(m_Listen, 8) != 0)
            return;
        socklen_t length = sizeof address;
        getsockname(m_Listen, reinterpret_cast<sockaddr*>(&address), &length);
        m_nPort = ntohs(address.sin_port);
        // Started in the body, not in an initialiser, because m_Mutex and m_Last are declared
        // after m_Thread and Serve uses them. By this point all members are constructed.
        m_Thread = std::thread([this] { Serve(); });
    }

    ~TinyHttpServer()
    {
        // The flag has to be set before shutdown wakes accept4; otherwise Serve would see the
        // failed accept, find no stop request and go round again. The socket is closed only after
        // the join, so its number cannot be reused while the thread still accepts on it.
        m_bStop = true;
        shutdown(m_Listen, SHUT_RDWR);
        if (m_Thread.joinable())
            m_Thread.join();
        close(m_Listen);
    }

    std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_nPort); }
    int Port() const { return m_nPort; }

    // Returns a copy taken under the lock, because the server thread may replace m_Last with the
    // next request at any moment.
    Received Last()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Last;
    }

private:
    void Serve()
    {
        while (!m_bStop) {
            const int client = accept4(m_Listen, nullptr, nullptr, SOCK_CLOEXEC);
            // A failed accept ends the loop only during shutdown; any other failure, such as a
            // connection dropped early, is simply retried.
            if (client < 0) {
                if (m_bStop)
                    return;
                continue;
            }
            Handle(client);
            close(client);
        }
    }

    // send may take only part of the data, so the rest is offered again from the offset reached.
    // MSG_NOSIGNAL turns a departed client into an error return; without it SIGPIPE would end the
    // whole test process.
    static bool SendAll(int fd, const std::string& data)
    {
        size_t done = 0;
        while (done < data.size()) {
            const ssize_t n = send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }

    // Every line in headers must bring its own CRLF, since the CRLF added after it forms the blank
    // line that ends the head. An empty headers string works too. Content-Length is counted from
    // body, so "hello world!" announces 12.
    static void Respond(int fd, const std::string& status, const std::string& headers, const std::string& body)
    {
        SendAll(fd, "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size())
                + "\r\nConnection: close\r\n" + headers + "\r\n" + body);
    }

    // Reads one request, records it, then picks the reply by exact path; unknown paths get a 404.
    // A client that hangs up before the head is complete leaves m_Last unchanged and gets no
    // reply.
    void Handle(int fd)
    {
        std::string data;
        char buffer[4096];
        size_t headEnd = std::string::npos;
        while (headEnd == std::string::npos) {
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            data.append(buffer, static_cast<size_t>(n));
            // Searches all the data gathered so far, because the blank line may be split between
            // two recv calls.
            headEnd = data.find("\r\n\r\n");
        }
        Received request;
        // The + 2 keeps the CRLF of the last header line, so a search for the end of any header
        // succeeds even when that header comes last.
        request.head = data.substr(0, headEnd + 2);
        const size_t space1 = request.head.find(' ');
        // For "GET /hello HTTP/1.1" the spaces are at 3 and 10, so the path is the 10 - 3 - 1 = 6
        // characters from index 4.
        const size_t space2 = request.head.find(' ', space1 + 1);
        request.method = request.head.substr(0, space1);
        request.path = request.head.substr(space1 + 1, space2 - space1 - 1);
        size_t contentLength = 0;
        // The match is case-sensitive, and 16 is the length of the searched text. stoul stops at
        // the CR after the digits. Without the header the length stays 0 and the body loop below
        // does not run.
        const size_t at = request.head.find("Content-Length: ");
        if (at != std::string::npos)
            contentLength = std::stoul(request.head.substr(at + 16));
        // The last recv of the head may already have brought some of the body; that part is kept
        // and only the remainder is read.
        request.body = data.substr(headEnd + 4);
        while (request.body.size() < contentLength) {
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            request.body.append(buffer, static_cast<size_t>(n));
        }
        {
            // Must happen before any reply is sent: once the client has its answer, the test may
            // call Last() at once. The lock is released before the reply, so a long transfer does
            // not block Last().
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Last = request;
        }

        const std::string& path = request.path;
        if (path == "/hello") {
            Respond(fd, "200 OK", "Content-Type: text/plain\r\n", "hello world!");
        } else if (path == "/redirect") {
            Respond(fd, "302 Found", "Location: /hello\r\n", "");
        } else if (path == "/redirect-named") {
            Respond(fd, "302 Found", "Location: /download-named\r\nContent-Disposition: attachment; filename=\"moved.html\"\r\n", "");
        } else if (path == "/download-named") {
            Respond(fd, "200 OK", "Content-Disposition: attachment; filename=\"design.svg\"\r\n", "<svg/>");
        } else if (path == "/loop") {
            Respond(fd, "302 Found", "Location: /loop\r\n", "");
        } else if (path == "/redirect-file") {
            Respond(fd, "302 Found", "Location: file:///etc/passwd\r\n", "");
        } else if (path == "/setcookie") {
            Respond(fd, "200 OK", "Set-Cookie: session=abc123; Path=/\r\n", "set");
        } else if (path == "/echo-cookie") {
            // Echoes the value between "Cookie: ", which is 8 characters long, and the end of that
            // line, or "none" when the client sent no cookie.
            const size_t c = request.head.find("Cookie: ");
            std::string cookie = "none";
            if (c != std::string::npos)
                cookie = request.head.substr(c + 8, request.head.find("\r\n", c) - c - 8);
            Respond(fd, "200 OK", "", cookie);
        } else if (path == "/echo") {
            Respond(fd, "200 OK", "", request.body);
        } else if (path == "/download") {
            Respond(fd, "200 OK", "Content-Disposition: attachment; filename=\"../../evil/design.svg\"\r\n",
                "<svg/>");
        } else if (path == "/stream") {
            // Far more than the socket buffers hold; ends when the client goes away.
            const size_t total = 64u * 1024u * 1024u;
            // The head is written by hand because Respond would need the whole 64 MiB body as one
            // string.
            SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(total)
                    + "\r\nConnection: close\r\n\r\n");
            const std::string chunk(16384, 'z');
            // A full run sends 4096 chunks of 16384 bytes. Checking m_bStop lets the destructor's
            // join finish even if a client is still reading.
            for (size_t sent = 0; sent < total && !m_bStop; sent += chunk.size()) {
                if (!SendAll(fd, chunk))
                    break;
            }
        } else {
            Respond(fd, "404 Not Found", "", "not here");
        }
    }

    int m_Listen = -1;
    int m_nPort = 0;
    // Atomic because the test thread sets it while the server thread reads it.
    std::atomic<bool> m_bStop{false};
    std::thread m_Thread;
    std::mutex m_Mutex;
    Received m_Last;
};

// Records what the client reports. The callbacks are static functions that get their Sink back
// through the context pointer, so the Sink must outlive every request that uses it.
struct Sink
{
    std::string body;
    int doneCalls = 0;
    long doneId = 0;
    void* doneContext = nullptr;
    int progressCalls = 0;
    // When set, OnData calls Abort on this client from inside the data callback, that is, in the
    // middle of the transfer.
    CQV_InternetHttp* abortOnData = nullptr;

    static void OnData(const char* bytes, long length, void* context)
    {
        auto* sink = static_cast<Sink*>(context);
        // Appends to what is there, as a body may arrive in several pieces. A test that makes
        // several requests has to clear body between them.
        sink->body.append(bytes, static_cast<size_t>(length));
        if (sink->abortOnData != nullptr)
            sink->abortOnData->Abort();
    }
    // Serves both as the request callback and as the form post callback, so doneCalls counts the
    // two together.
    static void OnDone(long id, void* requestContext, void* context)
    {
        auto* sink = static_cast<Sink*>(context);
        sink->doneCalls++;
        sink->doneId = id;
        sink->doneContext = requestContext;
    }
    static void OnProgress(void* context, double, double, double, double)
    {
        static_cast<Sink*>(context)->progressCalls++;
    }
};

class HttpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // server that is not listening.
        ASSERT_NE(m_Server.Port(), 0);
        ASSERT_TRUE(m_Client.Open());
        m_Client.SetDataCallback(&Sink::OnData, &m_Sink);
        m_Client.SetRequestDoneCallback(&Sink::OnDone, &m_Sink);
        m_Client.SetPostFormDoneCallback(&Sink::OnDone, &m_Sink);
        m_Client.SetProgressCallback(&Sink::OnProgress, &m_Sink);
        m_Client.SetTimeout(60);
    }

    // The id 7 and the address of m_Context are fixed markers that a test can look for in the done
    // callback. Despite the name, the request goes out as a POST once post fields have been set.
    bool Get(const char* path, unsigned long flags = 0)
    {
        m_Client.SetUrl(m_Server.Base().c_str(), path);
        return m_Client.Request(7, flags, &m_Context);
    }

    // Members are destroyed in reverse order, so the client is gone before the server shuts down.
    TinyHttpServer m_Server;
    CQV_InternetHttp_Curl m_Client;
    Sink m_Sink;
    int m_Context = 0;
};

} // namespace

TEST_F(HttpTest, GetDeliversBodyHeadersAndDone)
{
    EXPECT_TRUE(Get("/hello", QV_HTTP_COLLECT_HEADERS));
    EXPECT_EQ(m_Sink.body, "hello world!");
    EXPECT_EQ(m_Sink.doneCalls, 1);
    EXPECT_EQ(m_Sink.doneId, 7);
    EXPECT_EQ(m_Sink.doneContext, &m_Context);
    // 0 is CURLE_OK.
    EXPECT_EQ(m_Client.GetLastResult(), 0);
    EXPECT_EQ(m_Client.GetResponseCode(), 200);
    EXPECT_EQ(m_Server.Last().method, "GET");
    unsigned long length = 0;
    EXPECT_TRUE(m_Client.m_ResponseHeaders.GetContentLength(length));
    EXPECT_EQ(length, 12u);
    // Fatal on purpose: the next line indexes the first entry, which would be invalid in an empty
    // list.
    ASSERT_FALSE(m_Client.m_ResponseHeaders.m_Entries.empty());
    EXPECT_EQ(m_Client.m_ResponseHeaders.m_Entries[0]->first, "HTTP/1.1 200 OK");
}

TEST_F(HttpTest, PostFieldsAreSent)
{
    m_Client.SetPostFields("a+b c", 1);
    EXPECT_TRUE(Get("/echo"));
    EXPECT_EQ(m_Server.Last().method, "POST");
    // The plus sign becomes %2B and the space %20 rather than a plus. The echo then shows that the
    // server's bytes come back unchanged.
    EXPECT_EQ(m_Server.Last().body, "a%2Bb%20c");
    EXPECT_EQ(m_Sink.body, "a%2Bb%20c");
}

// Regression: an error page used to count as a successful request.
TEST_F(HttpTest, NotFoundIsAFailure)
{
    EXPECT_FALSE(Get("/missing"));
    EXPECT_EQ(m_Client.GetResponseCode(), 404);
    // The transfer itself completes here, so the client has to turn the 404 into a non-zero
    // result. The done callback still comes exactly once, as it does on success.
    EXPECT_NE(m_Client.GetLastResult(), 0);
    EXPECT_EQ(m_Sink.doneCalls, 1);
}

TEST_F(HttpTest, RedirectIsFollowed)
{
    EXPECT_TRUE(Get("/redirect", QV_HTTP_COLLECT_HEADERS));
    EXPECT_EQ(m_Sink.body, "hello world!");
    EXPECT_EQ(m_Server.Last().path, "/hello");
    // The headers of both responses follow one another.
    int statusLines = 0;
    for (const auto* entry : m_Client.m_ResponseHeaders.m_Entries) {
        // rfind with start position 0 can match only at the very front, which makes it a prefix
        // test.
        if (entry->first.rfind("HTTP/1.1 ", 0) == 0)
            ++statusLines;
    }
    EXPECT_EQ(statusLines, 2);
}

// Regression: after a redirect the length and the file name came from the redirect's
// own reply (length 0, the redirect page's name) instead of the file's.
TEST_F(HttpTest, FinalReplyHeadersAfterARedirect)
{
    EXPECT_TRUE(Get("/redirect-named", QV_HTTP_COLLECT_HEADERS));
    EXPECT_EQ(m_Sink.body, "<svg/>");
    unsigned long length = 0;
    EXPECT_TRUE(m_Client.m_ResponseHeaders.GetContentLength(length));
    // The 6 bytes of "<svg/>", where the redirect's own reply announced 0.
    EXPECT_EQ(length, 6u);
    CQV_String name;
    ASSERT_TRUE(m_Client.m_ResponseHeaders.GetContentDispositionFileName(name));
    EXPECT_STREQ(name.GetString(), "design.svg");
}

// Regression: a redirect chain could run twenty hops; it now ends after ten.
TEST_F(HttpTest, EndlessRedirectsFail)
{
    EXPECT_FALSE(Get("/loop", QV_HTTP_COLLECT_HEADERS));
    EXPECT_EQ(m_Client.GetLastResult(), CURLE_TOO_MANY_REDIRECTS);
    int statusLines = 0;
    for (const auto* entry : m_Client.m_ResponseHeaders.m_Entries) {
        if (entry->first.rfind("HTTP/1.1 ", 0) == 0)
            ++statusLines;
    }
    // One status line for the first reply plus one for each redirect followed: with a limit of
    // ten, eleven lines.
    EXPECT_EQ(statusLines, kQV_HttpMaxRedirects + 1);
}

// Regression: a secure address could be redirected to plain HTTP.
TEST(HttpRedirects, SecureAddressesStaySecure)
{
    EXPECT_STREQ(QV_RedirectProtocols("https://example.com/a"), "https");
    EXPECT_STREQ(QV_RedirectProtocols("HTTPS://example.com/a"), "https");
    EXPECT_STREQ(QV_RedirectProtocols("http://example.com/a"), "http,https");
    EXPECT_STREQ(QV_RedirectProtocols(nullptr), "http,https");
}

// The server points at a file: address. The request must fail, and no byte of a local file may
// reach the data callback.
TEST_F(HttpTest, RedirectToAnotherSchemeIsRefused)
{
    EXPECT_FALSE(Get("/redirect-file"));
    EXPECT_TRUE(m_Sink.body.empty());
}

TEST_F(HttpTest, CookiesAreKeptBetweenRequests)
{
    // Asked first to show that the client starts without cookies, so the later value can only come
    // from the /setcookie reply.
    EXPECT_TRUE(Get("/echo-cookie"));
    EXPECT_EQ(m_Sink.body, "none");
    m_Sink.body.clear();
    EXPECT_TRUE(Get("/setcookie"));
    m_Sink.body.clear();
    EXPECT_TRUE(Get("/echo-cookie"));
    EXPECT_EQ(m_Sink.body, "session=abc123");
}

TEST_F(HttpTest, FormPostWithAFile)
{
    // A writable array, because mkstemps replaces the XXXXXX in place; the 4 is the length of
    // ".txt", which it leaves alone. That ending also leads to the text/plain part type checked
    // below.
    char name[] = "/tmp/mivora-upload-XXXXXX.txt";
    const int fd = mkstemps(name, 4);
    ASSERT_GE(fd, 0);
    const std::string content = "file content\n";
    ASSERT_EQ(write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
    close(fd);

    auto* text = new CQV_HttpFormField;
    text->m_Name.SetString("title");
    text->m_Value.SetString("My design");
    auto* file = new CQV_HttpFormField;
    file->m_Name.SetString("upload");
    file->m_Value.SetString(name);
    // Kind 1 marks a file field: m_Value is then the path to read, and FindFileFormField returns
    // this field rather than the text one.
    file->m_nKind = 1;
    m_Client.ClearFormFields();
    m_Client.AddFormField(text);
    // A null field must do no harm: the lookup and the post after it still work.
    m_Client.AddFormField(nullptr);
    m_Client.AddFormField(file);
    EXPECT_EQ(m_Client.FindFileFormField(), file);

    m_Client.SetUrl(m_Server.Base().c_str(), "/echo");
    EXPECT_TRUE(m_Client.PostForm(3, 0, nullptr));
    EXPECT_EQ(m_Sink.doneCalls, 1);
    EXPECT_EQ(m_Sink.doneId, 3);
    EXPECT_GT(m_Sink.progressCalls, 0);

    const TinyHttpServer::Received request = m_Server.Last();
    EXPECT_EQ(request.method, "POST");
    EXPECT_NE(request.head.find("multipart/form-data"), std::string::npos);
    // The server never sends "100 Continue", so a client that announced Expect would hold the body
    // back waiting for it.
    EXPECT_EQ(request.head.find("Expect:"), std::string::npos);
    EXPECT_NE(request.body.find("name=\"title\""), std::string::npos);
    EXPECT_NE(request.body.find("My design"), std::string::npos);
    EXPECT_NE(request.body.find("name=\"upload\""), std::string::npos);
    // Cuts off "/tmp/", 5 characters: the file name sent must be the bare name, without the local
    // folder.
    const std::string base = std::string(name).substr(5);
    EXPECT_NE(request.body.find("filename=\"" + base + "\""), std::string::npos);
    EXPECT_NE(request.body.find("Content-Type: text/plain"), std::string::npos);
    EXPECT_NE(request.body.find(content), std::string::npos);
    unlink(name);
}

// Regression: a post whose file cannot be read was reported as done and sent.
TEST_F(HttpTest, FormPostWithAMissingFileFails)
{
    auto* file = new CQV_HttpFormField;
    file->m_Name.SetString("upload");
    file->m_Value.SetString("/nonexistent/mivora/upload.bin");
    file->m_nKind = 1;
    m_Client.AddFormField(file);
    m_Client.SetUrl(m_Server.Base().c_str(), "/echo");
    // Calls PerformPostForm directly, without PostForm, so no id or context is given. A post that
    // cannot read its file must still report done once, along with a non-zero result.
    EXPECT_FALSE(m_Client.PerformPostForm());
    EXPECT_EQ(m_Sink.doneCalls, 1);
    EXPECT_NE(m_Client.GetLastResult(), 0);
}

TEST_F(HttpTest, AbortStopsAProgressReportingTransfer)
{
    m_Sink.abortOnData = &m_Client;
    EXPECT_FALSE(Get("/stream", QV_HTTP_REPORT_PROGRESS));
    EXPECT_EQ(m_Client.GetLastResult(), 42); // aborted by callback
    // Less than the full 64 MiB shows that the transfer stopped early and did not merely get
    // reported as failed.
    EXPECT_LT(m_Sink.body.size(), 64u * 1024u * 1024u);
    EXPECT_EQ(m_Sink.doneCalls, 1);
}

// One client is never opened and the other is the plain base class; both must answer false without
// needing a connection.
TEST_F(HttpTest, AbortOnAClosedClientChangesNothing)
{
    CQV_InternetHttp_Curl closed;
    EXPECT_FALSE(closed.Abort());
    CQV_InternetHttp base;
    EXPECT_FALSE(base.Abort());
    EXPECT_FALSE(base.Request(1, 0, nullptr));
}

namespace {

// Lets a test sleep until the done callback has run on another thread. The mutex guards done and
// doneThread.
struct Waiter
{
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    std::thread::id doneThread;

    static void OnDone(long, void*, void* context)
    {
        auto* waiter = static_cast<Waiter*>(context);
        std::lock_guard<std::mutex> lock(waiter->mutex);
        waiter->done = true;
        waiter->doneThread = std::this_thread::get_id();
        // Notifies while still holding the mutex, so the test cannot wake, return and destroy the
        // Waiter on its stack before notify_all has finished.
        waiter->changed.notify_all();
    }
};

} // namespace

TEST_F(HttpTest, WorkerThreadRequestCallsBackOnTheWorker)
{
    Waiter waiter;
    m_Client.SetRequestDoneCallback(&Waiter::OnDone, &waiter);
    EXPECT_TRUE(Get("/hello", QV_HTTP_WORKER_THREAD));
    std::unique_lock<std::mutex> lock(waiter.mutex);
    // The worker may finish before the wait begins, and a notification sent then is lost. The
    // predicate checks done first, so that case returns at once; the 60 seconds only keep a broken
    // client from hanging the run.
    ASSERT_TRUE(waiter.changed.wait_for(lock, std::chrono::seconds(60), [&] { return waiter.done; }));
    EXPECT_NE(waiter.doneThread, std::this_thread::get_id());
}

// Regression: deleting the client while its worker still ran left the worker
// calling into freed memory.
TEST_F(HttpTest, DeletingTheClientWaitsForItsWorker)
{
    Sink sink;
    auto* client = new CQV_InternetHttp_Curl;
    ASSERT_TRUE(client->Open());
    client->SetDataCallback(&Sink::OnData, &sink);
    client->SetRequestDoneCallback(&Sink::OnDone, &sink);
    client->SetUrl(m_Server.Base().c_str(), "/hello");
    EXPECT_TRUE(client->Request(1, QV_HTTP_WORKER_THREAD, nullptr));
    // The destructor must not return before the worker has finished. That is why sink, a local
    // variable, can be read below without a lock and already holds the whole reply.
    delete client;
    EXPECT_EQ(sink.doneCalls, 1);
    EXPECT_EQ(sink.body, "hello world!");
}

namespace {

// Runs on the client's own worker thread, where the destructor cannot wait for the worker as it
// does in the test above, since a thread cannot join itself.
void DeleteFromCallback(long, void*, void* context)
{
    delete static_cast<CQV_InternetHttp_Curl*>(context);
}

} // namespace

TEST_F(HttpTest, OwnerMayDeleteTheClientInItsDoneCallback)
{
    auto* client = new CQV_InternetHttp_Curl;
    ASSERT_TRUE(client->Open());
    client->SetRequestDoneCallback(&DeleteFromCallback, client);
    client->SetUrl(m_Server.Base().c_str(), "/hello");
    // The callback may delete the client at any time from here on, so the pointer is not used
    // again.
    EXPECT_TRUE(client->Request(1, QV_HTTP_WORKER_THREAD, nullptr));
    // The server serves one connection at a time: this request waits for the first.
    EXPECT_TRUE(Get("/hello"));
}

// A name that climbs out of the folder is no name to save under: the caller names it.
TEST_F(HttpTest, ContentDispositionNameStaysInTheFolder)
{
    EXPECT_TRUE(Get("/download", QV_HTTP_COLLECT_HEADERS));
    CQV_String name("keep");
    // A refused name must leave the caller's string as it was, hence the preset "keep".
    EXPECT_FALSE(m_Client.m_ResponseHeaders.GetContentDispositionFileName(name));
    EXPECT_STREQ(name.GetString(), "keep");
}

TEST(HttpHeaderListTest, ParseStatusLengthAndBlankLine)
{
    CQV_HttpHeaderList list;
    const std::string bytes = "HTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\n";
    list.Parse(bytes.data(), static_cast<long>(bytes.size()));
    // Two header lines, the blank line, and the empty entry opened by the last CRLF for whatever
    // follows: four in all.
    ASSERT_EQ(list.m_Entries.size(), 4u);
    EXPECT_EQ(list.m_Entries[0]->first, "HTTP/1.1 200 OK");
    EXPECT_EQ(list.m_Entries[0]->second, "");
    EXPECT_EQ(list.m_Entries[1]->first, "Content-Length");
    EXPECT_EQ(list.m_Entries[1]->second, " 12");
    EXPECT_EQ(list.m_Entries[2]->first, "");
    EXPECT_EQ(list.m_Entries[3]->first, "");
    unsigned long length = 0;
    EXPECT_TRUE(list.GetContentLength(length));
    EXPECT_EQ(length, 12u);
    // Parse keeps the space after the colon; GetContentLength trims the stored value in place, so
    // " 12" from above has become "12".
    EXPECT_EQ(list.m_Entries[1]->second, "12");
}

TEST(HttpHeaderListTest, ContentLengthInLowerCase)
{
    CQV_HttpHeaderList list;
    list.AddEntry("content-length", " 34 ");
    unsigned long length = 0;
    EXPECT_TRUE(list.GetContentLength(length));
    EXPECT_EQ(length, 34u);
}

TEST(HttpHeaderListTest, AnySplitGivesTheSameEntries)
{
    const std::string bytes = "Date: Mon, 01 Jan 2024 10:11:12 GMT\r\nX: y\r\n";
    // Runs up to and including the full size, so the first or the second piece is empty at the
    // ends and one split falls between CR and LF. Only the first colon divides a line: the colons
    // in the time stay in the value.
    for (size_t split = 0; split <= bytes.size(); ++split) {
        SCOPED_TRACE(split);
        CQV_HttpHeaderList list;
        list.Parse(bytes.data(), static_cast<long>(split));
        list.Parse(bytes.data() + split, static_cast<long>(bytes.size() - split));
        ASSERT_EQ(list.m_Entries.size(), 3u);
        EXPECT_EQ(list.m_Entries[0]->first, "Date");
        EXPECT_EQ(list.m_Entries[0]->second, " Mon, 01 Jan 2024 10:11:12 GMT");
        EXPECT_EQ(list.m_Entries[1]->second, " y");
    }
}

TEST(HttpHeaderListTest, OnlyTheFinalResponseCounts)
{
    CQV_HttpHeaderList list;
    // The 302 status line contains a colon, so it looks like a header, yet it must still count as
    // the start of a new reply. "HTTP/2 200" has neither a minor version nor a reason text.
    const std::string bytes = "HTTP/1.1 100 Continue\r\n\r\n"
                              "HTTP/1.1 302 Found: see Location\r\nContent-Length: 0\r\nLocation: /b\r\n"
                              "Content-Disposition: attachment; filename=\"moved.html\"\r\n\r\n"
                              "HTTP/2 200\r\ncontent-length: 34\r\n\r\n";
    list.Parse(bytes.data(), static_cast<long>(bytes.size()));
    unsigned long length = 0;
    EXPECT_TRUE(list.GetContentLength(length));
    EXPECT_EQ(length, 34u);
    CQV_String name("keep");
    EXPECT_FALSE(list.GetContentDispositionFileName(name)) << "the name was the redirect's";
    EXPECT_STREQ(name.GetString(), "keep");
}

TEST(HttpHeaderListTest, LineFeedWithoutCarriageReturnIsDropped)
{
    CQV_HttpHeaderList list;
    const std::string bytes = "A: b\nc\r\n";
    list.Parse(bytes.data(), static_cast<long>(bytes.size()));
    ASSERT_EQ(list.m_Entries.size(), 2u);
    // The lone LF does not end the line, so "b" and "c" join into one value, and the second entry
    // is the empty one after the CRLF.
    EXPECT_EQ(list.m_Entries[0]->second, " bc");
}

TEST(HttpHeaderListTest, ContentDispositionFileNames)
{
    // One table row: the headers to add and the expected outcome. Where found is false, fileName
    // is "keep", the value the string had before the call.
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, const char*>> entries;
        bool found;
        const char* fileName;
    };
    // Some rows need their C++ escapes undone first: the escaped quote row carries h\"i.svg in the
    // header and must yield h"i.svg. Where a row has two headers, the one without a file name is
    // passed over.
    const Case cases[] = {
        {"plain", {{"Content-Disposition", "attachment; filename=\"a.svg\""}}, true, "a.svg"},
        {"marker missing, later one has it",
            {{"Content-Disposition", "inline"}, {"Content-Disposition", "attachment; filename=\"b.png\""}}, true,
            "b.png"},
        // Regression: an empty name, or one that was only a folder, gave success with no name.
        {"empty name refused", {{"Content-Disposition", "attachment; filename=\"\""}}, false, "keep"},
        {"folder only refused", {{"Content-Disposition", "attachment; filename=\"dir/\""}}, false, "keep"},
        {"no closing quote", {{"Content-Disposition", "attachment; filename=\"c.txt"}}, true, "c.txt"},
        // Regression: HTTP/2 lower-case header names were never matched.
        {"lower-case name (HTTP/2)", {{"content-disposition", "attachment; filename=\"d\""}}, true, "d"},
        // Absolute and climbing names are refused; a plain folder part is dropped.
        {"absolute name refused", {{"Content-Disposition", "filename=\"/etc/cron.d/job\""}}, false, "keep"},
        {"climbing name refused", {{"Content-Disposition", "filename=\"..\\..\\x.exe\""}}, false, "keep"},
        {"climbing slash name refused", {{"Content-Disposition", "filename=\"../x.svg\""}}, false, "keep"},
        {"climbing inside refused", {{"Content-Disposition", "filename=\"a/../../x.svg\""}}, false, "keep"},
        {"drive name refused", {{"Content-Disposition", "filename=\"C:\\Users\\x.exe\""}}, false, "keep"},
        {"backslash root refused", {{"Content-Disposition", "filename=\"\\\\host\\x.exe\""}}, false, "keep"},
        {"folder part dropped", {{"Content-Disposition", "filename=\"designs/job.svg\""}}, true, "job.svg"},
        {"dots inside a name kept", {{"Content-Disposition", "filename=\"a..b.svg\""}}, true, "a..b.svg"},
        {"dot dot refused", {{"Content-Disposition", "filename=\"a/..\""}}, false, "keep"},
        {"control byte refused", {{"Content-Disposition", "filename=\"a\nb\""}}, false, "keep"},
        {"none", {}, false, "keep"},
        // Regression: the name ran on to the last quote of the value.
        {"stops at the closing quote", {{"Content-Disposition", "attachment; filename=\"a.svg\"; size=\"10\""}}, true,
            "a.svg"},
        // Regression: an unquoted name, or the parameter in another case, gave no name.
        {"unquoted", {{"Content-Disposition", "attachment; filename=a.svg"}}, true, "a.svg"},
        {"unquoted before another parameter", {{"Content-Disposition", "attachment; filename=a.svg; size=10"}}, true,
            "a.svg"},
        {"upper-case parameter", {{"Content-Disposition", "attachment; FILENAME=\"a.svg\""}}, true, "a.svg"},
        {"mixed-case parameter, spaces round =", {{"Content-Disposition", "attachment; FileName = \"b c.svg\""}}, true,
            "b c.svg"},
        {"after another parameter", {{"Content-Disposition", "attachment; size=\"10\"; filename=\"e.svg\""}}, true,
            "e.svg"},
        {"semicolon inside the quotes", {{"Content-Disposition", "attachment; filename=\"f;g.svg\""}}, true, "f;g.svg"},
        {"escaped quote", {{"Content-Disposition", "attachment; filename=\"h\\\"i.svg\""}}, true, "h\"i.svg"},
        {"only a longer parameter name", {{"Content-Disposition", "attachment; xfilename=\"j.svg\""}}, false, "keep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_HttpHeaderList list;
        for (const auto& [name, value] : c.entries)
            list.AddEntry(name, value);
        CQV_String fileName("keep");
        EXPECT_EQ(list.GetContentDispositionFileName(fileName), c.found);
        EXPECT_STREQ(fileName.GetString(), c.fileName);
    }
}
