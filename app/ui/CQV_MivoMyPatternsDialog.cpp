/*
 * Lets the user choose a pattern picture and its placement and applies them as the fill of the
 * selected objects. The constructor gathers the pictures and, if none was passed in, starts an
 * undo action; OnInitDialog then fills the controls from the selection's common fill. Preview and
 * OK share OnOK, which moves the controls into m_Fill and m_Fill onto the selection. Every way out
 * passes through FinishEdit once: OK keeps the change and files the undo action, anything else
 * plays it back. m_nChosen indexes m_Patterns, which the row view reads through the dialog.
 */
#include "app/ui/CQV_MivoMyPatternsDialog.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/cutting/CQV_MivoAppContext.h"
#include "app/document/CQV_MivoAppearance.h"
#include "app/document/CQV_MivoData.h"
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
    // The space below the last row belongs to no pattern, so a click there keeps the current
    // choice.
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
        // Rows run downwards, so the first one starting below the view ends the drawing.
        if (top >= double(height))
            break;
        DrawRowFrame(cr, top, width, int64_t(i) == m_pOwner->GetChosen());
        // A pattern whose picture could not be loaded has no thumbnail but still shows its name.
        if (CQV_MivoGfxContext* picture = patterns[i].m_pPicture.get()) {
            // Drawing still pending on the thumbnail surface is completed before it serves as a
            // source.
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
        // Fits the width first and turns to the height if that is too tall. For a box of 40, a 200
        // x 100 picture becomes 40 x 20; a 100 x 200 one would be 80 high, so it becomes 20 x 40.
        unsigned long nw = box, nh = (unsigned long)(double(box) * double(h) / double(w));
        if (nh > box) {
            nh = box;
            nw = (unsigned long)(double(box) * double(w) / double(h));
        }
        // A very long, thin picture can round down to 0 on one side, and that side is raised to 1.
        image.Resize(nw ? nw : 1, nh ? nh : 1, false);
    }
    auto picture = std::make_unique<CQV_MivoGfxContext>();
    if (!picture->Create(long(box), long(box), QV_GFX_KIND_ARGB32))
        return nullptr;
    picture->Clear(0xFFFFFFFF);
    // The picture is no larger than the box by now, so the unsigned differences cannot wrap. A
    // width of 20 in a box of 40 starts at 10.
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
    // An action passed in by the caller is used as it is. Otherwise one is made here, and the
    // appearances are recorded before the window can change them, as they are what Cancel returns
    // to.
    if (!m_pAction && host && m_pSelection) {
        m_pAction = host->NewUndoAction(kUndoTitle, 0);
        if (m_pAction) {
            m_pSelection->RecordAppearances(m_pAction);
            m_pAction->Begin(CQV_UndoAction_Mivo::kModeItems);
        }
    }
    CQV_Path installed;
    // Both folders append to the same list, installed patterns first, and a picture present in
    // both is listed twice.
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
    // The error_code overloads do not throw: a folder that is missing or cannot be read simply
    // adds no patterns.
    std::error_code error;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(fs::path(text), error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error) && QV_MivoIsPatternPicture(it->path()))
            files.push_back(it->path());
    // A directory listing has no set order; sorting by path keeps the rows in the same order each
    // time.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        QV_MivoPatternChoice choice;
        choice.m_Name = CQV_String(file.stem().string().c_str());
        choice.m_Path.SetPath(file.string());
        choice.m_pPicture = QV_MivoPatternThumbnail(choice.m_Path);
        out.push_back(std::move(choice));
    }
}

namespace {

// The order matters: LoadData and SaveData address m_Edits by the same positions, 0 and 1 for the
// origin, 2 and 3 for the size, 4 rotation, 5 skew, 6 offset.
constexpr uint64_t kPatternEditTags[7] = {QV_FourCC("eOrx"), QV_FourCC("eOry"), QV_FourCC("eSzw"), QV_FourCC("eSzh"),
                                          QV_FourCC("eRot"), QV_FourCC("eSkw"), QV_FourCC("eOff")};
constexpr uint64_t kPatternUnitTags[4] = {QV_FourCC("sOrx"), QV_FourCC("sOry"), QV_FourCC("sSzw"), QV_FourCC("sSzh")};
constexpr unsigned long kOffsetModeTexts[3] = {1131, 1166, 1167};

} // namespace

