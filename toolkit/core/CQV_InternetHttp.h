#pragma once
// Request object of the online services (login, synchronisation, multipart
// uploads, downloads); CQV_InternetHttp_Curl drives libcurl's easy interface.
// One client serves one request, on the caller's thread or on a worker.

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class CQV_LogFile;

inline constexpr unsigned long QV_HTTP_COLLECT_HEADERS = 1;
inline constexpr unsigned long QV_HTTP_REPORT_PROGRESS = 2;
inline constexpr unsigned long QV_HTTP_WORKER_THREAD = 4;

// One part of a multipart post; owned by the client once added.
struct CQV_HttpFormField
{
    CQV_String m_Name;
    // The text of a text part, or the POSIX path of the file of a file part.
    CQV_String m_Value;
    CQV_Path m_Path;
    // 0 text part, 1 file part.
    long m_nKind = 0;
};

// Response headers in arrival order; every response of a redirect chain follows
// the previous one in the same list.
class CQV_HttpHeaderList
{
public:
    CQV_HttpHeaderList() = default;
    ~CQV_HttpHeaderList();
    CQV_HttpHeaderList(const CQV_HttpHeaderList&) = delete;
    CQV_HttpHeaderList& operator=(const CQV_HttpHeaderList&) = delete;

    void Clear();
    void Parse(const char* bytes, long length);
    void AddEntry(const char* name, const char* value);
    // The server's file name reduced to one plain file-name component. Both read
    // the headers of the final response only, after any redirects.
    bool GetContentDispositionFileName(CQV_String& fileName) const;
    bool GetContentLength(unsigned long& length);

    std::vector<std::pair<std::string, std::string>*> m_Entries;

private:
    void AppendPending(std::string& pending);
    // Index of the final response's status line (0 when there is none).
    size_t FinalResponseStart() const;

    std::pair<std::string, std::string>* m_pCurrent = nullptr;
    int m_nSide = 0;
    int m_nCarriageReturns = 0;
};

// A parameter of a Content-Disposition value ("attachment; filename=..."), its
// name in any case, quoted (ending at the closing quote) or plain; false when absent.
bool QV_ContentDispositionParameter(const std::string& value, const char* pName, std::string& result);

class CQV_InternetHttp
{
public:
    using DataCallback = void (*)(const char* bytes, long length, void* context);
    using ProgressCallback = void (*)(void* context, double downloadTotal, double downloadNow,
        double uploadTotal, double uploadNow);
    using DoneCallback = void (*)(long requestId, void* requestContext, void* context);

    CQV_InternetHttp();
    // Waits for a worker transfer still running, so no callback outlives the client.
    virtual ~CQV_InternetHttp();

    virtual bool Open() { return true; }
    virtual bool Close() { return true; }
    virtual bool SetUrl(const char* base, const char* path);
    virtual bool SetPostFields(const char* text, unsigned flags);
    virtual bool Request(long id, unsigned long flags, void* context);
    virtual bool PerformRequest();
    virtual bool PostForm(long id, unsigned long flags, void* context);
    virtual bool PerformPostForm();
    virtual bool PerformPostFormQuiet();
    virtual bool Abort();
    virtual void OnRequestDone();
    virtual void OnPostFormDone();

    void SetLog(CQV_LogFile* log) { m_pLog = log; }
    void SetTimeout(long seconds) { m_nTimeout = seconds; }
    void SetDataCallback(DataCallback callback, void* context);
    void SetProgressCallback(ProgressCallback callback, void* context);
    void SetRequestDoneCallback(DoneCallback callback, void* context);
    void SetPostFormDoneCallback(DoneCallback callback, void* context);
    void AddFormField(CQV_HttpFormField* field);
    void ClearFormFields();
    CQV_HttpFormField* FindFileFormField() const;

    // Outcome of the last transfer, for owners of worker transfers: 0 when it
    // succeeded, else the transfer library's error code.
    long GetLastResult() const { return m_nLastResult.load(); }
    // HTTP status of the last response, 0 when none arrived.
    long GetResponseCode() const { return m_nResponseCode.load(); }
    const char* GetErrorText() const { return m_ErrorText; }

    CQV_HttpHeaderList m_ResponseHeaders;

protected:
    CQV_InternetHttp(const CQV_InternetHttp&) = delete;
    CQV_InternetHttp& operator=(const CQV_InternetHttp&) = delete;

    // Runs `body` on a new worker thread after any earlier one has ended.
    bool StartWorker(bool (CQV_InternetHttp::*body)());
    void JoinWorker();

    CQV_InternetHttp* m_pThreadArg = nullptr;
    std::mutex m_StartGate;
    std::thread m_Thread;
    DataCallback m_pfnData = nullptr;
    void* m_pDataContext = nullptr;
    ProgressCallback m_pfnProgress = nullptr;
    void* m_pProgressContext = nullptr;
    DoneCallback m_pfnRequestDone = nullptr;
    void* m_pRequestDoneContext = nullptr;
    DoneCallback m_pfnPostFormDone = nullptr;
    void* m_pPostFormDoneContext = nullptr;
    CQV_LogFile* m_pLog = nullptr;
    std::vector<CQV_HttpFormField*> m_FormFields;
    long m_nTimeout = 0;
    long m_nRequestId = 0;
    unsigned long m_nRequestFlags = 0;
    void* m_pRequestContext = nullptr;
    std::atomic<bool> m_bAbort{false};
    std::atomic<long> m_nLastResult{0};
    std::atomic<long> m_nResponseCode{0};
    char m_ErrorText[256] = {};
};

class CQV_InternetHttp_Curl : public CQV_InternetHttp
{
public:
    CQV_InternetHttp_Curl() = default;
    ~CQV_InternetHttp_Curl() override;

    bool Open() override;
    bool Close() override;
    bool SetUrl(const char* base, const char* path) override;
    bool SetPostFields(const char* text, unsigned flags) override;
    bool Request(long id, unsigned long flags, void* context) override;
    bool PerformRequest() override;
    bool PostForm(long id, unsigned long flags, void* context) override;
    bool PerformPostForm() override;
    bool PerformPostFormQuiet() override;
    bool Abort() override;

    int OnData(const char* bytes, size_t size, size_t count);
    int OnHeader(const char* bytes, size_t size, size_t count);
    int OnProgress(double downloadTotal, double downloadNow, double uploadTotal, double uploadNow);

private:
    bool RunPostForm(bool notify);
    void LogFailure(long code);

    void* m_pCurl = nullptr;
    std::string m_PostBody;
    std::string m_Url;
};
