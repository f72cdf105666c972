/*
 * Sends GET and POST requests through libcurl and keeps the reply in memory. The setters gather
 * address, headers and body, and Send picks a path by method and by whether the caller waits. Each
 * path packs its input into a PostData and hands it to Perform, which uses a fresh curl handle per
 * transfer. A background POST therefore shares nothing with the request object. The functions at
 * the end encode and decode query text.
 */
#include "toolkit/core/CQV_HttpRequest.h"

#include <curl/curl.h>

#include <cstring>
#include <mutex>
#include <thread>

#include "toolkit/core/CQVNS_Url.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/QV_HttpSafety_p.h"

namespace {

// Spare room added whenever the reply buffer grows: 10 bytes appended to an empty buffer allocate
// 1024010.
constexpr long kResponseSlack = 1024000;

// Perform can run on several threads at once through StartPost, so the global setup goes through
// call_once.
void InitCurlOnce()
{
    static std::once_flag s_Once;
    std::call_once(s_Once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

size_t CollectBytes(char* pData, size_t size, size_t count, void* pUser)
{
    auto* reply = static_cast<std::string*>(pUser);
    // Subtracting from the limit avoids an overflow in the sum. The reply never exceeds the limit,
    // so the difference cannot wrap: with 16777000 of 16777216 bytes held, a chunk of 216 fits and
    // one of 217 is refused.
    if (size * count > CQV_HttpRequest::kMaxResponseBytes - reply->size())
        return 0;  // curl ends the transfer with a write error
    reply->append(pData, size * count);
    return size * count;
}

// Holds copies rather than pointers, so it can be moved into a thread. A GET uses it too, with
// headers and body empty.
struct PostData {
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    long timeoutSeconds = 0;  // the whole transfer; 0 leaves only the stall limit
};

// One transfer into pReply; true for a finished transfer with a 2xx status.
bool Perform(bool post, const PostData& data, std::string* pReply)
{
    InitCurlOnce();
    CURL* curl = curl_easy_init();
    if (!curl)
        return false;
    curl_slist* headers = nullptr;
    // curl copies the line, so the temporary string may go at once.
    for (const auto& [name, value] : data.headers)
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    curl_easy_setopt(curl, CURLOPT_URL, data.url.c_str());
    // Keeps curl from using signals for its timeouts, which would not suit transfers on several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    QV_SetSafeTransferOptions(curl, data.url.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, CQV_HttpRequest::kConnectSeconds);
    // Together with the next option this ends a transfer that stays below 1 byte per second for
    // kStallSeconds.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, CQV_HttpRequest::kStallSeconds);
    if (data.timeoutSeconds > 0)
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, data.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CollectBytes);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, pReply);
    if (post) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // The explicit size lets a body with zero bytes in it go out whole. curl does not copy the
        // body, so data must outlive the transfer.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(data.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, data.body.data());
        // A header name without a value removes the header: curl then does not wait for an interim
        // answer before it sends a larger body.
        headers = curl_slist_append(headers, "Expect:");
    }
    if (headers)
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // curl only borrows the header list, so it is freed after the transfer.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return rc == CURLE_OK && status >= 200 && status < 300;
}

} // namespace

CQV_HttpRequest::CQV_HttpRequest(int method) : m_nMethod(method)
{
    // The other constructors delegate here first, so their SetUrl call finds this object.
    m_pUrlObject = new CQVNS_Url;
}

CQV_HttpRequest::CQV_HttpRequest(const CQV_String& url, int method) : CQV_HttpRequest(method)
{
    SetUrl(url);
}

CQV_HttpRequest::CQV_HttpRequest(unsigned long textId, int method) : CQV_HttpRequest(method)
{
    SetUrl(textId);
}

CQV_HttpRequest::~CQV_HttpRequest()
{
    delete[] m_pResponse;
    delete[] m_pBody;
    delete m_pUrlObject;
}

void CQV_HttpRequest::SetUrl(const CQV_String& url)
{
    // Both copies must change together: transfers read m_strUrl, while Launch uses m_pUrlObject.
    m_strUrl = url;
    m_pUrlObject->SetUrl(m_strUrl.GetString());
}

void CQV_HttpRequest::SetUrl(unsigned long textId)
{
    SetUrl(CQV_String(textId));
}

void CQV_HttpRequest::AddHeader(const char* pName, const char* pValue)
{
    m_Headers.emplace_back(pName ? pName : "", pValue ? pValue : "");
}

// Copies the bytes. A null pointer or a length of 0 or less leaves the request without a body.
void CQV_HttpRequest::SetBody(const void* pBytes, long length)
{
    delete[] m_pBody;
    m_pBody = nullptr;
    m_nBodyLength = 0;
    if (pBytes && length > 0) {
        m_pBody = new char[length];
        memcpy(m_pBody, pBytes, size_t(length));
        m_nBodyLength = length;
    }
}

const void* CQV_HttpRequest::GetBody(long* pLength) const
{
    if (pLength)
        *pLength = m_nBodyLength;
    return m_pBody;
}

