/*
 * Links a template page to the settings and the preview of the template chosen there. A choice
 * runs down a chain: OnTemplateChosen fills the mat list, OnMatChosen builds the canvas object and
 * fills the size list, and OnSizeChosen puts a size into m_Settings and applies it. Each step
 * relies on what the one before it left behind, so a change higher up reruns all the steps below.
 * Sizes are held in inches and converted only at the edit boxes. The dialog owns the canvas object
 * until OK hands it over; the preview merely borrows it.
 */
#include "app/library/CQV_MivoMyCanvasDialog.h"

#include <algorithm>
#include <cmath>

#include "app/document/CQV_MivoObjectCanvas.h"
#include "app/library/CQVNS_MivoMyCanvasViews.h"
#include "app/library/CQVNS_MivoMyLibraryViews.h"
#include "app/library/CQV_MivoCanvasDb.h"
#include "app/library/CQV_MivoFileEntryMivoCanvas.h"
#include "app/library/CQV_MivoMyCanvasViews.h"
#include "app/library/CQV_MivoMyLibraryManager.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

constexpr uint64_t kCanvasMenuButtonTag = QV_FourCC("bMym");
constexpr uint64_t kCanvasViewTag = QV_FourCC("vVew");
constexpr uint64_t kCanvasMatListTag = QV_FourCC("mMat");
constexpr uint64_t kCanvasSizeListTag = QV_FourCC("mSiz");
constexpr uint64_t kCanvasWidthTag = QV_FourCC("eWid");
constexpr uint64_t kCanvasHeightTag = QV_FourCC("eHei");
// Page units per inch, in which the preview draws the mat and the canvas.
constexpr double kCanvasPageUnitsPerInch = 96.0;
// A typed side longer than this (inches) is taken for a typing slip.
constexpr double kCanvasLargestInches = 1000.0;
// Where the page lies in the window: from 258 down to 482 at the window's first size.
constexpr int64_t kCanvasPageTop = 258, kCanvasPageBottom = 482;

} // namespace

// Defined here because the header only forward-declares CQV_MivoObjectCanvas, and the unique_ptr
// m_pCanvas needs the complete type to delete it.
CQV_MivoMyCanvasUI::~CQV_MivoMyCanvasUI() = default;

bool CQV_MivoMyCanvasUI::Reload()
{
    for (CQV_MivoMyCanvasViewUI* page : m_Pages)
        page->Reload();
    return true;
}

bool CQV_MivoMyCanvasUI::Unload()
{
    for (CQV_MivoMyCanvasViewUI* page : m_Pages)
        page->Unload();
    return true;
}

bool CQV_MivoMyCanvasUI::GetMatFileIds(std::vector<long>& ids)
{
    auto* page = dynamic_cast<CQV_MivoMyCanvasViewUI_MyLibrary*>(m_pCurPage);
    return page && page->GetMatFileIds(ids);
}

CQV_MivoMyCanvasDialog::CQV_MivoMyCanvasDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoObjectCanvas*)
    : CQV_MivoMyCanvasUI(pWorkspace)
{
    QV_RegisterMyLibraryViews();
    QV_RegisterMyCanvasViews();
}

CQV_MivoMyCanvasDialog::~CQV_MivoMyCanvasDialog()
{
    // The preview borrows the canvas object, and m_Pages and m_pCurPage borrow the page that
    // m_pPage owns, so these pointers are cleared before the owners are destroyed.
    m_Preview.SetCanvas(nullptr);
    m_Pages.clear();
    m_pCurPage = nullptr;
}

