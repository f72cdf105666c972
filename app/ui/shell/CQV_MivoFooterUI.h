#pragma once
// The footer under the mat: one embedded dialog that shows the option section of
// the current tool. Each section is a dialog of its own whose view is loaded the
// first time its tool becomes current; at most one section's view is attached.

#include <cstdint>

#include "toolkit/core/CQV_String.h"
#include "toolkit/core/TQV_Event.h"
#include "toolkit/ui/CQV_ControlGroupBox.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_ControlEditBox;
class CQV_MivoData;
class CQV_MivoFooterUI;
class CQV_MivoSelection;
class CQV_MivoWorkspaceHost;

// The application's placeholder control: binding it to its view always succeeds.
class CQV_MivoControlPlaceholder : public CQV_ControlPlaceholder {
public:
    bool OnCreate(uint64_t, int64_t, int64_t) override { return true; }
};

class CQV_MivoFooterSectionUI : public CQV_Dialog {
public:
    explicit CQV_MivoFooterSectionUI(CQV_MivoFooterUI* pFooter);

    using CQV_Dialog::UpdateControls;
    bool AttachControls() override { return true; }
    bool InitControls() override { return true; }
    // Shows the current values in the controls.
    virtual void UpdateControls() {}
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    virtual void UpdateFromSelection(CQV_MivoSelection* pSelection) { (void)pSelection; }
    // True when the footer attaches the section, false when it takes it away.
    virtual void OnShowSection(bool shown) { (void)shown; }
    virtual bool IsReady() { return true; }

    CQV_MivoWorkspaceHost* GetWorkspace() const;
    CQV_MivoData* GetDocument() const;
    // The layout the section's view is loaded from; null for a section without a view.
    const char* GetControllerClass() const { return m_pControllerClass; }
    void SetControllerClass(const char* pClass) { m_pControllerClass = pClass; }
    // The view has been loaded (its controls are bound).
    bool HasView() const;

    CQV_MivoFooterUI* m_pFooter;

protected:
    // Scale and box unit from the current document's unit: 0 inches, 1 mm, 2 cm; any
    // other unit keeps the scale and shows "in".
    void TakeUnitScale();
    void SetUnitScale(int32_t unit);
    // The length box's unit (the measure box's unit code) that goes with the scale.
    int32_t BoxUnit() const { return m_nBoxUnit; }
    // A number the box holds; false for text that does not parse and for values that
    // are no finite number, which reach no setting and no object.
    static bool ReadNumber(CQV_ControlEditBox& box, double* pValue);
    // The mat's current tool rebuilds a shape being dragged out with the new settings.
    void ToolSettingsChanged();
    // The end of typing reaches this section's OnEditEnd, and the box's change event
    // (stepper clicks) the section's own change handler.
    void WatchEditBox(CQV_ControlEditBox& box, TQV_Delegate1<CQV_ControlEditBox*>* pOnChange);
    void OnBoxChanged(CQV_ControlEditBox* pBox);

    double m_fUnitScale = 1.0;
    CQV_String m_UnitText{"in"};
    int32_t m_nBoxUnit = 1;

private:
    const char* m_pControllerClass = nullptr;
};

class CQV_MivoFooterSectionUI4_ToolArrow;
class CQV_MivoFooterSectionUI_ToolArrowNode;
class CQV_MivoFooterSectionUI_ToolZoom;
class CQV_MivoFooterSectionUI_ToolDraw;
class CQV_MivoFooterSectionUI_ToolFreehand;
class CQV_MivoFooterSectionUI_ToolBrush;
class CQV_MivoFooterSectionUI_ToolErase;
class CQV_MivoFooterSectionUI_ToolRuler;
class CQV_MivoFooterSectionUI_ToolStencilBridge;
class CQV_MivoFooterSectionUI_ToolTextArch;
class CQV_MivoFooterSectionUI_ToolTextPath;
class CQV_MivoFooterSectionUI_ToolShapeRoundRect;
class CQV_MivoFooterSectionUI_ToolShapeStar;
class CQV_MivoFooterSectionUI_ToolShapePolygon;
class CQV_MivoFooterSectionUI_ToolShapeSpiral;
class CQV_MivoFooterSectionUI_ToolCrop;
class CQV_MivoFooterSectionUI_ToolEyeDropper;

