#pragma once
// The cutter manager, in which the user keeps the list of cutters the workspace
// offers, and the cutter-not-found message that the cutter windows share.

#include <cstdint>

#include "app/ui/host/CQV_MivoWorkspaceWindow.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlListView.h"
#include "toolkit/ui/CQV_ControlStaticText.h"

class CQV_MivoCutter;
class CQV_MivoWorkspaceHost;

// The manager edits the user's list (list 0) in place with the catalogue's own
// cutter objects: a brand is listed at most once and removing one never deletes it.
class CQV_MivoCutterManagerDialog : public CQV_MivoWorkspaceWindow {
public:
    static constexpr const char* kController = "CQVNS_MivoCutterManagerWindowController";
    static constexpr int64_t kDialogNumber = 2941;

    explicit CQV_MivoCutterManagerDialog(CQV_MivoWorkspaceHost* pWorkspace);

    // However the window ends, changes made in it are saved and the workspace follows
    // them, so that the cutter menu's items always match the list.
    int64_t DoModal(CQV_AppInstance* pInstance, const char* pControllerClass, void* pParent, int64_t param,
                    TQV_Delegate1<long>* pDelegate) override;
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;

    void Refresh();
    void OnBrandChanged();
    void OnListSelection(CQV_ControlListView* pList = nullptr);
    void OnAdd();
    void OnRemove();
    void OnRemoveAll();
    void OnDone();
    // Enables Remove exactly when list 0 has a cutter at the index.
    void EnableRemoveFor(int64_t index);
    // Saves the settings, rebuilds the cutter menu and applies the current cutter
    // when anything changed since the last time; false when the saving failed.
    bool ApplyChanges();

    CQV_ControlListView m_lvCutters;       // 'lvCt'
    CQV_ControlButton m_buttonAdd;         // 'bAdd'
    CQV_ControlButton m_buttonRemove;      // 'bRem'
    CQV_ControlButton m_buttonRemoveAll;   // 'bRma'
    CQV_ControlDropList m_comboCompany;    // 'mCmp'
    CQV_ControlDropList m_comboModel;      // 'mMod'
    bool m_bChanged = false;

private:
    CQV_MivoCutter* SelectedCutter();
};

// The window shown when the cutter of a kind cannot be found on any port: its
// message says what to check; OK closes it.
class CQV_MivoCutterNotFoundDialog : public CQV_MivoWorkspaceWindow {
public:
    // The reason code of a cutter looked for on the network.
    static constexpr int64_t kNetworkReason = 58;
    static constexpr const char* kController = "CQVNS_MivoCutterNotFoundWindowController";
    static constexpr const char* kSilhouetteController = "CQVNS_MivoCutterNotFoundSilhouetteWindowController";
    static constexpr const char* kTcpController = "CQVNS_MivoCutterNotFoundTcpWindowController";
    static constexpr int64_t kDialogNumber = 2163;

    explicit CQV_MivoCutterNotFoundDialog(int64_t reason) : CQV_MivoWorkspaceWindow(nullptr), m_nKind(reason) {}
    CQV_MivoCutterNotFoundDialog(CQV_MivoWorkspaceHost* pWorkspace, int64_t kind)
        : CQV_MivoWorkspaceWindow(pWorkspace), m_nKind(kind)
    {
    }
    // The message's text id for a reason code.
    static unsigned long MessageTextId(int64_t reason) { return reason == kNetworkReason ? 3077 : 3107; }
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;

    CQV_ControlStaticText m_staticMessage;  // 'sMsg'
    int64_t m_nKind;
};
