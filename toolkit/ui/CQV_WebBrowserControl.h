#pragma once
// Shows local HTML pages (help, instructions) inside dialogs. Links to web
// addresses open in the user's browser.

#include <cstdint>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQV_Control.h"

class CQV_WebBrowserControl : public CQV_Control {
public:
    explicit CQV_WebBrowserControl(int32_t value = 0) : m_Value(value) {}

    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t, int64_t, int64_t) override { return true; }

    int Navigate(const CQV_String& address);
    // Nothing for a missing file.
    int NavigateFile(const CQV_Path& path);
    bool GoBack();
    bool GoForward();
    bool CanGoBack();
    bool CanGoForward();
    bool Reload();
    // The address shown, percent-escaped; empty without a view.
    std::string GetAddress();

    // Download notices of controls that keep downloads; empty here.
    virtual void OnDownloadFinished(void*, int64_t) {}
    virtual void OnDownloadFailed(void*, int64_t) {}
    virtual void OnDownloadProgress(void*, int64_t, int64_t) {}
    virtual void OnDownloadBegin(void*, const char*) {}

    int64_t m_Word = 0;
    int32_t m_Value = 0;
};

void QV_WebDownloadFinished(void* pDownload, int64_t word, CQV_WebBrowserControl* pControl);
void QV_WebDownloadFailed(void* pDownload, int64_t word, CQV_WebBrowserControl* pControl);
void QV_WebDownloadProgress(void* pDownload, int64_t a, int64_t b, CQV_WebBrowserControl* pControl);
void QV_WebDownloadBegin(void* pDownload, const char* pPath, CQV_WebBrowserControl* pControl);