class CQV_MivoFooterUI : public CQV_Dialog {
public:
    explicit CQV_MivoFooterUI(CQV_MivoWorkspaceHost* pWorkspace);
    ~CQV_MivoFooterUI() override;

    bool AttachControls() override;
    bool InitControls() override;
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnSize(int64_t width, int64_t height) override;
    virtual void CreateSections();
    virtual void GetFrame(QV_RECT* pRect);
    virtual bool Prepare() { return true; }
    virtual void ShowSection(int64_t code);
    virtual void HideSection();
    virtual void UpdateFromSelection(CQV_MivoSelection* pSelection);

    bool AttachSection(CQV_MivoFooterSectionUI* pSection);
    // Detaches the current section without telling it.
    bool DetachSection();
    // Gives each section the layout its view is loaded from on its first attach.
    bool LoadSectionViews();
    // The section a footer section code chooses; null when it has none.
    CQV_MivoFooterSectionUI* SectionForCode(int64_t code) const;
    // The text tools' release: the open section takes the selection again.
    void RefreshSection(CQV_MivoSelection* pSelection)
    {
        ++m_nSectionRefreshes;
        UpdateFromSelection(pSelection);
    }
    // The zoom section shows the current document's zoom again.
    void OnZoomChanged();

    // The tool's footer page and the mat's answer for it, kept for the window layer.
    void SetPage(int64_t page, int64_t value)
    {
        m_nPage = page;
        m_nPageValue = value;
    }

    int32_t m_nSectionCode = 0;
    CQV_MivoFooterSectionUI* m_pCurrentSection = nullptr;
    CQV_MivoFooterSectionUI* m_pEmptySection = nullptr;
    CQV_MivoFooterSectionUI4_ToolArrow* m_pSectionArrow = nullptr;
    CQV_MivoFooterSectionUI_ToolArrowNode* m_pSectionArrowNode = nullptr;
    CQV_MivoFooterSectionUI_ToolZoom* m_pSectionZoom = nullptr;
    CQV_MivoFooterSectionUI_ToolDraw* m_pSectionDraw = nullptr;
    CQV_MivoFooterSectionUI_ToolFreehand* m_pSectionFreehand = nullptr;
    CQV_MivoFooterSectionUI_ToolBrush* m_pSectionBrush = nullptr;
    CQV_MivoFooterSectionUI_ToolErase* m_pSectionErase = nullptr;
    CQV_MivoFooterSectionUI_ToolRuler* m_pSectionRuler = nullptr;
    CQV_MivoFooterSectionUI_ToolStencilBridge* m_pSectionStencilBridge = nullptr;
    CQV_MivoFooterSectionUI_ToolTextArch* m_pSectionTextArch = nullptr;
    CQV_MivoFooterSectionUI_ToolTextPath* m_pSectionTextPath = nullptr;
    CQV_MivoFooterSectionUI_ToolShapeRoundRect* m_pSectionShapeRoundRect = nullptr;
    CQV_MivoFooterSectionUI_ToolShapeStar* m_pSectionShapeStar = nullptr;
    CQV_MivoFooterSectionUI_ToolShapePolygon* m_pSectionShapePolygon = nullptr;
    CQV_MivoFooterSectionUI_ToolShapeSpiral* m_pSectionShapeSpiral = nullptr;
    CQV_MivoFooterSectionUI_ToolCrop* m_pSectionCrop = nullptr;
    CQV_MivoFooterSectionUI_ToolEyeDropper* m_pSectionEyeDropper = nullptr;
    CQV_MivoWorkspaceHost* m_pWorkspace;

    int64_t m_nPage = 0;
    int64_t m_nPageValue = 0;
    int64_t m_nSectionRefreshes = 0;

protected:
    // Every tool section that exists, in the order their controls are bound.
    template <class F>
    void ForEachToolSection(F f) const;
    // Creates the sections of the plain footer; the draw section only with the flag.
    void CreateSectionsWithDraw(bool withDraw);
};

// The footer of the main window: the plain footer with the Bezier draw section.
class CQV_MivoFooterUI4 : public CQV_MivoFooterUI {
public:
    using CQV_MivoFooterUI::CQV_MivoFooterUI;
    void CreateSections() override { CreateSectionsWithDraw(true); }
};
