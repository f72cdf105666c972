// The window layer's mat-size, orientation and text-size commands, and the mat's
// view as the window shows it.

#include <algorithm>
#include <iterator>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_MivoTextProperties.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/CQV_MivoWorkspaceDialog.h"
#include "app/ui/CQV_MivoCustomMatSizeDialog.h"
#include "app/ui/CQV_MivoFontSizeDialog.h"
#include "app/ui/effects/CQV_MivoPathDetailDialog.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/properties/CQV_MivoPropSideBarUI.h"

namespace {

// A code is four characters plus the closing zero, hence five bytes. The sizes go to SetMatSize as
// they stand, so 8500 means 8.5 inches.
struct MatSizePresetRow {
    char aCommand[5];
    int64_t nWidth, nHeight;  // 1/1000 inch
};

// 'mSz5' is the custom size, which its own window applies.
constexpr MatSizePresetRow kMatSizePresetRows[] = {
    {"mSz1", 12000, 6000}, {"mSz2", 12000, 12000}, {"mSz3", 24000, 12000},
    {"mSz4", 11000, 8500}, {"mSz6", 16540, 11690}, {"mSz7", 11690, 8270},
};

// "Turn the design with the mat?": Yes turns it, No turns the mat alone, Cancel neither.
constexpr uint64_t kOrientationQuestionFlags = 0x10210;
constexpr unsigned long kOrientationQuestionTitle = 1318;
constexpr unsigned long kOrientationQuestionText = 1319;

// Passed to NewUndoAction as the title of a text size step.
constexpr unsigned long kTextSizeUndo = 4051;

} // namespace

// Turns a menu code into a mat size: 'mSz4' finds the row 11000 by 8500 and sets it at once.
// 'mSz5' has no row and opens its window, but only with a current document. Any other code does
// nothing.
void CQV_MivoWorkspaceDialog::SetMatSizePreset(uint64_t command)
{
    const auto* row = std::find_if(std::begin(kMatSizePresetRows), std::end(kMatSizePresetRows),
                                   [command](const MatSizePresetRow& r) { return QV_FourCC(r.aCommand) == command; });
    if (row != std::end(kMatSizePresetRows)) {
        SetMatSize(row->nWidth, row->nHeight);
    } else if (command == QV_FourCC("mSz5") && GetCurrentData()) {
        // Tools are deactivated before the modal window opens, so none is still at work on the mat
        // while the size changes.
        if (CQV_MivoControlMatUI* mat = GetMatControl())
            mat->DeactivateTools();
        // The window applies its own result.
        CQV_MivoCustomMatSizeDialog dialog(this);
        dialog.DoModal(GetAppInstance(), CQV_MivoCustomMatSizeDialog::kController, GetParentWindow(),
                       CQV_MivoCustomMatSizeDialog::kDialogNumber, nullptr);
    }
}

// The window works on the page's own selection list through a pointer, not on a copy, so the page
// must outlive the modal run. Without a page nothing opens.
void CQV_MivoWorkspaceDialog::ShowPathDetails()
{
    CQV_MivoPage* page = GetCurrentPage();
    if (!page)
        return;
    CQV_MivoPathDetailDialog dialog(&page->m_Selection.m_Objects);
    dialog.DoModal(GetAppInstance(), CQV_MivoPathDetailDialog::kController, GetParentWindow(),
                   CQV_MivoPathDetailDialog::kDialogNumber, nullptr);
}

void CQV_MivoWorkspaceDialog::SetOrientation(uint64_t command)
{
    CQV_MivoData* document = GetCurrentData();
    if (!document)
        return;
    // 'mMoV' gives 1 and every other code gives 0.
    const int32_t orientation = command == QV_FourCC("mMoV") ? 1 : 0;
    CQV_MivoPage* page = GetCurrentPage();
    // The question comes up only when the value really changes and the page holds something. Going
    // from 0 to 1 on an empty page takes the direct path below.
    if (orientation != document->m_Orientation && page && !page->IsEmpty()) {
        CQV_MessageBoxOptions options(GetParentWindow(), kOrientationQuestionFlags, nullptr, nullptr);
        // The answer is handled in OnOrientationAnswer. If the box reports failure, the
        // orientation stays as it was, and either way the direct path is skipped.
        if (Mivo_ShowMessageBoxId(&options, kOrientationQuestionTitle, kOrientationQuestionText))
            OnOrientationAnswer(options.m_Result, orientation);
        return;
    }
    document->SetOrientation(orientation, false);
    // Also runs when the orientation is unchanged, so the menus and the mat view are refreshed
    // then too.
    UpdateOrientation(orientation);
    UpdateMatView(0);
}

// The base class does its part first, then the two size menus of this layer are brought up to
// date.
void CQV_MivoWorkspaceDialog::UpdateOrientation(int32_t orientation)
{
    CQV_MivoWorkspaceUI::UpdateOrientation(orientation);
    UpdateMatSizeMenu(nullptr);
    UpdateMaterialSizeMenu(nullptr);
}

// Finds the size first, then applies it to the selected text as one undo step, and finally hands
// it to SetTextSize. A cancelled window or a refused size leaves before any of the later steps.
void CQV_MivoWorkspaceDialog::SetTextSizeCommand(uint64_t command)
{
    // 'mTs1' .. 'mTs9' are 1 to 9, 'mTs0' is 10; 'mTso' asks in the font size window.
    double size = 0.0;
    if (command == QV_FourCC("mTso")) {
        CQV_MivoFontSizeDialog dialog(this);
        if (dialog.Run(GetParentWindow()) != int64_t(QV_FourCC("ok  ")))
            return;
        // The chosen size is read back from the shared text properties, not from the dialog.
        size = GetTextProperties().m_FontSize;
    } else {
        // The last character sits in the low byte, so 'mTs7' gives '7' - '0' = 7. Shifting that
        // byte away leaves 'mTs' to compare, which rejects codes of other families.
        const int digit = int(command & 0xFF) - '0';
        if ((command >> 8) != (QV_FourCC("mTs0") >> 8) || digit < 0 || digit > 9)
            return;
        size = digit == 0 ? 10.0 : double(digit);
        if (!GetTextProperties().SetFontSize(size))
            return;
    }
    CQV_MivoPage* page = GetCurrentPage();
    // A selection that mixes text with other objects is not resized, though SetTextSize below
    // still receives the size.
    if (page && page->m_Selection.GetCount() > 0 && page->m_Selection.IsAllText()) {
        Mivo_ResetModifyCount();
        CQV_UndoAction_Mivo* action = NewUndoAction(kTextSizeUndo, 0);
        if (action)
            action->Begin(CQV_UndoAction_Mivo::kModeItems);
        // A null action is passed along as well, so the resize happens even without an undo step.
        page->m_Selection.SetFontSize(true, action, size);
        EndTextTypingStep(action);
        RedrawMat(0);
    }
    SetTextSize(size);
}

void CQV_MivoWorkspaceDialog::SetMatScroll(long x, long y) { ScrollMatTo(x, y); }

void CQV_MivoWorkspaceDialog::ShowGridOptions()
{
    m_SideBar.SelectSectionByCode(kMivoPropEntryDocument);
    m_SideBar.RedrawParent();
    m_SideBar.Repaint();
    // The mat is updated only while the grid is shown; the side bar is switched to the document
    // section in either case.
    if (Mivo_GetAppSettings().m_bShowGrid)
        m_MatControl.UpdateView(QV_MAT_UPDATE_MAT);
}
