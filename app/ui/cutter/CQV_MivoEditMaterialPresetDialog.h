#pragma once
// Chooses and tunes the cutting material of the selected objects, or of one
// material group of a cut, with the tool and material controls of the cut window.
// The tool records change while the user works; the objects or the group take
// the material only on OK.

#include <cstdint>

#include "app/cutting/drivers/CQV_MivoCutByMaterialPreset.h"
#include "app/ui/cutter/CQV_MivoCutSettingsMaterialControls4.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoCutter;
class CQV_MivoData;
class CQV_MivoSelection;
class CQV_MivoWorkspaceHost;

class CQV_MivoEditMaterialPresetDialog : public CQV_Dialog, public CQV_MivoCutSettingsMaterialControls4 {
public:
    static constexpr const char* kController = "CQVNS_MivoEditMaterialPresetWindowController";
    static constexpr const char* kControllerKnkForce = "CQVNS_MivoEditMaterialPresetWindowController_KnkForce";
    static constexpr int64_t kDialogNumber = 2240;
    static constexpr int32_t kKnkForceKind = 29;

    // What the edit is for: the selected objects, or a material group of a cut.
    struct TARGETS {
        CQV_MivoSelection* pSelection = nullptr;
        CQV_MivoCutByMaterialPreset::CUT_MATERIAL_PRESET_ITEM* pPresetGroup = nullptr;
    };

    CQV_MivoEditMaterialPresetDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pDocument, CQV_MivoCutter* pCutter,
                                     const TARGETS& targets);
    ~CQV_MivoEditMaterialPresetDialog() override;

    // The layout of the cutter's family.
    static const char* ControllerFor(const CQV_MivoCutter* pCutter);

    // One override serves both bases.
    bool AttachControls() override { return CQV_MivoCutSettingsMaterialControls4::AttachControls(); }
    bool InitControls() override { return CQV_MivoCutSettingsMaterialControls4::InitControls(); }
    bool LoadFromSettings() override;
    bool SaveToSettings() override { return CQV_MivoCutSettingsMaterialControls4::SaveToSettings(); }
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnStepper(uint64_t controlId, int) override { return CQV_MivoCutSettingsMaterialControls4::OnStepper(controlId) ? 1 : 0; }

private:
    int32_t m_nListModeBefore = 0;
};

// Runs the editor over the host window with the cutter family's layout; the
// answer is the editor's code ('ok  ', 'not!' or 0), and pModified (when given)
// says whether the cutter's presets or tool values changed.
int64_t Mivo_RunEditMaterialPresetDialog(CQV_Dialog* pHost, CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pDocument,
                                         CQV_MivoCutter* pCutter,
                                         const CQV_MivoEditMaterialPresetDialog::TARGETS& targets, bool* pModified);