bool CQV_MivoMyPatternsDialog::AttachControls()
{
    AttachControl(QV_FourCC("uPts"), &m_ScrollView);
    AttachControl(QV_FourCC("uPtv"), &m_Rows);
    AttachControl(QV_FourCC("sNam"), &m_NameText);
    AttachControl(QV_FourCC("ok  "), &m_OkButton);
    AttachControl(QV_FourCC("bPrv"), &m_PreviewButton);
    for (int i = 0; i < 7; ++i)
        AttachControl(kPatternEditTags[i], &m_Edits[i]);
    for (int i = 0; i < 4; ++i)
        AttachControl(kPatternUnitTags[i], &m_UnitLabels[i]);
    AttachControl(QV_FourCC("mOff"), &m_OffsetMode);
    AttachControl(QV_FourCC("sOff"), &m_OffsetLabel);
    AttachControl(QV_FourCC("cMir"), &m_MirrorH);
    AttachControl(QV_FourCC("cMrv"), &m_MirrorV);
    AttachControl(QV_FourCC("cTil"), &m_Tile);
    AttachControl(QV_FourCC("cTrn"), &m_TransformFill);
    return true;
}

bool CQV_MivoMyPatternsDialog::InitControls()
{
    if (m_Patterns.empty())
        m_NameText.SetTextId(kNoPatterns);
    else
        m_NameText.SetText("", false);
    // Both stay off until SetSelectedEntry has a valid pattern, as there is nothing to apply
    // before that.
    m_OkButton.Enable(false);
    m_PreviewButton.Enable(false);
    for (int i = 0; i < 7; ++i) {
        m_Edits[i].SetCharFilter(QV_EDIT_FILTER_DECIMAL);
        // Edits 4 and 5 hold rotation and skew, so they get other arrow settings than the lengths.
        const bool angle = i == 4 || i == 5;
        m_Edits[i].AttachArrows(0, 0, angle ? 0 : 0.001, angle ? 360 : 99, angle ? 5 : 0.1);
    }
    m_OffsetMode.ResetContent();
    for (unsigned long text : kOffsetModeTexts)
        m_OffsetMode.AddStringId(text);
    m_OffsetMode.SetCurSel(0);
    return true;
}

bool CQV_MivoMyPatternsDialog::OnInitDialog()
{
    AttachControls();
    InitControls();
    m_Rows.FitToScrollView(m_ScrollView.GetNativeHandle());
    m_Rows.Refresh(true);
    // Must follow InitControls: LoadData may select a pattern, which sets the name and enables the
    // buttons that InitControls has just cleared and disabled.
    LoadData();
    UpdateUnitLabels();
    return true;
}

void CQV_MivoMyPatternsDialog::LoadData()
{
    const CQV_MivoPatternFill* fill = nullptr;
    // Without a common pattern fill in the selection, m_Fill keeps its own initial values and
    // those are shown.
    if (m_pSelection && m_pSelection->GetCommonPatternFill(fill) && fill)
        m_Fill.Assign(*fill);
    const double values[7] = {m_Fill.m_OriginX, m_Fill.m_OriginY, m_Fill.m_TileWidth, m_Fill.m_TileHeight,
                              m_Fill.m_Rotation, m_Fill.m_Skew, m_Fill.m_Offset};
    for (int i = 0; i < 7; ++i)
        m_Edits[i].SetDouble(0, 2, false, values[i]);
    // The list has three entries, so a stored type outside 0 to 2 is brought to the nearest one, 5
    // to 2 for example.
    m_OffsetMode.SetCurSel(std::clamp<int64_t>(m_Fill.m_OffsetType, 0, 2));
    // Called directly so that the offset box matches the mode from the start, not only after the
    // user changes it.
    OnOffsetModeChanged();
    m_MirrorH.SetCheck(m_Fill.m_MirrorH);
    m_MirrorV.SetCheck(m_Fill.m_MirrorV);
    const char* source = m_Fill.m_Source.GetPathText();
    if (!source || !*source)
        return;
    // The fill's own picture becomes the chosen row. If it is in neither folder, nothing is chosen
    // and OK stays disabled.
    for (size_t i = 0; i < m_Patterns.size(); ++i)
        if (m_Patterns[i].m_Path.ComparePaths(m_Fill.m_Source))
            SetSelectedEntry(int64_t(i));
}

bool CQV_MivoMyPatternsDialog::SaveData()
{
    // This check is also what lets OnOK index m_Patterns with m_nChosen.
    if (m_nChosen < 0 || m_nChosen >= int64_t(m_Patterns.size()))
        return false;
    // An edit that cannot be read keeps the value the fill had.
    auto read = [](CQV_ControlEditBox& edit, double old) {
        double value = old;
        return edit.GetDoubleChecked(&value) ? value : old;
    };
    m_Fill.SetOriginX(read(m_Edits[0], m_Fill.m_OriginX));
    m_Fill.SetOriginY(read(m_Edits[1], m_Fill.m_OriginY));
    m_Fill.SetWidth(read(m_Edits[2], m_Fill.m_TileWidth));
    m_Fill.SetHeight(read(m_Edits[3], m_Fill.m_TileHeight));
    m_Fill.SetRotation(read(m_Edits[4], m_Fill.m_Rotation));
    m_Fill.SetSkew(read(m_Edits[5], m_Fill.m_Skew));
    // A list without a selection can report a negative index, which counts as mode 0.
    const int64_t mode = std::max<int64_t>(m_OffsetMode.GetCurSel(), 0);
    m_Fill.SetOffsetType(int32_t(mode));
    // In mode 0 the offset box is disabled, so its text is ignored and the fill keeps its old
    // offset.
    if (mode > 0)
        m_Fill.SetOffset(read(m_Edits[6], m_Fill.m_Offset));
    m_Fill.SetMirrorH(m_MirrorH.GetCheck());
    m_Fill.SetMirrorV(m_MirrorV.GetCheck());
    return true;
}

