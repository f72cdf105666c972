/*
 * Builds a new project in a private document while the window is open, and passes it to the
 * workspace's document list only after OK. LoadData fills the controls from the current project
 * or, without one, from the stored settings. Picking a size changes just the two boxes; SaveData
 * puts name, size and orientation into the document on OK. Sizes travel as thousandths of an inch
 * or as inches, and m_fUnitFactor turns inches into the shown unit and back. Row numbers of the
 * size list carry meaning, so its order and kFixedSizeCount must stay in step.
 */
#include "app/ui/CQV_MivoNewProjectDialog.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoDocUnit.h"
#include "app/document/CQV_MivoMatSizeLimits.h"
#include "app/document/CQV_MivoMatSizeList.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/Mivo_MessageBox.h"

namespace {

// The metric sizes are rounded to hundredths of an inch: 29.7 cm is 11.693 inch and is kept as
// 11690.
struct NewProjectSize {
    const char* pText;
    int64_t nWidth, nHeight; // 1/1000 inch
};

// The texts read width x height, and so are the stored sizes.
constexpr NewProjectSize kNewProjectSizes[] = {
    {"12\" x 12\"", 12000, 12000},       {"12\" x 24\"", 12000, 24000}, {"24\" x 24\"", 24000, 24000},
    {"8.5\" x 11\"", 8500, 11000},       {"A3 (29.7 x 42 cm)", 11690, 16540},
    {"A4 (21 x 29.7 cm)", 8270, 11690},
};
// Six rows, so row 6 is the separator and the custom entries start at row 7. A size added to the
// table moves both, and kFixedSizeCount in the class must grow with it.
constexpr int64_t kNewProjectSizeCount = int64_t(std::size(kNewProjectSizes));

// The row number is used directly as the orientation value, 0 or 1, so the order matters.
constexpr unsigned long kOrientationTexts[] = {1054, 1055};
// Here too the row is the document's unit code: 0 inches, 1 mm, 2 cm.
constexpr const char* kUnitTexts[] = {"Inches", "Mm", "Cm"};
constexpr unsigned long kCustomSizeText = 1128;
constexpr unsigned long kNewProjectTitle = 10720;
constexpr unsigned long kNoNameText = 10721;
constexpr unsigned long kSizeLimitsText = 10722;

// The row text of a custom size, written in the entry's own unit whatever unit the dialog shows. A
// unit that is neither cm nor mm is written as inches.
std::string CustomSizeText(const CQV_MivoMatSize& entry)
{
    double width = 0, height = 0;
    CQV_MivoMatSizeList::GetEntrySize(&entry, entry.nUnit, &width, &height);
    const char* format = entry.nUnit == int32_t(CQV_MivoMatSizeUnit::Cm)   ? "%s (%.2f x %.2f cm)"
                         : entry.nUnit == int32_t(CQV_MivoMatSizeUnit::Mm) ? "%s (%.2f x %.2f mm)"
                                                                           : "%s (%.2f x %.2f\")";
    // snprintf cuts a very long name to fit and still ends the text with a zero; the return copies
    // it into a string before the array goes.
    char text[512];
    std::snprintf(text, sizeof text, format, entry.strName.GetString() ? entry.strName.GetString() : "", width,
                  height);
    return text;
}

} // namespace

// The dialog owns this document until Run hands it over and clears m_pDocument.
CQV_MivoNewProjectDialog::CQV_MivoNewProjectDialog(CQV_MivoWorkspaceHost* pWorkspace)
    : m_pWorkspace(pWorkspace), m_pDocument(new CQV_MivoData(nullptr))
{
}

CQV_MivoNewProjectDialog::~CQV_MivoNewProjectDialog()
{
    // Still ours: the project was not taken, so neither it nor its undo files stay.
    if (m_pDocument) {
        // The undo manager is a member of the document, so its folder has to be cleaned before the
        // delete.
        m_pDocument->m_UndoManager.CleanFolder(true);
        delete m_pDocument;
    }
}