bool CQV_MivoMyCanvasDialog::OnInitDialog()
{
    QV_RegisterMyLibraryViews();
    QV_RegisterMyCanvasViews();
    AttachControl(kCanvasMenuButtonTag, &m_MenuButton);
    AttachControl(QV_FourCC("sNam"), &m_Name);
    AttachControl(kCanvasMatListTag, &m_MatList);
    AttachControl(kCanvasSizeListTag, &m_SizeList);
    AttachControl(kCanvasWidthTag, &m_Width);
    AttachControl(kCanvasHeightTag, &m_Height);
    AttachControl(QV_FourCC("ok  "), &m_Ok);
    AttachControl(QV_FourCC("not!"), &m_Cancel);
    AttachControl(QV_FourCC("uPrv"), &m_Preview);
    m_Width.SetCharFilter(QV_EDIT_FILTER_DECIMAL);
    m_Height.SetCharFilter(QV_EDIT_FILTER_DECIMAL);
    // A typed size applies when its box is left or Return is pressed.
    m_Width.SetNotifyDialog(this, int64_t(kCanvasWidthTag));
    m_Height.SetNotifyDialog(this, int64_t(kCanvasHeightTag));
    m_Name.SetText("", false);
    // Without a size from the document the mat is 12 by 12 inches, which the preview gets as 1152
    // by 1152 page units.
    double matW = 12, matH = 12;
    if (m_DocumentMatSize)
        m_DocumentMatSize(&matW, &matH);
    m_Preview.SetMat(matW * kCanvasPageUnitsPerInch, matH * kCanvasPageUnitsPerInch);
    EnableSettings(false);

    QV_RECT client;
    GetClientRect(&client);
    const CQV_String title(kPageTitle);
    m_pPage = std::make_unique<CQV_MivoMyCanvasView_MyLibrary>(this, m_pWorkspace, title.GetString());
    // The page fills its tree from the manager in its OnInitDialog and leaves it empty without
    // one, so the manager is set before the page is created.
    m_pPage->SetManager(m_pManager);
    m_pPage->m_AccountUser = m_AccountUser;
    m_pPage->m_ImportPatterns = [this] { return m_ImportPatterns && m_ImportPatterns(this); };
    const QV_RECT rect(0, kCanvasPageTop, client.Width(), kCanvasPageBottom);
    m_pPage->CreateChild(QV_GetAppInstance(), CQV_MivoMyCanvasView_MyLibrary::kControllerClass, int64_t(kCanvasViewTag),
                         &rect, this, 2225, true);
    m_pPage->SetWindowRect(rect);
    m_pPage->OnSize(rect.Width(), rect.Height());
    m_Pages.push_back(m_pPage.get());
    m_pCurPage = m_pPage.get();
    QV_ShowLibraryPage(m_pPage.get(), true);
    return true;
}

int CQV_MivoMyCanvasDialog::OnSize(int64_t width, int64_t)
{
    // Only the width follows the window; the page keeps its top and bottom. Before the page exists
    // there is nothing to resize.
    if (m_pPage && m_pPage->GetDialogImpl()) {
        QV_RECT rect;
        m_pPage->GetWindowRect(&rect);
        m_pPage->SetWindowRect(QV_RECT(0, rect.top, width, rect.bottom));
        m_pPage->OnSize(width, rect.Height());
    }
    return 0;
}

int CQV_MivoMyCanvasDialog::OnCommand(uint64_t command, int64_t* pResult)
{
    if (command == kCanvasMenuButtonTag) {
        if (m_pCurPage)
            m_pCurPage->ShowBarMenu(&m_MenuButton);
        return 1;
    }
    if (command == kCanvasMatListTag) {
        OnMatChosen();
        return 1;
    }
    if (command == kCanvasSizeListTag) {
        OnSizeChosen();
        return 1;
    }
    if (command == kCanvasWidthTag || command == kCanvasHeightTag) {
        SaveData();
        m_Preview.Redraw();
        return 1;
    }
    if (command == QV_RESULT_OK) {
        // A size still being typed when OK is pressed is taken over first, so the document gets
        // the numbers shown.
        SaveData();
        bool applied = false;
        if (m_pCanvas && m_ApplyCanvas) {
            // Ownership leaves m_pCanvas before the call, because the receiver keeps the object
            // when it answers true. The preview lets go of it first, and on false the object is
            // deleted here.
            CQV_MivoObjectCanvas* canvas = m_pCanvas.release();
            m_Preview.SetCanvas(nullptr);
            applied = m_ApplyCanvas(canvas);
            if (!applied)
                delete canvas;
        }
        (void)applied;
        EndDialog(int64_t(QV_RESULT_OK));
        return 1;
    }
    if (command == QV_RESULT_NOT) {
        EndDialog(int64_t(QV_RESULT_NOT));
        return 1;
    }
    return CQV_Dialog::OnCommand(command, pResult);
}