// Splits text into headers and, after the first NUL, a body. The 14 bytes "A: 1", CR LF, "B: 2",
// NUL, "xyz" add headers A and B and set a 3-byte body. Without a NUL the present body stays.
void CQV_HttpRequest::SetRequestText(const char* pText, long length)
{
    if (!pText || length <= 0)
        return;
    const char* pEnd = pText + length;
    const char* pNul = static_cast<const char*>(memchr(pText, 0, size_t(length)));
    const char* pHeaderEnd = pNul ? pNul : pEnd;
    const char* p = pText;
    while (p < pHeaderEnd) {
        const char* pLineEnd = p;
        while (pLineEnd < pHeaderEnd && *pLineEnd != '\r' && *pLineEnd != '\n')
            ++pLineEnd;
        // Lines without a colon are skipped, and so is the empty piece between CR and LF. One
        // space after the colon is dropped.
        const char* pColon = static_cast<const char*>(memchr(p, ':', size_t(pLineEnd - p)));
        if (pColon) {
            std::string name(p, pColon);
            const char* pValue = pColon + 1;
            if (pValue < pLineEnd && *pValue == ' ')
                ++pValue;
            AddHeader(name.c_str(), std::string(pValue, pLineEnd).c_str());
        }
        p = pLineEnd + 1;
    }
    // The NUL only separates the headers from the body; it is not sent.
    if (pNul)
        SetBody(pNul + 1, long(pEnd - (pNul + 1)));
}

bool CQV_HttpRequest::Send(bool wait)
{
    if (wait) {
        if (m_nMethod == 0)
            return SendGet();
        if (m_nMethod == 1)
            return SendPost();
        return false;
    }
    if (m_nMethod == 1)
        StartPost();
    return false;
}

bool CQV_HttpRequest::Launch()
{
    return m_pUrlObject && m_pUrlObject->Launch();
}

void CQV_HttpRequest::EmptyResponse()
{
    delete[] m_pResponse;
    m_pResponse = nullptr;
    m_nResponseCapacity = 0;
    m_nResponseLength = 0;
}

// Adds no terminating NUL, so readers need GetResponseLength to find the end.
void CQV_HttpRequest::AppendResponse(const char* pBytes, size_t length)
{
    if (length == 0)
        return;
    long need = m_nResponseLength + long(length);
    if (m_nResponseCapacity < need) {
        char* pNew = new char[need + kResponseSlack];
        if (m_pResponse)
            memcpy(pNew, m_pResponse, size_t(m_nResponseLength));
        delete[] m_pResponse;
        m_pResponse = pNew;
        m_nResponseCapacity = need + kResponseSlack;
    }
    memcpy(m_pResponse + m_nResponseLength, pBytes, length);
    m_nResponseLength = need;
}

bool CQV_HttpRequest::SendGet()
{
    EmptyResponse();
    if (m_strUrl.GetLength() == 0)
        return false;
    PostData data{m_strUrl.GetString(), {}, {}, m_nTimeoutSeconds};
    std::string reply;
    // An error page is not the answer: the status and the transfer must both succeed.
    bool ok = Perform(false, data, &reply);
    // The bytes are kept on failure too, so after a false result the response may hold an error
    // page or part of a reply.
    AppendResponse(reply.data(), reply.size());
    return ok;
}

bool CQV_HttpRequest::SendPost()
{
    if (m_strUrl.GetLength() == 0)
        return false;
    PostData data{m_strUrl.GetString(), m_Headers, std::string(m_pBody ? m_pBody : "", size_t(m_nBodyLength))};
    std::string reply;
    bool ok = Perform(true, data, &reply);
    // An empty reply counts as a failure here. The old response is dropped only after a success,
    // so a failed POST leaves it readable.
    if (!ok || reply.empty())
        return false;
    EmptyResponse();
    AppendResponse(reply.data(), reply.size());
    return true;
}

bool CQV_HttpRequest::StartPost()
{
    EmptyResponse();
    if (m_strUrl.GetLength() == 0)
        return false;
    // The worker owns copies, so the request may go away before the post ends;
    // nobody is told of the outcome.
    PostData data{m_strUrl.GetString(), m_Headers, std::string(m_pBody ? m_pBody : "", size_t(m_nBodyLength))};
    std::thread([data = std::move(data)] {
        std::string reply;
        Perform(true, data, &reply);
    }).detach();
    return true;
}

// Works byte by byte: "a b" becomes "a%20b", and a two-byte UTF-8 character becomes two escapes.
// Three output bytes per input byte plus the NUL is the largest result; null gives an empty
// string.
char* QV_UrlEncode(const char* pText)
{
    static const char kHex[] = "0123456789ABCDEF";
    size_t n = pText ? strlen(pText) : 0;
    char* pOut = new char[3 * n + 1];
    char* q = pOut;
    for (size_t i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(pText[i]);
        if (QV_IsUrlSafeChar(c)) {
            *q++ = char(c);
        } else {
            *q++ = '%';
            *q++ = kHex[c >> 4];
            *q++ = kHex[c & 15];
        }
    }
    *q = 0;
    return pOut;
}

// Decodes in place, since the result is never longer than the input. Plus signs are replaced
// first, so that a plus decoded from "%2B" stays a plus: "a+b%2B" gives "a b+".
char* QV_UrlDecode(char* pText)
{
    if (!pText)
        return pText;
    QV_ReplaceChar(pText, '+', ' ');
    char* q = pText;
    for (char* p = pText; *p;) {
        int hi, lo;
        // A '%' without two hexadecimal digits after it stays as it is.
        if (p[0] == '%' && (hi = QV_AsciiHexDigitValue(p[1])) >= 0 && (lo = QV_AsciiHexDigitValue(p[2])) >= 0) {
            *q++ = char(hi * 16 + lo);
            p += 3;
        } else {
            *q++ = *p++;
        }
    }
    *q = 0;
    return pText;
}

bool QV_IsUrlSafeChar(int c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

void QV_ReplaceChar(char* pText, char from, char to)
{
    if (!pText)
        return;
    for (; *pText; ++pText)
        if (*pText == from)
            *pText = to;
}
