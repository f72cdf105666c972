#pragma once
// Small modal windows around a cut and the material: where to save a cut's commands,
// the warning that the mat origin was never calibrated, a custom material size, the
// brand and model chooser and the repeat question. Each lives for one modal run and
// ends with a four-character code.

#include <cstdint>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoDevice;
class CQV_MivoWorkspaceHost;

// The folder last chosen in any save-cut window; kept for the run only.
extern CQV_Path g_pathSaveCutLocation;

class CQV_MivoCutterSaveCutDialog : public CQV_Dialog {
public:
    static constexpr const char* kController = "CQVNS_MivoCutterSaveCutWindowController";
    static constexpr int64_t kDialogNumber = 2973;

    CQV_MivoCutterSaveCutDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoDevice* pDevice)
        : m_pDevice(pDevice), m_pWorkspace(pWorkspace)
    {
    }

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    // False keeps the window open; the reason has been shown.
    virtual bool SaveToSettings();

    CQV_ControlButton m_buttonChoose;
    CQV_ControlStaticText m_staticLocation;
    CQV_ControlEditBox m_editName;
    CQV_ControlCheckBox m_checkAddRegMarks;
    CQV_Path m_pathLocation;
    CQV_String m_strName;
    CQV_MivoDevice* m_pDevice;        // not owned
    CQV_MivoWorkspaceHost* m_pWorkspace;  // not owned

private:
    void ChooseFolder();
};

class CQV_MivoWarningMatOriginNotSetDialog : public CQV_Dialog {
public:
    static constexpr const char* kController = "CQVNS_MivoWarnMatOriginNotSetWindowController";
    static constexpr int64_t kDialogNumber = 2959;

    bool OnInitDialog() override { return true; }
    int OnCommand(uint64_t command, int64_t* pResult) override;
};

class CQV_MivoCustomMaterialSizeDialog : public CQV_Dialog {
public:
    static constexpr const char* kController = "CQVNS_MivoCustomMaterialSizeWindowController";
    static constexpr int64_t kDialogNumber = 2158;

    // Sizes in 1/1000 inch; written only on OK.
    CQV_MivoCustomMaterialSizeDialog(int64_t* pWidth, int64_t* pHeight) : m_pWidth(pWidth), m_pHeight(pHeight) {}

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    virtual void LoadFromSettings();
    virtual bool SaveToSettings();

    CQV_ControlEditBox m_editW;  // 'eMtw': the height
    CQV_ControlEditBox m_editH;  // 'eMth': the width
    int64_t* m_pWidth;
    int64_t* m_pHeight;
};

class CQV_MivoCutterChooseDialog : public CQV_Dialog {
public:
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    virtual bool SaveToSettings();

    CQV_ControlDropList m_comboBrand;
    CQV_ControlDropList m_comboModel;

private:
    void FillModels();
};

class CQV_MivoCutRepeatDialog : public CQV_Dialog {
public:
    bool OnInitDialog() override { return true; }
    int OnCommand(uint64_t command, int64_t* pResult) override;
};
