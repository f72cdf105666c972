#pragma once
// The tools panel beside the mat: one button per tool or group of tools. A press
// makes the button's tool current through the workspace, which tells the panel
// which button to highlight; a grouped button held for a second opens the list
// of its tools in a small pop-up window.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/bridges/CQV_MivoToolsPanelViews.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/graphics/CQV_GfxContext.h"
#include "toolkit/graphics/CQV_Icon.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlToolTip.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoWorkspaceHost;
class CQV_MivoToolsUI;
class CQV_MivoToolsDialog;
class CQV_MivoToolsButton;

class CQV_MivoToolsButtonUI {
public:
    struct TOOL_ENTRY {
        int32_t m_ToolId = 0;
        CQV_Icon m_Icon{0};
        std::string m_ImageName;
        CQV_String m_Label;
        CQV_String m_ToolTip;
        // The tool's behaviour is not built yet: the pop-up shows the row greyed.
        bool m_bMissing = false;
    };

    CQV_MivoToolsButtonUI(CQV_MivoToolsUI* pOwner, int32_t toolId) : m_pOwner(pOwner), m_ButtonToolId(toolId) {}
    virtual ~CQV_MivoToolsButtonUI() = default;
    CQV_MivoToolsButtonUI(const CQV_MivoToolsButtonUI&) = delete;
    CQV_MivoToolsButtonUI& operator=(const CQV_MivoToolsButtonUI&) = delete;

    virtual bool IsSelected() const { return m_bSelected; }
    virtual void SetSelected(bool selected, int32_t toolId);
    virtual void SelectEntry(int32_t toolId) = 0;
    virtual int32_t GetToolId() const;
    virtual const std::vector<std::unique_ptr<TOOL_ENTRY>>& GetEntries() const { return m_Entries; }
    virtual bool HasPopup() const { return m_Entries.size() >= 2; }
    virtual void SetCurrentEntry(TOOL_ENTRY* pEntry) { m_pCurrentEntry = pEntry; }
    virtual TOOL_ENTRY* AddEntryWithResource(int32_t toolId, int resourceId, int labelId, int tipId);
    virtual TOOL_ENTRY* AddEntry(int32_t toolId, const char* pImage, int labelId, int tipId);

    TOOL_ENTRY* GetCurrentEntry() const { return m_pCurrentEntry; }

    CQV_MivoToolsUI* m_pOwner;
    int32_t m_ButtonToolId;
    bool m_bPressed = false;
    std::vector<std::unique_ptr<TOOL_ENTRY>> m_Entries;
    TOOL_ENTRY* m_pCurrentEntry = nullptr;
    bool m_bSelected = false;
};

class CQV_MivoToolsExtrasDialog;

class CQV_MivoToolsButton : public CQV_MivoToolsButtonUI, public CQV_ControlButton, public CQV_MivoToolButtonClient {
public:
    CQV_MivoToolsButton(CQV_MivoToolsDialog* pOwner, int32_t toolId);
    ~CQV_MivoToolsButton() override;

    void SetSelected(bool selected, int32_t toolId) override;
    void SelectEntry(int32_t toolId) override;
    int32_t GetToolId() const override { return CQV_MivoToolsButtonUI::GetToolId(); }
    bool HasPopup() const override { return m_pPopup != nullptr && CQV_MivoToolsButtonUI::HasPopup(); }
    void SetCurrentEntry(TOOL_ENTRY* pEntry) override;

    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t id, int64_t ignored, int64_t ownerParam) override;
    // Runs once, when the button's view is bound.
    virtual bool Setup();
    // A button whose tools are none of them built stays disabled, whatever the panel
    // says; a group with one built member is enabled and offers that member.
    void Enable(bool enable) override;
    bool IsToolMissing() const { return m_bToolMissing; }

    void OnPress() override;
    void OnRelease(long x, long y) override;
    void OnDragPointer(long x, long y) override;
    void OnLongPress() override;
    bool IsButtonSelected() const override { return IsSelected(); }
    bool ShowsGroupBadge() const override { return HasPopup(); }

    CQV_MivoToolsExtrasDialog* GetPopup() const { return m_pPopup; }

    CQV_MivoToolsDialog* m_pToolsOwner;
    CQV_MivoToolsExtrasDialog* m_pPopup = nullptr;
    bool m_bSetUp = false;
    bool m_bToolMissing = false;
};

class CQV_MivoToolsUI : public CQV_Dialog {
public:
    explicit CQV_MivoToolsUI(CQV_MivoWorkspaceHost* pWorkspace);
    ~CQV_MivoToolsUI() override;

    bool AttachControls() override;
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    bool OnClose() override { return false; }

    virtual bool SelectTool(int32_t toolId);
    virtual void SetCurrentButton(CQV_MivoToolsButton* pButton);
    virtual void OnToolChanged(int32_t toolId);
    virtual void EnableButtons(bool enable);
    CQV_MivoToolsButton* GetButtonForTool(int32_t toolId);
    CQV_MivoToolsButton* GetCurrentButton() const { return m_pCurrentButton; }
    // The buttons in the order of their tool ids in the panel.
    CQV_MivoToolsButton* GetButton(size_t index);
    static constexpr size_t kButtonCount = 19;

    CQV_MivoToolsButton* m_pCurrentButton = nullptr;
    std::vector<std::unique_ptr<CQV_MivoToolsButton>> m_Buttons;
    CQV_MivoWorkspaceHost* m_pWorkspaceDialog;
    bool m_bFlag = false;
    CQV_ControlToolTip m_ToolTips;
};

class CQV_MivoToolsDialog : public CQV_MivoToolsUI {
public:
    // The buttons are made here, where they can hold the panel as this class.
    explicit CQV_MivoToolsDialog(CQV_MivoWorkspaceHost* pWorkspace);
    using CQV_MivoToolsUI::SetCurrentButton;
    virtual void SetCurrentButton(CQV_MivoToolsButton* pButton, bool flag);
};

class CQV_MivoToolsPanel : public CQV_MivoToolsDialog {
public:
    using CQV_MivoToolsDialog::CQV_MivoToolsDialog;
};

// The pop-up list of a grouped button's tools, one 28-point row each.
class CQV_MivoToolsExtrasDialog : public CQV_Dialog, public CQV_MivoToolExtrasClient {
public:
    explicit CQV_MivoToolsExtrasDialog(CQV_MivoToolsButton* pButton);
    ~CQV_MivoToolsExtrasDialog() override;

    bool OnInitDialog() override;
    bool OnClose() override { return false; }
    void Popup();
    int OnTrackPointer(long x, long y);
    int OnPickPointer(long x, long y);
    const CQV_MivoToolsButtonUI::TOOL_ENTRY* EntryAtY(long y) const;
    void DrawRows();

    CQV_GfxContext* DrawForView() override;
    void OnViewTrackPointer(long x, long y) override { OnTrackPointer(x, y); }
    void OnViewPickPointer(long x, long y) override { OnPickPointer(x, y); }

    CQV_GfxContext m_GfxWindow;
    CQV_GfxContext m_GfxRows;
    CQV_Rect<long> m_RowsRect{0, 0, 0, 0};
    int64_t m_Width = 200;
    int64_t m_Height = 0;
    int32_t m_HotToolId = 0;
    CQV_MivoToolsButton* m_pButton;
    int64_t m_RowHeight = 28;

private:
    void PreRenderRows();
    void DrawRowIcon(CQV_GfxContext& gfx, const CQV_MivoToolsButtonUI::TOOL_ENTRY& entry, long x, long top);
};
