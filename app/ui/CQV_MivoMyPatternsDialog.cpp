#include "app/ui/CQV_MivoMyPatternsDialog.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/cutting/CQV_MivoAppContext.h"
#include "app/document/CQV_MivoAppearance.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/CQV_MivoAppSettings.h"
#include "app/ui/properties/CQV_MivoPropertiesHost.h"
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4Appearance.h"
#include "toolkit/core/QV_Resources.h"

// ---- the rows

int64_t CQV_MivoControlPatternRows::GetRowCount() const
{
    return int64_t(m_pOwner->GetPatterns().size());
}

void CQV_MivoControlPatternRows::OnMouseDown(int64_t, int64_t y, uint64_t)
{
    const int64_t row = RowAt(y);
    if (row >= 0 && row < GetRowCount())
        m_pOwner->SetSelectedEntry(row);
}

void CQV_MivoControlPatternRows::DrawView(cairo_t* cr, int64_t width, int64_t height)
{
    cairo_save(cr);
    BeginRows(cr);
    const auto& patterns = m_pOwner->GetPatterns();
    for (size_t i = 0; i < patterns.size(); ++i) {
        const double top = double(int64_t(i) * kRowHeight);
        if (top >= double(height))
            break;
        DrawRowFrame(cr, top, width, int64_t(i) == m_pOwner->GetChosen());
        if (CQV_MivoGfxContext* picture = patterns[i].m_pPicture.get()) {
            cairo_surface_flush(picture->GetSurface());
            cairo_set_source_surface(cr, picture->GetSurface(), 4, top + 4);
            cairo_paint(cr);
        }
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, double(kThumbSize + 12), top + 28);
        cairo_show_text(cr, patterns[i].m_Name.GetString() ? patterns[i].m_Name.GetString() : "");
    }
    cairo_restore(cr);
}

// ---- the window

namespace {

bool QV_MivoIsPatternPicture(const std::filesystem::path& file)
{
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

// The picture shrunk to fit the box (never enlarged), centred on white.
std::unique_ptr<CQV_MivoGfxContext> QV_MivoPatternThumbnail(const CQV_Path& file)
{
    CQV_Image image;
    if (!Mivo_LoadImageFile(file, image) || image.GetWidth() == 0 || image.GetHeight() == 0)
        return nullptr;
    const unsigned long box = (unsigned long)CQV_MivoControlPatternRows::kThumbSize;
    const unsigned long w = image.GetWidth(), h = image.GetHeight();
    if (w > box || h > box) {
        unsigned long nw = box, nh = (unsigned long)(double(box) * double(h) / double(w));
        if (nh > box) {
            nh = box;
            nw = (unsigned long)(double(box) * double(w) / double(h));
        }
        image.Resize(nw ? nw : 1, nh ? nh : 1, false);
    }
    auto picture = std::make_unique<CQV_MivoGfxContext>();
    if (!picture->Create(long(box), long(box), QV_GFX_KIND_ARGB32))
        return nullptr;
    picture->Clear(0xFFFFFFFF);
    picture->DrawImage(&image, long(box - image.GetWidth()) / 2, long(box - image.GetHeight()) / 2, false);
    return picture;
}

} // namespace

CQV_MivoMyPatternsDialog::CQV_MivoMyPatternsDialog(CQV_MivoWorkspaceUI* pWorkspace, CQV_MivoSelection* pSelection,
                                                   CQV_MivoPropertiesSectionUI4Appearance* pSection,
                                                   CQV_UndoAction_Mivo* pAction)
    : CQV_MivoSelectionWindow(pWorkspace, pSelection), m_pSection(pSection), m_pAction(pAction), m_Rows(this)
{
    Mivo_ResetModifyCount();
    CQV_MivoPropertiesHost* host = m_pSection ? m_pSection->GetHost() : nullptr;
    if (!m_pAction && host && m_pSelection) {
        m_pAction = host->NewUndoAction(kUndoTitle, 0);
        if (m_pAction) {
            m_pSelection->RecordAppearances(m_pAction);
            m_pAction->Begin(CQV_UndoAction_Mivo::kModeItems);
        }
    }
    CQV_Path installed;
    if (Mivo_GetPatternsFolder(Mivo_GetCurrentAppContext(), &installed))
        ReadPatternFolder(installed, m_Patterns);
    ReadPatternFolder(Mivo_GetAppSettings().m_MyPatternsPath, m_Patterns);
}

CQV_MivoMyPatternsDialog::~CQV_MivoMyPatternsDialog()
{
    // A window closed without OK or Cancel ends as Cancel does.
    if (!m_bFinished)
        FinishEdit(QV_FourCC("not!"));
}

void CQV_MivoMyPatternsDialog::ReadPatternFolder(const CQV_Path& folder, std::vector<QV_MivoPatternChoice>& out)
{
    namespace fs = std::filesystem;
    const char* text = folder.GetPathText();
    if (!text || !*text)
        return;
    std::error_code error;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(fs::path(text), error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error) && QV_MivoIsPatternPicture(it->path()))
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        QV_MivoPatternChoice choice;
        choice.m_Name = CQV_String(file.stem().string().c_str());
        choice.m_Path.SetPath(file.string());
        choice.m_pPicture = QV_MivoPatternThumbnail(choice.m_Path);
        out.push_back(std::move(choice));
    }
}