void CQV_MivoMyCanvasDialog::EnableSettings(bool enable)
{
    for (CQV_Control* control : {static_cast<CQV_Control*>(&m_MatList), static_cast<CQV_Control*>(&m_SizeList),
                                 static_cast<CQV_Control*>(&m_Width), static_cast<CQV_Control*>(&m_Height)})
        if (!control->IsNotAttached())
            control->Enable(enable);
}

// Shown units per inch: values are multiplied by it for display and divided by it when read. In
// millimetres 12 inches show as 304.80, and 304.8 typed gives 12 again. Without m_DocumentUnits
// the unit is inches.
double CQV_MivoMyCanvasDialog::UnitFactor() const
{
    switch (m_DocumentUnits ? m_DocumentUnits() : 0) {
    case 1: return 25.4;
    case 2: return 2.54;
    default: return 1.0;
    }
}

void CQV_MivoMyCanvasDialog::SaveData()
{
    if (!m_pCanvas)
        return;
    // Sizes the settings refuse (under a tenth of an inch, no number) and slips past
    // kCanvasLargestInches leave the size as it was; the boxes then show it again.
    double value = 0;
    const double factor = UnitFactor();
    // The limit is checked in inches, after conversion: in millimetres 25000 passes as about 984
    // inches, while 26000 is refused as about 1024.
    const auto usable = [factor](double v) { return std::isfinite(v) && v / factor <= kCanvasLargestInches; };
    if (!m_Width.IsNotAttached() && m_Width.GetDoubleChecked(&value) && usable(value))
        m_Settings.SetWidth(value / factor);
    if (!m_Height.IsNotAttached() && m_Height.GetDoubleChecked(&value) && usable(value))
        m_Settings.SetHeight(value / factor);
    ApplySettings();
}

void CQV_MivoMyCanvasDialog::ApplySettings()
{
    const double factor = UnitFactor();
    if (!m_Width.IsNotAttached())
        m_Width.SetDouble(0, 2, false, m_Settings.m_Width * factor);
    if (!m_Height.IsNotAttached())
        m_Height.SetDouble(0, 2, false, m_Settings.m_Height * factor);
    if (m_pCanvas)
        m_pCanvas->ApplyCanvasSettings(m_Settings);
}

void CQV_MivoMyCanvasDialog::OnTemplateChosen(CQV_MivoFileEntry* pEntry)
{
    // Comes before anything below replaces the template, so that typed sizes still go to the
    // canvas object they were meant for.
    SaveData();
    EnableSettings(pEntry != nullptr);
    if (!pEntry) {
        m_Name.SetText("", false);
        return;
    }
    m_Name.SetText(pEntry->m_Title.GetString() ? pEntry->m_Title.GetString() : "", false);
    // Choosing the current template again keeps its mat, size and typed settings instead of
    // starting the lists afresh.
    if (pEntry == m_pTemplate) {
        m_Preview.Redraw();
        return;
    }
    m_pTemplate = pEntry;
    auto* mat = pEntry->m_nKind == FILEENTRY_MIVOCANVAS ? dynamic_cast<CQV_MivoFileEntryMivoCanvas*>(pEntry) : nullptr;
    m_MatList.ResetContent();
    m_SizeList.ResetContent();
    // For an entry that is no mat template both lists stay empty, and ShowTemplateCanvas removes
    // the canvas object of the template before it.
    if (!mat) {
        ShowTemplateCanvas();
        return;
    }
    for (QV_MAT_NAME* name : mat->m_MatNames)
        m_MatList.AddString(name->name.GetString() ? name->name.GetString() : "");
    if (!mat->m_MatNames.empty())
        m_MatList.SetCurSel(0);
    OnMatChosen();
}

