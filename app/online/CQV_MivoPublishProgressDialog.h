#pragma once
// The progress window of package writing: a status line, a bar and Stop. The writing
// runs on a worker the window starts; the worker reports through the window's
// progress calls, which hand their work to the main thread, and its end closes the
// window ('not!' after a Stop, 'ok  ' otherwise). The worker is joined before the
// window goes.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlProgressBar.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_Dialog.h"
#include "app/online/CQV_MivoPublishData.h"

class CQV_MivoPublishProgressDialogBase : public CQV_Dialog, public CQV_MivoPublishProgress {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoPublishProgressWindowController";
    static constexpr int64_t kDialogId = 2176;

    CQV_MivoPublishProgressDialogBase() = default;
    ~CQV_MivoPublishProgressDialogBase() override;

    bool AttachControls() override;
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    // Closing the window is Stop: the writing ends after the current item.
    bool OnClose() override;

    // Progress calls; any thread.
    void SetStatusId(unsigned long textId) override;
    void SetRange(int count) override;
    void Step() override;
    void SetFinished() override;
    bool IsCancelled() const override { return m_bCancel.load(); }

    CQV_ControlStaticText m_staticStatus;
    CQV_ControlProgressBar m_progressBar;
    CQV_ControlButton m_buttonStop;

    // Starts the job on the worker; it calls SetFinished when it ends.
    void StartWorker(std::function<void()> job);

protected:
    void Stop();

private:
    void OnMain(std::function<void()> work);

    std::atomic<bool> m_bCancel{false};
    std::thread m_Worker;
    std::shared_ptr<int> m_pLife = std::make_shared<int>(0);
};

// The progress window of an import window: starts the import's writing when it opens,
// either a job it runs on its worker or an import window's own start. The design
// library's import window uses it as it stands.
class CQV_MivoImportShapesProgressDialog : public CQV_MivoPublishProgressDialogBase {
public:
    // An import window's start: it starts the worker on this window.
    struct Start {
        std::function<void(CQV_MivoImportShapesProgressDialog*)> call;
    };
    // job gets the progress interface and writes the packages.
    explicit CQV_MivoImportShapesProgressDialog(std::function<void(CQV_MivoPublishProgress*)> job)
        : m_Job(std::move(job))
    {
    }
    explicit CQV_MivoImportShapesProgressDialog(Start start) : m_Start(std::move(start.call)) {}
    bool OnInitDialog() override;

private:
    std::function<void(CQV_MivoPublishProgress*)> m_Job;
    std::function<void(CQV_MivoImportShapesProgressDialog*)> m_Start;
};

// The import-patterns window's twin of it.
class CQV_MivoImportPatternsProgressDialog : public CQV_MivoImportShapesProgressDialog {
public:
    using CQV_MivoImportShapesProgressDialog::CQV_MivoImportShapesProgressDialog;
};
