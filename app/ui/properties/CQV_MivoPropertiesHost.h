#pragma once
// What the property side bar needs of the workspace. The workspace sits above
// this folder, so it installs itself as the host; the sections reach the
// current document, the undo list, the mat and the shared settings only here.

#include <cstdint>

class CQV_Color;
class CQV_Control;
class CQV_ControlDropList;
class CQV_MivoCutMaterialPreset;
class CQV_MivoData;
class CQV_String;
class CQV_MivoFontList;
class CQV_MivoFontRef;
class CQV_MivoTextProperties;
class CQV_MivoGradient;
class CQV_MivoObject;
class CQV_MivoPen;
class CQV_MivoPropertiesSectionUI4Appearance;
class CQV_MivoSelection;
class CQV_UndoAction_Mivo;

// The workspace's display options the document section shows (grid distance in inches).
struct MIVO_DOCUMENT_VIEW_OPTIONS {
    bool bShowGrid = true;
    double fGridDistance = 6.0;
    int64_t nGridSubdivisions = 6;
    int64_t nFillOpacity = 100;
    bool bOutlinesOnly = false;
    bool bRegMarks = false;
    bool bPrintMargins = false;
    bool bUseBackground = true;
};

class CQV_MivoPropertiesHost {
public:
    virtual ~CQV_MivoPropertiesHost() = default;

    // The current document, or null.
    virtual CQV_MivoData* GetCurrentData() = 0;
    // A new action of the current document named by the text id; null without one.
    virtual CQV_UndoAction_Mivo* NewUndoAction(unsigned long textId, uint64_t flags) = 0;
    // The document's undo list takes the finished action; the Undo and Redo items follow.
    virtual void AddUndoAction(CQV_UndoAction_Mivo* pAction, uint64_t flags) = 0;
    // Redraws the mat.
    virtual void RedrawMat(uint64_t flags) = 0;
    // Refreshes the layers after objects changed.
    virtual void RefreshLayersPanel(bool force) = 0;
    // The workspace's own flip commands (one undo step each).
    virtual void FlipHorizontal() = 0;
    virtual void FlipVertical() = 0;
    // The check marks of the align-to menu items follow the flag.
    virtual void UpdateAlignMenu() = 0;
    // The mat/properties boundary moved by offset points (positive: to the left).
    virtual void LayoutPanels(int64_t offset) = 0;

    // Shared settings: the reference point (0 to 8, row by row) and the align-to
    // flag live for the run only; the nudge increment is a preference.
    virtual int64_t GetReferencePoint() = 0;
    virtual void SetReferencePoint(int64_t point) = 0;
    virtual bool IsAlignToPage() = 0;
    virtual void SetAlignToPage(bool page) = 0;
    virtual double GetNudgeIncrement() = 0;
    // The user-interface language code ("IT"); false with none.
    virtual bool GetLanguageCode(CQV_String* pCode)
    {
        (void)pCode;
        return false;
    }
    // Whether the font lists draw a sample of each font after its name.
    virtual bool ShowsFontSamples() { return true; }

    // What the layers list reaches: the workspace hears of a new selection, runs a
    // menu command, opens the layer properties (null: of the selection), deletes
    // the selected layers as one step, and takes a key typed in the list as the mat would.
    virtual void NotifySelectionChanged(CQV_MivoSelection* pSelection, bool force)
    {
        (void)pSelection;
        (void)force;
    }
    virtual bool RunCommand(uint64_t code)
    {
        (void)code;
        return false;
    }
    virtual void ShowLayerProperties(CQV_MivoObject* pObject) { (void)pObject; }
    virtual void DeleteSelectedLayers() {}
    // A menu button of the workspace's own kind for a section's layout, owned by
    // the caller; opening runs with the data just before its menu opens. Null
    // when the workspace has none (the section then shows no menu).
    virtual CQV_Control* NewSectionMenuButton(void (*opening)(void* pData), void* pData)
    {
        (void)opening;
        (void)pData;
        return nullptr;
    }
    // Runs the colour picker from the colour; true with the chosen one on OK.
    virtual bool PickLayerColour(const CQV_Color& start, CQV_Color* pChosen)
    {
        (void)start;
        (void)pChosen;
        return false;
    }
    virtual bool SendKeyToMat(unsigned short ch)
    {
        (void)ch;
        return false;
    }
    // A key the mat's character handler does not act on goes to its key-down
    // handler: the current tool's keys and the letter shortcuts of the tools.
    virtual bool SendKeyEventToMat(unsigned short ch, uint64_t flags)
    {
        (void)ch;
        (void)flags;
        return false;
    }