void CQV_MivoMyCanvasDialog::OnMatChosen()
{
    auto* mat = dynamic_cast<CQV_MivoFileEntryMivoCanvas*>(m_pTemplate);
    if (!mat)
        return;
    // Has to run before OnSizeChosen, which needs the new canvas object and falls back on the
    // mat's own size measured here.
    ShowTemplateCanvas();
    const int64_t index = m_MatList.GetCurSel();
    // A negative index means that no row is selected; it is raised to 0, the first mat.
    QV_MAT_NAME* name = mat->GetMatName(long(std::max<int64_t>(index, 0)));
    m_SizeList.ResetContent();
    if (name && m_pManager && m_pManager->m_pCanvasDb)
        m_pManager->m_pCanvasDb->GetSizes(mat, name->name);
    else
        mat->ClearMatSizes();
    for (CQV_String* size : mat->m_MatSizes)
        m_SizeList.AddString(size->GetString() ? size->GetString() : "");
    if (!mat->m_MatSizes.empty())
        m_SizeList.SetCurSel(0);
    // A new mat starts from fresh settings named after it.
    m_Settings = CQV_MivoCanvasSettings();
    m_Settings.m_Name = name ? name->name : CQV_String("");
    OnSizeChosen();
}

void CQV_MivoMyCanvasDialog::OnSizeChosen()
{
    auto* mat = dynamic_cast<CQV_MivoFileEntryMivoCanvas*>(m_pTemplate);
    // With no canvas object there is nothing to size, so the boxes are emptied instead of showing
    // the numbers of an earlier mat.
    if (!mat || !m_pCanvas) {
        m_Width.SetText("", false);
        m_Height.SetText("", false);
        return;
    }
    const long index = long(m_SizeList.GetCurSel());
    double w = 0, h = 0;
    const CQV_String* size = mat->GetMatSize(index);
    // A named size counts only if its extent can be read and both sides reach 0.1 inch. One of
    // 0.05 by 12 therefore falls back to the mat's own size.
    if (size && mat->GetMatSizeExtent(index, &w, &h) && w >= 0.1 && h >= 0.1) {
        m_Settings.m_Second = *size;
    } else {
        // No named size: the mat at its own size.
        m_Settings.m_Second = CQV_String("");
        w = m_dOwnWidth;
        h = m_dOwnHeight;
    }
    m_Settings.m_KeepProportions = false;
    m_Settings.SetWidth(w);
    m_Settings.SetHeight(h);
    ApplySettings();
    m_Preview.Redraw();
}

void CQV_MivoMyCanvasDialog::ShowTemplateCanvas()
{
    auto* mat = dynamic_cast<CQV_MivoFileEntryMivoCanvas*>(m_pTemplate);
    // The preview gives up its borrowed pointer before the reset deletes the object behind it.
    m_Preview.SetCanvas(nullptr);
    m_pCanvas.reset();
    m_dOwnWidth = m_dOwnHeight = 0;
    if (!mat)
        return;
    // The list holds the mats in the order of the template's tags, so its place finds
    // the mat also past the first tag (whose index within its tag starts again at 0).
    CQV_MivoObject* content = mat->LoadMatAt(long(std::max<int64_t>(m_MatList.GetCurSel(), 0)));
    // A template of one mat keeps it as the package's own content.
    if (!content && mat->LoadPreview(nullptr) && mat->m_pPreview)
        content = mat->m_pPreview->Clone(0, 0);
    if (content) {
        m_pCanvas = std::make_unique<CQV_MivoObjectCanvas>();
        m_pCanvas->AddChild(content);
        m_pCanvas->SetFilePath(mat->m_Path);
        m_pCanvas->UpdateBounds();
        // Measured after UpdateBounds and before any settings are applied; later the canvas would
        // report the size set by the user.
        m_dOwnWidth = m_pCanvas->GetWidth();
        m_dOwnHeight = m_pCanvas->GetHeight();
    }
    // Without content m_pCanvas is null here, and the preview is left with no canvas.
    m_Preview.SetCanvas(m_pCanvas.get());
    m_Preview.Redraw();
}
