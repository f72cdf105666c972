#pragma once
// Line styles on screen: the preview that draws a dash pattern (or a plain
// line) across its view, and the editor where four dashes and four gaps change
// a custom style in place or become a new custom style of the stroke list.

#include <cairo.h>

#include <cstdint>

#include "app/bridges/CQV_MivoPropSideBarViews.h"
#include "app/document/CQV_MivoStroke.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoControlLineStylePreview : public CQV_Control, public CQV_MivoPropViewClient {
public:
    CQV_MivoControlLineStylePreview() = default;
    ~CQV_MivoControlLineStylePreview() override;

    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t, int64_t, int64_t) override { return true; }
    // The style shown (not owned); null shows a plain line.
    void SetStroke(const CQV_MivoStroke* pStroke);
    const CQV_MivoStroke* GetStroke() const { return m_pStroke; }
    // Draws across the area: the style, or a line from 4 in from the left to 4 in from the right.
    void DrawInView(cairo_t* pContext, int64_t width, int64_t height);
    void DrawView(cairo_t* pContext, int64_t width, int64_t height) override
    {
        DrawInView(pContext, width, height);
    }

private:
    const CQV_MivoStroke* m_pStroke = nullptr;
};

class CQV_MivoEditLineStyleDialog : public CQV_Dialog {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoEditLineStyleWindowController";
    static constexpr int64_t kDialogNumber = 2121;

    // pStyle: the entry of the stroke list the editor starts on.
    CQV_MivoEditLineStyleDialog(CQV_MivoStrokeList* pList, CQV_MivoStroke* pStyle);

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    virtual void ShowStyle();
    virtual bool ReadBoxes();

    // The edited entry: the same after Replace or Cancel, the new one after Add.
    CQV_MivoStroke* GetEditedStyle() const { return m_pEdited; }
    const CQV_MivoStroke& GetWorkingCopy() const { return m_Working; }
    // Whether writing the stroke list's file failed after Replace or Add.
    bool SaveFailed() const { return m_bSaveFailed; }

private:
    void OnBoxEvent(CQV_ControlEditBox* pBox) { OnEditEnd(nullptr, nullptr, pBox); }
    int BoxIndex(const CQV_Control* pControl) const;

    // Dash 1, gap 1, dash 2, gap 2 ... gap 4.
    CQV_ControlEditBox m_Boxes[8];
    CQV_MivoControlLineStylePreview m_Preview;
    CQV_ControlButton m_Replace;
    CQV_MivoStrokeList* m_pList;
    CQV_MivoStroke* m_pEdited;
    CQV_MivoStroke m_Working;
    bool m_bSaveFailed = false;
};