    // What the text section reaches: the one set of current text settings, the
    // program's font lists, the font applied to the selected text (one undo step)
    // and made current, the current size, and the font commands of the workspace.
    virtual CQV_MivoTextProperties* GetTextProperties() { return nullptr; }
    virtual CQV_MivoFontList* GetFontList() { return nullptr; }
    virtual void ApplyFont(const CQV_MivoFontRef* pFont, int64_t index, int64_t flags)
    {
        (void)pFont;
        (void)index;
        (void)flags;
    }
    virtual void SetTextSize(double size) { (void)size; }
    virtual void ReloadFonts() {}
    virtual void LoadFontFile() {}
    // The favourite fonts gain or lose the font; the text section hears of it.
    virtual void AddFavoriteFont(const CQV_MivoFontRef* pFont) { (void)pFont; }
    virtual void RemoveFavoriteFont(const CQV_MivoFontRef* pFont) { (void)pFont; }
    // The full-justification settings of the selected text; false when none can be shown.
    virtual bool ShowJustifySettings() { return false; }

    // What the style section reaches: the active cutter's tools (0 without a cutter)
    // and material presets (-1 without a cutter), the cut type new objects get, the
    // clipping of the selection (0 release, 1 path, 2 mask) and the preset editor,
    // which answers whether anything changed.
    virtual int64_t GetCutterToolCount() { return 0; }
    virtual void FillCutterToolList(CQV_ControlDropList& list) { (void)list; }
    virtual int64_t GetCutterPresetCount() { return -1; }
    virtual const CQV_MivoCutMaterialPreset* GetCutterPreset(int64_t index)
    {
        (void)index;
        return nullptr;
    }
    virtual int32_t GetNewObjectCutType() { return 0; }
    virtual void ClipSelection(int64_t mode) { (void)mode; }
    virtual bool EditMaterialPresets() { return false; }

    // What the document section reaches: the display options and their commands,
    // the guides of the current page, the custom mat size chosen last, the units of
    // every length shown, and the question before the design turns with the mat.
    virtual bool GetViewOptions(MIVO_DOCUMENT_VIEW_OPTIONS* pOptions)
    {
        (void)pOptions;
        return false;
    }
    // Distances of 0 or less and fewer than one subdivision are refused (false).
    virtual bool SetGrid(double distance, int64_t subdivisions)
    {
        (void)distance;
        (void)subdivisions;
        return false;
    }
    virtual void ToggleGrid() {}
    virtual void SetFillOpacity(int64_t percent) { (void)percent; }
    virtual void SetOutlinesOnly(bool on) { (void)on; }
    virtual void ToggleRegMarks() {}
    virtual void TogglePrintMargins() {}
    virtual void SetUseBackgroundColour(bool on) { (void)on; }
    virtual void RedrawPageBar() {}
    virtual void SetShowGuidelines(bool show) { (void)show; }
    // The guides window on the current page, run modally.
    virtual void ShowGuidelinesDialog() {}
    virtual bool GetLastCustomMatName(CQV_String* pName)
    {
        (void)pName;
        return false;
    }
    virtual void NotifyUnitsChanged() {}
    // A mat size command of the main menu ('mSz2' 12 x 12 in, 'mSz3' 12 x 24 in,
    // 'mSz5' the custom size window).
    virtual void SetMatSizeCommand(uint64_t command) { (void)command; }
    // The custom mat size of the menu item (6900 and up) becomes the mat's.
    virtual void SelectCustomMatSize(int64_t commandId) { (void)commandId; }
    // The My Canvas window, run modally for the current page; false without one.
    virtual bool ChooseCanvas() { return false; }
    virtual void AskOrientation(int32_t orientation) { (void)orientation; }
    virtual void ChangeOrientation(int32_t orientation) { (void)orientation; }

    // What the appearance section reaches: the gradient editor, run modally on the
    // selection's gradient (null: none); it gives its result back through the
    // section. False when the workspace has no editor to show.
    virtual bool EditGradient(CQV_MivoPropertiesSectionUI4Appearance* pSection, const CQV_MivoGradient* pGradient)
    {
        (void)pSection;
        (void)pGradient;
        return false;
    }
    // The pen colour window on the application's pen sets, started on the
    // selection's pen (null: none); OK gives its pen back through the section.
    virtual bool EditPen(CQV_MivoPropertiesSectionUI4Appearance* pSection, CQV_MivoPen* pPen)
    {
        (void)pSection;
        (void)pPen;
        return false;
    }
    // The pattern chooser on the page's selection; it finishes the open undo action
    // (null: it makes its own) and, on cancel, the section's fill restore.
    virtual bool EditPattern(CQV_MivoPropertiesSectionUI4Appearance* pSection, CQV_UndoAction_Mivo* pAction)
    {
        (void)pSection;
        (void)pAction;
        return false;
    }
};
