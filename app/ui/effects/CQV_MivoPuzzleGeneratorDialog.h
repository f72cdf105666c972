#pragma once
// Makes a jigsaw cut pattern: a frame, optionally with rounded corners, divided into
// columns x rows interlocking pieces; each Update draws a new pattern and OK inserts
// the pattern of the settings shown into the current page as one shape.

#include <cstdint>
#include <vector>

#include "app/operations/CQV_MivoPuzzleGenerator.h"
#include "app/ui/effects/CQV_MivoControlObjectPreview.h"
#include "app/ui/effects/CQV_MivoShapeMakerWindow.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"

class CQV_MivoObjectShape;
class CQV_MivoWorkspaceHost;

// The settings the dialog hands to the puzzle generator.
using PUZZLE_SETTINGS = QV_PUZZLE_SETTINGS;

// The steppers' largest piece count; a larger typed count is refused in words.
enum : int64_t { QV_PUZZLE_MAX_PIECES = 200 };

class CQV_MivoPuzzleGeneratorDialog : public CQV_MivoShapeMakerWindow {
public:
    explicit CQV_MivoPuzzleGeneratorDialog(CQV_MivoWorkspaceHost* pWorkspace);
    ~CQV_MivoPuzzleGeneratorDialog() override;

    bool AttachControls() override;
    bool InitControls() override;
    virtual void LoadFromSettings();
    // Boxes to settings through the setters; false at the first value refused.
    virtual bool SaveToSettings();
    bool OnInitDialog() override;
    int OnSize(int64_t width, int64_t height) override;
    bool OnEditEnd(CQV_Control* pControl) override;
    using CQV_MivoShapeMakerWindow::OnEditEnd;
    // Inserts the pattern of the settings shown (rebuilt first when they changed since
    // the last preview); false keeps the window open.
    bool OnOK() override;
    void OnPreview() override;

    void SetUnits(int32_t units);
    bool RebuildPreview();

    const PUZZLE_SETTINGS& GetSettings() const { return m_Settings; }
    const CQV_MivoObjectShape* GetPuzzle() const { return m_pPuzzle; }

    CQV_MivoControlObjectPreview m_controlPreview;  // 'uPrv'
    CQV_ControlEditBoxMeasure m_editWidth;          // 'ePzw'
    CQV_ControlEditBoxMeasure m_editHeight;         // 'ePzh'
    CQV_ControlEditBoxMeasure m_editCornerRadius;   // 'ePzr'
    CQV_ControlEditBox m_editColumns;               // 'eCol'
    CQV_ControlEditBox m_editRows;                  // 'eRow'
    CQV_ControlEditBox m_editVariance;              // 'eVar'
    CQV_ControlButton m_buttonPreview;              // 'bUpd'
    CQV_ControlButton m_buttonOk;                   // 'ok  '
    CQV_ControlButton m_buttonCancel;               // 'not!'

private:
    void ShowSettings();
    bool ReadCount(CQV_ControlEditBox& box, bool (PUZZLE_SETTINGS::*setter)(int64_t));
    void DeletePuzzle();
    static bool Same(const PUZZLE_SETTINGS& a, const PUZZLE_SETTINGS& b);

    PUZZLE_SETTINGS m_Settings;
    PUZZLE_SETTINGS m_Built;  // what the shown pattern was made from
    CQV_MivoObjectShape* m_pPuzzle = nullptr;  // owned until it goes to the page
    std::vector<CQV_MivoObject*> m_Preview;    // not owned
};
