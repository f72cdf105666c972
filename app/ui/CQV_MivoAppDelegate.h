#pragma once
// The application's start-up and shutdown: folders, install configuration,
// language hand-over, settings and splash screen, then the main window with the
// workspace, files handed over by the system, and closing through the workspace.

#include <memory>

#include "platform/QV_Application.h"
#include "toolkit/core/CQV_Path.h"

class CQV_Dialog;
class CQV_MivoWorkspaceUI;
class CQV_XAppSplashScreen;

// Empties the cutter lists that start-up made (the catalogue deletes its cutters).
void Mivo_ReleaseCutterLists();
// What the main window's bridge needs of the workspace, installed once at start-up
// (Mivo_InstallHooks): the factory that makes it, where mat scrolling goes and the
// dialogs behind the panels around the mat.
void Mivo_InstallWorkspaceHooks();

class CQV_MivoAppDelegate : public QV_ApplicationDelegate {
public:
    CQV_MivoAppDelegate();
    ~CQV_MivoAppDelegate() override;

    void DidFinishLaunching() override;
    bool LoadMainWindow(void* pNativeWindow) override;
    void HideSplashScreen() override;
    void StartWorkspace() override;
    // "svg" (exactly) is imported into the current page; everything else opens as a project.
    void OpenFile(const CQV_Path& path) override;
    bool ShouldClose() override;
    void WillTerminate() override;

    CQV_MivoWorkspaceUI* GetWorkspace() const;
    CQV_XAppSplashScreen* GetSplashScreen() const { return m_SplashScreenWindowController.get(); }
    // Whether the install configuration was read at this start.
    bool HasInstallConfig() const { return m_bInstallConfigRead; }

    // Where the install configuration (beside the program) and the language hand-over are looked for.
    virtual CQV_Path InstallConfigPath() const;
    static CQV_Path SetupLanguagePath();
    // Another workspace for this delegate's main window than the one the start-up's
    // hooks make (Mivo_InstallWorkspaceHooks).
    void SetWorkspaceFactory(CQV_Dialog* (*factory)()) { m_pWorkspaceFactory = factory; }

private:
    CQV_Dialog* (*m_pWorkspaceFactory)() = nullptr;
    // The splash window from start-up until the main window shows.
    std::unique_ptr<CQV_XAppSplashScreen> m_SplashScreenWindowController;
    bool m_bInstallConfigRead = false;
};