// The closing code alone does not say that a project was added: without a workspace or a document
// list 'ok  ' is still returned, and the document stays here for the destructor.
int64_t CQV_MivoNewProjectDialog::Run()
{
    void* parent = m_pWorkspace ? m_pWorkspace->GetParentWindow() : nullptr;
    const int64_t code = DoModal(QV_GetAppInstance(), kController, parent, 0, nullptr);
    if (code != int64_t(QV_FourCC("ok  ")) || !m_pWorkspace || !m_pWorkspace->GetDataList())
        return code;
    // The member is cleared before the list gets the document, so the destructor cannot delete a
    // project that is in use.
    CQV_MivoData* document = m_pDocument;
    m_pDocument = nullptr;
    m_pWorkspace->GetDataList()->AddDocument(document, false);
    m_pWorkspace->ShowCurrentDocument(1);
    return code;
}

bool CQV_MivoNewProjectDialog::AttachControls()
{
    // These codes tie the controls to the window; OnCommand compares against the same 'mSiz' and
    // 'mUni'.
    AttachControl(QV_FourCC("eNam"), &m_editName);
    AttachControl(QV_FourCC("eWid"), &m_editWidth);
    AttachControl(QV_FourCC("eHei"), &m_editHeight);
    AttachControl(QV_FourCC("mSiz"), &m_comboSize);
    AttachControl(QV_FourCC("mOri"), &m_comboOrientation);
    AttachControl(QV_FourCC("mUni"), &m_comboUnits);
    return true;
}

bool CQV_MivoNewProjectDialog::InitControls()
{
    // The boxes start in inches, matching the initial factor of 1.0; LoadData sets the real unit.
    for (CQV_ControlEditBoxMeasure* box : {&m_editWidth, &m_editHeight}) {
        box->SetCharFilter(QV_EDIT_FILTER_DECIMAL);
        box->AttachArrows(0, 0, 0, 100, 1);
        box->SetNotifyDialog(this, 0);
        box->SetUnits(QV_MeasureUnit::Inch, false);
    }
    m_comboSize.ResetContent();
    for (const NewProjectSize& size : kNewProjectSizes)
        m_comboSize.AddString(size.pText);
    m_comboSize.AddSeparator();
    // This closing item is there for RefreshCustomSizes to remove. With the count at 0 its loop
    // runs once and deletes just this row, leaving the six sizes and the separator.
    m_comboSize.AddStringId(kCustomSizeText);
    m_nCustomCount = 0;
    RefreshCustomSizes();
    m_comboSize.SetCurSel(0);
    m_comboOrientation.ResetContent();
    for (unsigned long id : kOrientationTexts)
        m_comboOrientation.AddStringId(id);
    m_comboOrientation.SetCurSel(0);
    m_comboUnits.ResetContent();
    for (const char* text : kUnitTexts)
        m_comboUnits.AddString(text);
    return true;
}

// Rebuilds the tail of the size list. With three custom entries the loop deletes four rows from
// the end, the fourth being the closing item; the check against kFixedSizeCount keeps the fixed
// head whatever the count says.
void CQV_MivoNewProjectDialog::RefreshCustomSizes()
{
    // The custom entries and the closing custom-size item go, then come back fresh.
    for (int64_t i = 0; i <= m_nCustomCount && m_comboSize.GetCount() > kFixedSizeCount; ++i)
        m_comboSize.DeleteString(m_comboSize.GetCount() - 1);
    m_nCustomCount = 0;
    if (CQV_MivoMatSizeList* sizes = CQV_MivoMatSizeList::Find(nullptr)) {
        for (int64_t i = 0; i < sizes->GetCount(); ++i) {
            if (const CQV_MivoMatSize* entry = sizes->GetAt(i)) {
                m_comboSize.AddString(CustomSizeText(*entry).c_str());
                ++m_nCustomCount;
            }
        }
    }
    // The custom-size item has to be the last row, because LoadData and OnEditEnd find it as
    // GetCount() - 1.
    m_comboSize.AddStringId(kCustomSizeText);
}

