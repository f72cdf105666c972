#pragma once
// The text section: font, bold and italic, size and its mode, tracking, width,
// line spacing, vertical offset, glyph angles and justification. It shows the
// one set of current text settings and writes every edit into it; while only
// text is selected the edit also reaches the selected texts, as one undo step.

#include <cstdint>
#include <memory>

#include "app/document/CQV_MivoFontPreviewList.h"
#include "app/ui/properties/CQV_MivoPropertiesUI4.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/core/TQV_Event.h"

class CQV_MivoFontList;
class CQV_MivoFontRef;
class CQV_MivoTextProperties;
class CQV_UndoAction_Mivo;
// Held by pointer, as in the position section.
class CQV_ControlEditBoxMeasure;

class CQV_MivoPropertiesSectionUI4Text : public CQV_MivoPropertiesSectionUI4 {
public:
    explicit CQV_MivoPropertiesSectionUI4Text(CQV_MivoPropertiesUI4* pOwner);
    ~CQV_MivoPropertiesSectionUI4Text() override;

    bool AttachSectionControls() override;
    bool InitSectionControls() override;
    void UpdateControls() override;
    void OnUnitsChanged() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;

    virtual void ShowFont(const CQV_MivoFontRef* pFont, bool apply);
    virtual void OnBoxEvent(CQV_ControlEditBox* pBox);
    virtual void FillFontList(int64_t list);
    virtual void SetUnits(int32_t unitKind);
    virtual void OnFontList1Changed(int64_t index, bool added) { OnFontListChanged(1, index, added); }
    virtual void OnFontList2Changed(int64_t index, bool added) { OnFontListChanged(2, index, added); }
    virtual void OnFontList3Changed(int64_t index, bool added) { OnFontListChanged(3, index, added); }
    virtual void ApplyTextSize();
    virtual void ApplyTextWidth();
    virtual void ApplyTracking();
    virtual void ApplyVOffset();
    virtual void ApplyAngle();
    virtual void ApplyAngle2();
    virtual void ApplyLeading();
    virtual bool ReadTextSize(double* pValue);
    virtual bool ReadVOffset(double* pValue);
    virtual bool ReadTextWidth(double* pValue);
    virtual bool ReadTracking(double* pValue);
    virtual bool ReadLeading(double* pValue);
    virtual void OnFontChosen();
    virtual void OnFontListChosen();
    virtual void ToggleFavoriteFont();
    virtual void ApplyBold();
    virtual void ApplyItalic();
    virtual void ReloadFonts();
    virtual void ApplyRotationMode();
    virtual void LoadFontFile();
    virtual void ApplySizeMode();
    void ApplyJustification(int justification);
    void ShowJustifySettings();
    // Draws an item of the font list: the font's name, then its sample.
    virtual void DrawFontMenuItem(QV_MENU_ITEM_DRAW_INFO* pInfo);
    CQV_MivoFontPreviewList& Previews() { return m_Previews; }

    int64_t GetPlaceholderCount() const { return m_nPlaceholder; }
    double GetUnitFactor() const { return m_Factor; }
    CQV_ControlEditBoxMeasure& SizeBox() { return *m_pSize; }

    int64_t m_nPlaceholder = 0;
    double m_Factor = 1.0;
    CQV_ControlDropList m_comboView, m_comboFonts, m_SizeMode;
    std::unique_ptr<CQV_ControlEditBoxMeasure> m_pSize, m_editVOffset, m_editTracking, m_pWidth, m_editLeading;
    CQV_ControlButton m_buttonAddFavorite;
    CQV_ControlButtonSticky m_buttonBold{1}, m_buttonItalic{1};
    CQV_ControlButtonSticky m_Justify[4];
    CQV_ControlButton m_JustifySettings, m_buttonReload, m_buttonLoadFont;
    CQV_ControlDropList m_RotationMode;
    CQV_ControlEditBox m_Angle1, m_Angle2;
    CQV_MivoFontPreviewList m_Previews;

private:
    CQV_MivoTextProperties* Properties() const;
    CQV_MivoFontList* Fonts() const;
    int64_t ShownList();
    void RemovePlaceholder();
    void FillFontItems(int64_t list);
    void OnFontListChanged(int64_t list, int64_t index, bool added);
    void ShowJustificationButtons(int justification);
    // The frame of every edit of the selected text: one undo step when it changed.
    template <typename Edit>
    bool RunTextEdit(unsigned long title, bool arrowOnly, bool effects, Edit&& edit);
    // The mat and the layers redrawn, then (when asked) every section.
    void Redrawn(bool layers, bool sections);
    bool IsAllTextSelected() const;
    bool ReadBox(CQV_ControlEditBoxMeasure& box, double divisor, double* pValue);
    // An edit of one value: the selected texts, then the current settings.
    template <typename Edit, typename Store>
    void ApplyValue(unsigned long title, double value, Edit&& edit, Store&& store);
    void ApplyFontStyle(bool italic);
    void OnBoxChanged(CQV_ControlEditBox* pBox) { OnBoxEvent(pBox); }
};
