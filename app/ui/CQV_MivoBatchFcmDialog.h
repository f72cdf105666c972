#pragma once
// The batch FCM window: SVG files, folders of them or zip archives of SVG designs
// dropped on it become FCM cut files in the chosen output folder. Each drop is
// converted on a worker behind the progress window with Cancel; the files not
// converted are then listed with their reasons.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlProgressBar.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoBatchFcmWorker;
class CQV_MivoWorkspaceHost;

class CQV_MivoBatchFcmDialog : public CQV_Dialog {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoBatchFcmWindowController";
    static constexpr int64_t kDialogId = 2994;

    explicit CQV_MivoBatchFcmDialog(CQV_MivoWorkspaceHost* pWorkspace);
    ~CQV_MivoBatchFcmDialog() override;

    bool OnInitDialog() override;
    bool AttachControls() override;
    bool InitControls() override;
    void UpdateControls(int64_t, int64_t) override;
    bool ValidateOk(int64_t, int64_t) override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    void OnDropFile(const CQV_Path& path) override;

    void Close(int64_t code);
    // The folder panel; true when a folder that exists was chosen.
    bool ChooseOutputFolder();
    void AddFolder(const CQV_Path& folder, bool recurse);
    void AddFile(const CQV_Path& file);
    bool ConvertFiles();

    // Main thread, from the worker's reports.
    void OnConvertStart(long count);
    void OnConvertFile(long index, const CQV_Path& path);
    void OnConvertEnd();

    const CQV_Path& GetOutputFolder() const { return m_OutputFolder; }
    const CQV_Path& GetBaseFolder() const { return m_BaseFolder; }
    const CQV_PathList& GetFiles() const { return m_Files; }
    // The words of the last run's summary; empty when every file was converted.
    const std::string& GetLastReport() const { return m_LastReport; }

    CQV_ControlCheckBox m_checkIncludeSubfolders;       // 'cSub'
    CQV_ControlButton m_buttonOutput;                   // 'bOut'
    CQV_ControlStaticText m_staticOutput;               // 'sOut'
    CQV_ControlCheckBox m_checkPreserveFolderStructure; // 'cStr'
    CQV_ControlStaticText m_staticStatusNumber;         // 'sNum'
    CQV_ControlStaticText m_staticStatusMessage;        // 'sSta'
    CQV_ControlProgressBar m_progressBar;               // 'pbEx'

private:
    void ShowOutputFolder();
    void Report(const CQV_MivoBatchFcmWorker& worker, bool cancelled);
    // An archive's folder in the temporary folder, made fresh for this drop.
    bool ExtractArchive(const CQV_Path& archive);
    void RemoveExtracted();

    CQV_MivoWorkspaceHost* m_pWorkspace = nullptr;
    CQV_Path m_OutputFolder;
    CQV_PathList m_Files;
    CQV_Path m_BaseFolder;
    // The archives' folders of the current drop, removed once it is converted.
    std::vector<std::string> m_ExtractFolders;
    std::string m_LastReport;
    bool m_bArchiveRefused = false;
    // The worker's queued reports reach the window only while it lives.
    std::shared_ptr<CQV_MivoBatchFcmDialog*> m_pAlive;
};