// The order is needed: InitControls fills the attached lists, and LoadData then selects rows in
// them and relies on m_nCustomCount.
bool CQV_MivoNewProjectDialog::OnInitDialog()
{
    AttachControls();
    InitControls();
    LoadData();
    return true;
}

// Sets the factor and the boxes' unit together. ReadTypedSize divides the typed number by this
// factor, so a box in another unit would give a wrong size.
void CQV_MivoNewProjectDialog::SetUnitFactor(int32_t unitCode)
{
    // An unknown code keeps the factor; the boxes say inches.
    QV_MeasureUnit boxUnit = QV_MeasureUnit::Inch;
    mivo_doc_unit::ScaleOfCode(unitCode, &m_fUnitFactor, &boxUnit);
    m_editWidth.SetUnits(boxUnit, true);
    m_editHeight.SetUnits(boxUnit, true);
}

// Takes inches and shows them in the current unit: 10 inches with a factor of 25.4 appear as
// 254.00. The document is not touched.
void CQV_MivoNewProjectDialog::ShowSize(double widthInches, double heightInches, int64_t decimals)
{
    m_editWidth.SetDouble(0, decimals, false, widthInches * m_fUnitFactor);
    m_editHeight.SetDouble(0, decimals, false, heightInches * m_fUnitFactor);
}

// Gives the fresh document its starting values first, then fills the controls from what the
// document holds.
void CQV_MivoNewProjectDialog::LoadData()
{
    if (!m_pDocument)
        return;
    SetUnitFactor(m_pDocument->m_Units);
    CQV_String name;
    if (m_pWorkspace && m_pWorkspace->GetDataList())
        m_pWorkspace->GetDataList()->NextUntitledName(name);
    else
        name.SetString("Untitled-1");
    m_editName.SetTextString(name, false);

    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    // An open project lends its size, orientation and units. Otherwise the stored settings do;
    // they hold hundredths of an inch, so 1200 times ten becomes 12000.
    if (CQV_MivoData* current = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr) {
        int64_t width = 0, height = 0;
        current->GetMatSizeRaw(&width, &height);
        m_pDocument->SetMatSizeRaw(width, height);
        m_pDocument->SetOrientation(current->m_Orientation, false);
        m_pDocument->SetUnits(current->m_Units);
    } else {
        // Read by the same names the exit sequence writes them: x the width, y the height.
        m_pDocument->SetMatSizeRaw(int64_t(settings.m_nLastMatXu) * 10, int64_t(settings.m_nLastMatYu) * 10);
        // The stored flag runs the other way round from the document's value: true gives
        // orientation 0, false gives 1.
        m_pDocument->SetOrientation(settings.m_bLastMatOrientation ? 0 : 1, false);
        m_pDocument->SetUnits(int32_t(settings.m_nLastMatUnits));
    }
    // The units may have changed just above, and ShowSize below multiplies by the factor.
    SetUnitFactor(m_pDocument->m_Units);

    // Read back from the document, since SetMatSizeRaw can refuse a size; the controls then show
    // what is really set.
    int64_t width = 0, height = 0;
    m_pDocument->GetMatSizeRaw(&width, &height);
    // The closing custom-size item is the choice when nothing matches. Width and height are
    // compared in order, so 12000 x 24000 finds row 1 but 24000 x 12000 finds no fixed row.
    int64_t select = m_comboSize.GetCount() - 1;
    bool found = false;
    for (int64_t i = 0; i < kNewProjectSizeCount && !found; ++i) {
        if (kNewProjectSizes[i].nWidth == width && kNewProjectSizes[i].nHeight == height) {
            select = i;
            found = true;
        }
    }
    if (!found) {
        int64_t index = -1;
        CQV_MivoMatSizeList* sizes = CQV_MivoMatSizeList::Find(nullptr);
        // The custom name last stored by SaveData goes into the search. An index of 2 selects row
        // 9, and the check against m_nCustomCount keeps the row off the closing item.
        if (sizes && sizes->FindSize(settings.m_strLastMatCustom, width, height, &index) && index >= 0 &&
            index < m_nCustomCount)
            select = kFixedSizeCount + index;
    }
    m_comboSize.SetCurSel(select);
    ShowSize(Mivo_MilsToInches(width), Mivo_MilsToInches(height), 2);
    m_comboOrientation.SetCurSel(m_pDocument->m_Orientation == 1 ? 1 : 0);
    // A unit code that is not known selects row 0, inches.
    m_comboUnits.SetCurSel(mivo_doc_unit::IsUnit(m_pDocument->m_Units) ? m_pDocument->m_Units : 0);
}