void CQV_MivoMyPatternsDialog::OnOffsetModeChanged()
{
    const bool on = m_OffsetMode.GetCurSel() > 0;
    m_Edits[6].Enable(on);
    m_OffsetLabel.Enable(on);
}

void CQV_MivoMyPatternsDialog::UpdateUnitLabels()
{
    CQV_MivoPropertiesHost* host = m_pSection ? m_pSection->GetHost() : nullptr;
    CQV_MivoData* data = host ? host->GetCurrentData() : nullptr;
    static constexpr const char* kUnitNames[3] = {"inch", "mm", "cm"};
    // Without a document the labels say inch; a unit number outside the table leaves them blank.
    const int32_t units = data ? data->m_Units : 0;
    const char* text = units >= 0 && units < 3 ? kUnitNames[units] : "";
    for (CQV_ControlStaticText& label : m_UnitLabels)
        label.SetText(text, false);
}

void CQV_MivoMyPatternsDialog::OnPreview()
{
    // Applies the fill just as OK does, but leaves the window open and the undo action pending, so
    // Cancel can still take it back.
    if (!OnOK())
        return;
    if (CQV_MivoPropertiesHost* host = m_pSection ? m_pSection->GetHost() : nullptr)
        host->RedrawMat(0);
}

void CQV_MivoMyPatternsDialog::SetSelectedEntry(int64_t index)
{
    // An index out of range is ignored and the earlier choice stays.
    if (index < 0 || index >= int64_t(m_Patterns.size()))
        return;
    m_nChosen = index;
    m_NameText.SetTextString(m_Patterns[size_t(index)].m_Name, false);
    m_OkButton.Enable(true);
    m_PreviewButton.Enable(true);
    m_Rows.Refresh(true);
}

bool CQV_MivoMyPatternsDialog::OnOK()
{
    if (!m_pSelection || !SaveData())
        return false;
    // The picture is loaded before the selection is touched, so an unreadable file leaves the
    // objects as they were and only changes the message.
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
    // Comes before EndDialog and sets m_bFinished, so the destructor does not finish the edit a
    // second time as a cancel.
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
            // The host gets the action only if the selection has objects; otherwise it is deleted
            // here. Either way the member is cleared, so this window does not use it again.
            if (host && m_pSelection && m_pSelection->CountObjects(nullptr) > 0)
                host->AddUndoAction(m_pAction, 0);
            else
                delete m_pAction;
            m_pAction = nullptr;
        }
        if (m_pSection) {
            CQV_Image image;
            // The fill button shows the picture itself, or falls back to a plain kind if the image
            // cannot be loaded.
            if (m_Fill.LoadImage(image))
                m_pSection->GetFillButton().ShowImage(image, false, true);
            else
                m_pSection->GetFillButton().SetKind(2);
        }
        // Done only on OK, so a fill that was merely previewed does not become the current
        // appearance.
        Mivo_GetCurrentAppearance().SetFillType(2);
        Mivo_GetCurrentAppearance().SetFillPattern(&m_Fill);
    } else {
        if (m_pAction) {
            m_pAction->Commit();
            // One undo takes back whatever the previews applied to the recorded objects.
            m_pAction->Undo();
            delete m_pAction;
            m_pAction = nullptr;
        }
        if (m_pSection && m_pSection->m_bRestore)
            m_pSection->RestoreFillAfterCancel();
        Mivo_ResetModifyCount();
    }
    // Needed on both paths: OK may bring a fill that was not previewed, and Cancel may have
    // removed one that was.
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
    if (command == QV_FourCC("bPrv")) {
        OnPreview();
        return 1;
    }
    if (command == QV_FourCC("mOff")) {
        OnOffsetModeChanged();
        return 1;
    }
    if (command == QV_FourCC("ok  ")) {
        // When the fill cannot be applied the window stays open, so the user can pick another
        // pattern.
        if (OnOK())
            EndWithCode(command);
        return 1;
    }
    // The row view's own command needs no work, because OnMouseDown has already made the
    // selection; it is only reported as handled.
    return command == QV_FourCC("uPtv") ? 1 : 0;
}
