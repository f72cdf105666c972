#pragma once
// The style section: how the selected objects are drawn and output (normal,
// shadow, blackout and their corners, the shadow size), the weld flag, the cut
// type, the cutter tool, the clipping of a group and the material preset. It
// keeps no model state: it reads the selection whenever it refreshes, and each
// edit is one undo step.

#include <cstdint>
#include <memory>

#include "app/ui/properties/CQV_MivoPropertiesUI4.h"
#include "toolkit/core/TQV_Event.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlStaticText.h"

class CQV_MivoCutMaterialPreset;
class CQV_UndoAction_Mivo;
class CQV_MivoSelection;
// Held by pointer, as in the position section.
class CQV_ControlEditBoxMeasure;

class CQV_MivoPropertiesSectionUI4Style : public CQV_MivoPropertiesSectionUI4 {
public:
    explicit CQV_MivoPropertiesSectionUI4Style(CQV_MivoPropertiesUI4* pOwner);
    ~CQV_MivoPropertiesSectionUI4Style() override;

    bool AttachSectionControls() override;
    bool InitSectionControls() override;
    void UpdateControls() override;
    void OnUnitsChanged() override;
    void OnCutterChanged() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;

    virtual void OnBoxEvent(CQV_ControlEditBox* pBox);
    virtual void SetUnits(int32_t unitKind);
    virtual int32_t CutTypeFromIndex(int64_t index) { return index > 4 ? 7 : int32_t(index); }
    virtual int64_t IndexFromCutType(int32_t type) { return type > 4 ? 5 : type; }
    virtual void ApplyShadowSize();
    virtual void ApplyCornerValue();
    virtual void ApplyWeld();
    virtual void ApplyCutType();
    virtual void ApplyStyle();
    virtual void ShowCutTypeMixed(bool mixed);
    virtual void ShowStyleMixed(bool mixed);
    virtual void ShowToolMixed(bool mixed);
    virtual void ShowPresetMixed(bool mixed);
    virtual void ApplyTool();
    virtual void ApplyClip();
    virtual void ApplyPreset();
    virtual void EditPresets();
    virtual void EnableControls(bool enable);
    virtual void FillPresetList();

    double GetUnitFactor() const { return m_Factor; }
    int64_t GetToolCount() const { return m_nToolCount; }
    int64_t GetPresetItemCount() const { return m_nPresetItems; }

    double m_Factor = 1.0;
    int64_t m_nToolCount = 1;
    int64_t m_nPresetItems = 1;
    CQV_ControlDropList m_comboStyle;
    CQV_ControlStaticText m_staticShadowSize;
    std::unique_ptr<CQV_ControlEditBoxMeasure> m_editShadowSize;
    CQV_ControlStaticText m_staticShadowMiter;
    CQV_ControlEditBox m_editShadowMiter;
    CQV_ControlCheckBox m_Weld;
    CQV_ControlDropList m_comboCutLineType;
    CQV_ControlStaticText m_ToolLabel;
    CQV_ControlDropList m_ToolList;
    CQV_ControlStaticText m_staticClip;
    CQV_ControlDropList m_comboClip;
    CQV_ControlStaticText m_PresetLabel;
    CQV_ControlDropList m_PresetList;
    CQV_ControlButton m_buttonPresetEdit;

private:
    // The frame of the recorded edits: the record, the edit, one undo step when the
    // selection changed, else none.
    template <typename Record, typename Edit>
    bool RunStyleEdit(unsigned long title, Record&& record, Edit&& edit);
    void ShowShadowControls(int32_t style, int32_t shadowType);
    // The preset an item of the preset list stands for; null for "none".
    const CQV_MivoCutMaterialPreset* PresetAt(int64_t index);
    int64_t PresetIndexOf(const CQV_MivoCutMaterialPreset& preset);
    // The cutter's drawing preset and its item, or null (item 0).
    const CQV_MivoCutMaterialPreset* DrawingPreset(int64_t* pItem);
    void ShowMixedItem(CQV_ControlDropList& list, int64_t count, bool mixed);
    bool CanClip(const CQV_MivoSelectionSummary& summary);
    void EnableControls(bool enable, const CQV_MivoSelectionSummary* summary);
    void OnBoxChanged(CQV_ControlEditBox* pBox) { OnBoxEvent(pBox); }
};