// Puts the picked size into the boxes only; the document gets it in SaveData.
void CQV_MivoNewProjectDialog::OnSizeSelected()
{
    const int64_t index = m_comboSize.GetCurSel();
    if (index >= 0 && index < kNewProjectSizeCount) {
        ShowSize(Mivo_MilsToInches(kNewProjectSizes[index].nWidth), Mivo_MilsToInches(kNewProjectSizes[index].nHeight),
                 2);
        return;
    }
    // The separator and the closing item leave the typed numbers alone. With two custom entries,
    // rows 7 and 8 pass and row 9 returns here.
    if (index < kFixedSizeCount || index >= kFixedSizeCount + m_nCustomCount)
        return;
    CQV_MivoMatSizeList* sizes = CQV_MivoMatSizeList::Find(nullptr);
    if (const CQV_MivoMatSize* entry = sizes ? sizes->GetAt(index - kFixedSizeCount) : nullptr)
        ShowSize(Mivo_MilsToInches(entry->nWidth), Mivo_MilsToInches(entry->nHeight), 3);
}

// The document's units follow the list at once, and SaveData sets them again on OK.
void CQV_MivoNewProjectDialog::OnUnitsSelected()
{
    const int64_t index = m_comboUnits.GetCurSel();
    if (index < 0 || index > 2 || !m_pDocument)
        return;
    m_pDocument->SetUnits(int32_t(index));
    SetUnitFactor(int32_t(index));
}

// Tidies a width or height when its editing ends; other controls get 0, not handled.
int CQV_MivoNewProjectDialog::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    auto* box = pControl == &m_editWidth ? &m_editWidth : pControl == &m_editHeight ? &m_editHeight : nullptr;
    if (!box || !m_pDocument)
        return 0;
    double value = 0;
    // Text that is not a valid number changes neither the box nor the size list.
    if (!box->GetDoubleChecked(&value))
        return 1;
    box->SetDouble(0, 3, false, value);
    double width = 0, height = 0;
    m_pDocument->GetMatSize(&width, &height);
    // The typed value is turned back into inches for the comparison: 305 mm is 12.008 inches,
    // 0.008 away from 12, so the list moves to the closing item. SaveData then reads the boxes
    // instead of a listed size.
    const double current = box == &m_editWidth ? width : height;
    // Compared at the thousandth the box shows.
    if (std::fabs(value / m_fUnitFactor - current) > 0.0005)
        m_comboSize.SetCurSel(m_comboSize.GetCount() - 1);
    return 1;
}

// Gives the typed size in inches. Both results stay unwritten when either box fails to read.
bool CQV_MivoNewProjectDialog::ReadTypedSize(double* pWidthInches, double* pHeightInches)
{
    double width = 0, height = 0;
    if (!m_editWidth.GetDoubleChecked(&width) || !m_editHeight.GetDoubleChecked(&height))
        return false;
    *pWidthInches = width / m_fUnitFactor;
    *pHeightInches = height / m_fUnitFactor;
    return true;
}

