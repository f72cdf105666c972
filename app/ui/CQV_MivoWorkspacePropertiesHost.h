/*
 * Answers the property side bar's requests on behalf of one workspace by implementing the
 * CQV_MivoPropertiesHost interface. Callers hold the interface, and the object keeps a plain
 * pointer to the workspace that the overrides work for. The one piece of state it holds itself is
 * the reference point, whose getter and setter are complete here; the other overrides are declared
 * without a body. The reference point lives as long as this object and is not written to any
 * settings here.
 */
#pragma once
// The workspace as the property side bar's host: the side bar sits below the
// workspace and reaches it only through this.

#include <cstdint>

#include "app/ui/properties/CQV_MivoPropertiesHost.h"

// A forward declaration is enough because only a pointer is held. An override that calls into the
// workspace needs its full header, so such a body belongs in a source file and not inline here.
class CQV_MivoWorkspaceUI;

class CQV_MivoWorkspacePropertiesHost : public CQV_MivoPropertiesHost {
public:
    // The pointer is stored as given, with no null check and no ownership: nothing here deletes
    // the workspace, so it must outlive this object.
    explicit CQV_MivoWorkspacePropertiesHost(CQV_MivoWorkspaceUI* pWorkspace) : m_pWorkspace(pWorkspace) {}

    // From here on each method is marked override, so a signature changed in the interface stops
    // this class from compiling until it is changed here too.
    CQV_MivoData* GetCurrentData() override;
    CQV_UndoAction_Mivo* NewUndoAction(unsigned long textId, uint64_t flags) override;
    void AddUndoAction(CQV_UndoAction_Mivo* pAction, uint64_t flags) override;
    void RedrawMat(uint64_t flags) override;
    void RefreshLayersPanel(bool force) override;
    void FlipHorizontal() override;
    void FlipVertical() override;
    void UpdateAlignMenu() override;
    void LayoutPanels(int64_t offset) override;
    int64_t GetReferencePoint() override { return m_nReferencePoint; }
    // Nine points are accepted, 0 to 8. Anything outside falls back to 0 and is not clamped to the
    // nearest end: 8 stays 8, while 9 and -1 both become 0. The getter can therefore return its
    // value unchecked.
    void SetReferencePoint(int64_t point) override { m_nReferencePoint = point >= 0 && point <= 8 ? point : 0; }
    bool IsAlignToPage() override;
    void SetAlignToPage(bool page) override;
    double GetNudgeIncrement() override;
    bool ShowsFontSamples() override;
    bool GetLanguageCode(CQV_String* pCode) override;
    void NotifySelectionChanged(CQV_MivoSelection* pSelection, bool force) override;
    bool RunCommand(uint64_t code) override;
    void ShowLayerProperties(CQV_MivoObject* pObject) override;
    void DeleteSelectedLayers() override;
    bool SendKeyToMat(unsigned short ch) override;
    bool SendKeyEventToMat(unsigned short ch, uint64_t flags) override;
    bool PickLayerColour(const CQV_Color& start, CQV_Color* pChosen) override;
    CQV_Control* NewSectionMenuButton(void (*opening)(void* pData), void* pData) override;
    CQV_MivoTextProperties* GetTextProperties() override;
    CQV_MivoFontList* GetFontList() override;
    void ApplyFont(const CQV_MivoFontRef* pFont, int64_t index, int64_t flags) override;
    void SetTextSize(double size) override;
    bool ShowJustifySettings() override;
    void ReloadFonts() override;
    void LoadFontFile() override;
    void AddFavoriteFont(const CQV_MivoFontRef* pFont) override;
    void RemoveFavoriteFont(const CQV_MivoFontRef* pFont) override;
    int64_t GetCutterToolCount() override;
    void FillCutterToolList(CQV_ControlDropList& list) override;
    int64_t GetCutterPresetCount() override;
    const CQV_MivoCutMaterialPreset* GetCutterPreset(int64_t index) override;
    int32_t GetNewObjectCutType() override;
    void ClipSelection(int64_t mode) override;
    bool GetViewOptions(MIVO_DOCUMENT_VIEW_OPTIONS* pOptions) override;
    bool SetGrid(double distance, int64_t subdivisions) override;
    void ToggleGrid() override;
    void SetFillOpacity(int64_t percent) override;
    void SetOutlinesOnly(bool on) override;
    void ToggleRegMarks() override;
    void TogglePrintMargins() override;
    void SetUseBackgroundColour(bool on) override;
    void RedrawPageBar() override;
    void SetShowGuidelines(bool show) override;
    void ShowGuidelinesDialog() override;
    bool ChooseCanvas() override;
    bool GetLastCustomMatName(CQV_String* pName) override;
    void NotifyUnitsChanged() override;
    void SelectCustomMatSize(int64_t commandId) override;
    void SetMatSizeCommand(uint64_t command) override;
    void AskOrientation(int32_t orientation) override;
    void ChangeOrientation(int32_t orientation) override;
    bool EditGradient(CQV_MivoPropertiesSectionUI4Appearance* pSection, const CQV_MivoGradient* pGradient) override;
    bool EditPattern(CQV_MivoPropertiesSectionUI4Appearance* pSection, CQV_UndoAction_Mivo* pAction) override;
    bool EditPen(CQV_MivoPropertiesSectionUI4Appearance* pSection, CQV_MivoPen* pPen) override;

private:
    void ChangeFavourites(const CQV_MivoFontRef* pFont, bool add);
    CQV_MivoWorkspaceUI* m_pWorkspace;
    // Every start begins with the top-left point.
    int64_t m_nReferencePoint = 0;
    // The mat shows the page colour; for the run only.
};