bool CQV_MivoMyPatternsDialog::AttachControls()
{
    AttachControl(QV_FourCC("uPts"), &m_ScrollView);
    AttachControl(QV_FourCC("uPtv"), &m_Rows);
    AttachControl(QV_FourCC("sNam"), &m_NameText);
    AttachControl(QV_FourCC("ok  "), &m_OkButton);
    return true;
}

bool CQV_MivoMyPatternsDialog::InitControls()
{
    if (m_Patterns.empty())
        m_NameText.SetTextId(kNoPatterns);
    else
        m_NameText.SetText("", false);
    m_OkButton.Enable(false);
    return true;
}

bool CQV_MivoMyPatternsDialog::OnInitDialog()
{
    AttachControls();
    InitControls();
    m_Rows.FitToScrollView(m_ScrollView.GetNativeHandle());
    m_Rows.Refresh(true);
    return true;
}

void CQV_MivoMyPatternsDialog::SetSelectedEntry(int64_t index)
{
    if (index < 0 || index >= int64_t(m_Patterns.size()))
        return;
    m_nChosen = index;
    m_NameText.SetTextString(m_Patterns[size_t(index)].m_Name, false);
    m_OkButton.Enable(true);
    m_Rows.Refresh(true);
}

bool CQV_MivoMyPatternsDialog::OnOK()
{
    if (m_nChosen < 0 || m_nChosen >= int64_t(m_Patterns.size()) || !m_pSelection)
        return false;
    if (!m_Fill.SetImageFile(m_Patterns[size_t(m_nChosen)].m_Path)) {
        m_NameText.SetTextId(kUnreadable);
        return false;
    }
    m_Fill.SetSourceType(1);
    m_pSelection->SetFillType(2);
    m_pSelection->SetPatternFill(&m_Fill);
    return true;
}

void CQV_MivoMyPatternsDialog::EndWithCode(uint64_t code)
{
    FinishEdit(code);
    EndDialog(int64_t(code));
}

void CQV_MivoMyPatternsDialog::FinishEdit(uint64_t code)
{
    m_bFinished = true;
    CQV_MivoPropertiesHost* host = m_pSection ? m_pSection->GetHost() : nullptr;
    if (code == QV_FourCC("ok  ")) {
        if (m_pAction) {
            m_pAction->Commit();
            m_pAction->End(CQV_UndoAction_Mivo::kModeItems);
            if (host && m_pSelection && m_pSelection->CountObjects(nullptr) > 0)
                host->AddUndoAction(m_pAction, 0);
            else
                delete m_pAction;
            m_pAction = nullptr;
        }
        if (m_pSection) {
            CQV_Image image;
            if (m_Fill.LoadImage(image))
                m_pSection->GetFillButton().ShowImage(image, false, true);
            else
                m_pSection->GetFillButton().SetKind(2);
        }
        Mivo_GetCurrentAppearance().SetFillType(2);
        Mivo_GetCurrentAppearance().SetFillPattern(&m_Fill);
    } else {
        if (m_pAction) {
            m_pAction->Commit();
            m_pAction->Undo();
            delete m_pAction;
            m_pAction = nullptr;
        }
        if (m_pSection && m_pSection->m_bRestore)
            m_pSection->RestoreFillAfterCancel();
        Mivo_ResetModifyCount();
    }
    if (host) {
        host->RedrawMat(0);
        host->RefreshLayersPanel(false);
    }
}

int CQV_MivoMyPatternsDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("not!")) {
        EndWithCode(command);
        return 1;
    }
    if (command == QV_FourCC("ok  ")) {
        if (OnOK())
            EndWithCode(command);
        return 1;
    }
    return command == QV_FourCC("uPtv") ? 1 : 0;
}