// Shows why OK was refused. The limits are kept in thousandths of an inch and are converted here,
// so the message speaks in the unit of the boxes.
void CQV_MivoNewProjectDialog::SayWhy(unsigned long textId, bool withLimits)
{
    if (!withLimits) {
        Mivo_MessageBoxId(this, kNewProjectTitle, textId);
        return;
    }
    const double f = m_fUnitFactor;
    const char* unit = m_editWidth.GetUnitText().GetString();
    Mivo_MessageBoxId(this, kNewProjectTitle, textId, Mivo_MilsToInches(CQV_MivoMatSizeLimits::s_MinWidth) * f,
                      Mivo_MilsToInches(CQV_MivoMatSizeLimits::s_MaxWidth) * f, unit,
                      Mivo_MilsToInches(CQV_MivoMatSizeLimits::s_MinHeight) * f,
                      Mivo_MilsToInches(CQV_MivoMatSizeLimits::s_MaxHeight) * f, unit);
}

// Checks the name, then the size, before the title, orientation and units are written. False makes
// OnCommand keep the window open.
bool CQV_MivoNewProjectDialog::SaveData()
{
    if (!m_pDocument)
        return false;
    CQV_String name;
    m_editName.GetTextString(&name);
    // An empty name would give a tab and a title with nothing in them.
    if (!name.GetString() || !*name.GetString()) {
        SayWhy(kNoNameText, false);
        return false;
    }
    const int64_t index = m_comboSize.GetCurSel();
    CQV_MivoMatSizeList* sizes = CQV_MivoMatSizeList::Find(nullptr);
    // Null for every row that is not a custom entry, and also when the list or the entry is gone;
    // the typed numbers are then used.
    const CQV_MivoMatSize* custom = index >= kFixedSizeCount && index < kFixedSizeCount + m_nCustomCount && sizes
                                        ? sizes->GetAt(index - kFixedSizeCount)
                                        : nullptr;
    // The size first: a refused size keeps the dialog open with nothing changed.
    bool sized = true;
    if (index >= 0 && index < kNewProjectSizeCount) {
        sized = m_pDocument->SetMatSizeRaw(kNewProjectSizes[index].nWidth, kNewProjectSizes[index].nHeight);
    } else if (index == kNewProjectSizeCount) {
        // The separator sets nothing.
    } else if (custom) {
        // The stored thousandths are used, not the boxes, whose text may be rounded.
        sized = m_pDocument->SetMatSizeRaw(custom->nWidth, custom->nHeight);
    } else {
        double width = 0, height = 0;
        // Numbers that do not read end up in the same message as a size the document refuses.
        sized = ReadTypedSize(&width, &height) && m_pDocument->SetMatSize(width, height);
    }
    // The model refuses a size past the limits; saying nothing would look like success.
    if (!sized) {
        SayWhy(kSizeLimitsText, true);
        return false;
    }
    // Remembered only once the size was accepted, for the search in the next LoadData.
    if (custom)
        Mivo_GetAppSettings().m_strLastMatCustom = custom->strName;
    m_pDocument->SetTitle(name);
    const int64_t orientation = m_comboOrientation.GetCurSel();
    m_pDocument->SetOrientation(orientation == 1 ? 1 : 0, false);
    const int64_t units = m_comboUnits.GetCurSel();
    if (units >= 0 && units <= 2)
        m_pDocument->SetUnits(int32_t(units));
    return true;
}

// Answers 1 for the commands handled here and 0 for others.
int CQV_MivoNewProjectDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("mSiz")) {
        OnSizeSelected();
        return 1;
    }
    if (command == QV_FourCC("mUni")) {
        OnUnitsSelected();
        return 1;
    }
    if (command == QV_FourCC("not!")) {
        EndDialog(int64_t(command));
        return 1;
    }
    if (command == QV_FourCC("ok  ")) {
        // The command itself becomes the closing code, which Run compares with 'ok  '.
        if (SaveData())
            EndDialog(int64_t(command));
        return 1;
    }
    return 0;
}
