#pragma once
// A small blocking HTTP client that collects the whole reply in memory: the
// update check, a networked cutter's camera picture, and opening web pages.

#include <string>
#include <utility>
#include <vector>

#include "toolkit/core/CQV_String.h"

class CQVNS_Url;

class CQV_HttpRequest {
public:
    explicit CQV_HttpRequest(int method);
    CQV_HttpRequest(const CQV_String& url, int method);
    CQV_HttpRequest(unsigned long textId, int method);
    CQV_HttpRequest(const CQV_HttpRequest&) = delete;
    CQV_HttpRequest& operator=(const CQV_HttpRequest&) = delete;
    ~CQV_HttpRequest();

    void SetUrl(const CQV_String& url);
    void SetUrl(unsigned long textId);
    void AddHeader(const char* pName, const char* pValue);
    void SetBody(const void* pBytes, long length);
    const void* GetBody(long* pLength) const;
    void SetRequestText(const char* pText, long length);
    // With wait: method 0 GET, 1 POST; true only for a complete 2xx reply.
    // Without wait: a POST starts in the background; the result is false.
    bool Send(bool wait);
    bool Launch();
    // A GET that has not completed within this many seconds fails (0: no limit but the
    // stall limit).
    void SetTimeoutSeconds(long seconds) { m_nTimeoutSeconds = seconds; }
    const char* GetResponseData() const { return m_pResponse; }
    long GetResponseLength() const { return m_nResponseLength; }

    // No reply within this many seconds of silence ends the request as failed.
    static constexpr long kStallSeconds = 30;
    static constexpr long kConnectSeconds = 15;
    // A reply larger than this ends the request as failed: the answers are short
    // texts, and a broken or hostile server must not fill the memory.
    static constexpr size_t kMaxResponseBytes = 16u << 20;

private:
    bool SendGet();
    bool SendPost();
    bool StartPost();
    void EmptyResponse();
    void AppendResponse(const char* pBytes, size_t length);

    CQVNS_Url* m_pUrlObject = nullptr;
    CQV_String m_strUrl;
    char* m_pResponse = nullptr;
    long m_nResponseCapacity = 0;
    long m_nResponseLength = 0;
    char* m_pBody = nullptr;
    long m_nBodyLength = 0;
    int m_nMethod = 0;
    long m_nTimeoutSeconds = 0;
    std::vector<std::pair<std::string, std::string>> m_Headers;
};

// Query-string helpers. The encoder's result is new[] and the caller's.
char* QV_UrlEncode(const char* pText);
char* QV_UrlDecode(char* pText);
bool QV_IsUrlSafeChar(int c);
void QV_ReplaceChar(char* pText, char from, char to);
