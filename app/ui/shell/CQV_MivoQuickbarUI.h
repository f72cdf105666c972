#pragma once
// The quick bar: the strip of icon buttons along the top of the main window.
// Each button sends the four-character code of the matching menu item to the
// workspace, so the bar holds no command logic of its own.

#include <cstdint>
#include <string>

#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_ControlToolTip.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoWorkspaceHost;
class CQV_MivoQuickbarUI;

class CQV_MivoQuickbarButton : public CQV_ControlButton {
public:
    void SetOwnerBar(CQV_MivoQuickbarUI* pBar) { m_pBar = pBar; }
    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t id, int64_t ignored, int64_t ownerParam) override;
    // A button whose command has not landed stays disabled, whatever it is told.
    void Enable(bool enable) override;
    bool SetImage(const char* pImageName, uint64_t flags = 0) override;
    bool SetDisabledImage(const char* pImageName);
    bool SetButtonText(const char* pText);
    void SetCommandMissing(bool missing);
    bool IsCommandMissing() const { return m_bCommandMissing; }

    // The plates and the greyed icon the button is given; its view draws the icon
    // and the hover plate itself.
    std::string m_HoverImage;
    std::string m_SelectedImage;
    std::string m_DisabledImage;

private:
    CQV_MivoQuickbarUI* m_pBar = nullptr;
    bool m_bCommandMissing = false;
};

class CQV_MivoQuickbarUI : public CQV_Dialog {
public:
    explicit CQV_MivoQuickbarUI(CQV_MivoWorkspaceHost* pWorkspace);
    ~CQV_MivoQuickbarUI() override = default;

    bool AttachControls() override;
    bool OnInitDialog() override { return AttachControls(); }
    // The bar is never closed as a window.
    bool OnClose() override { return false; }
    int OnCommand(uint64_t command, int64_t* pResult) override;

    // Every button but New, Open and Load mat; those whose command has not landed
    // stay disabled.
    virtual bool EnableButtons(bool enable);

    CQV_MivoQuickbarButton* GetButtonNew() { return &m_buttonNew; }
    CQV_MivoQuickbarButton* GetButtonOpen() { return &m_buttonOpen; }
    CQV_MivoQuickbarButton* GetButtonSave() { return &m_buttonSave; }
    CQV_MivoQuickbarButton* GetButtonCut() { return &m_buttonCut; }
    CQV_MivoQuickbarButton* GetButtonCopy() { return &m_buttonCopy; }
    CQV_MivoQuickbarButton* GetButtonPaste() { return &m_buttonPaste; }
    CQV_MivoQuickbarButton* GetButtonSpare() { return &m_buttonSpare; }
    CQV_MivoQuickbarButton* GetButtonUndo() { return &m_buttonUndo; }
    CQV_MivoQuickbarButton* GetButtonRedo() { return &m_buttonRedo; }
    CQV_MivoQuickbarButton* GetButtonImport() { return &m_buttonImport; }
    CQV_MivoQuickbarButton* GetButtonTrace() { return &m_buttonTrace; }
    CQV_MivoQuickbarButton* GetButtonLibrary() { return &m_buttonLibrary; }
    CQV_MivoQuickbarButton* GetButtonStore() { return &m_buttonStore; }
    CQV_MivoQuickbarButton* GetButtonPreview() { return &m_buttonPreview; }
    CQV_MivoQuickbarButton* GetButtonCutter() { return &m_buttonCutter; }
    CQV_MivoQuickbarButton* GetButtonLoadMat() { return &m_buttonLoadMat; }

    CQV_MivoQuickbarButton m_buttonNew;
    CQV_MivoQuickbarButton m_buttonOpen;
    CQV_MivoQuickbarButton m_buttonSave;
    CQV_MivoQuickbarButton m_buttonCut;
    CQV_MivoQuickbarButton m_buttonCopy;
    CQV_MivoQuickbarButton m_buttonPaste;
    CQV_MivoQuickbarButton m_buttonSpare; // no layout tag binds it
    CQV_MivoQuickbarButton m_buttonUndo;
    CQV_MivoQuickbarButton m_buttonRedo;
    CQV_MivoQuickbarButton m_buttonImport;
    CQV_MivoQuickbarButton m_buttonTrace;
    CQV_MivoQuickbarButton m_buttonLibrary;
    CQV_MivoQuickbarButton m_buttonStore;
    CQV_MivoQuickbarButton m_buttonPreview;
    CQV_MivoQuickbarButton m_buttonCutter;
    CQV_MivoQuickbarButton m_buttonLoadMat;
    CQV_ControlStaticText m_Labels[16]; // no layout tag binds them
    CQV_ControlToolTip m_ToolTips;
    CQV_MivoWorkspaceHost* m_pWorkspace;
};
