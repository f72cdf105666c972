/*
 * Turns the fields of a window into a QR symbol, shows it as a preview and puts it on the page as
 * one united shape. m_Data holds the size in inches and the texts of each kind: SaveToSettings
 * fills it from the controls, RebuildPreview makes SVG and then an object from it, and OnOK
 * repeats both before it breaks the symbol apart and unites the pieces. m_Preview points at the
 * object that m_pQRObject owns, so the preview control is emptied before that object is deleted.
 */
#include "app/ui/effects/CQV_MivoQRCodeGeneratorDialog.h"

#include <string>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "app/operations/CQV_MivoObjectUtilsBoolOp.h"
#include "app/operations/CQV_MivoObjectUtilsBreakApart.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/core/CQV_String.h"

namespace {

enum : unsigned long {
    kQRTextTitle = 22700,
    kQRTextTooLong = 22701,
};
constexpr int32_t kQRFilterDecimal = 6;
constexpr int kQRKinds = 9;

// The kinds as the list shows them, and the labels of the value boxes each uses
// (null: the pair is hidden).
struct QRKind {
    const char* title;
    const char* labels[2];
};
// A row's index is the kind number kept in m_Data.nKind. IsContactKind, KindContact,
// SaveToSettings and the meCard test in ShowFields use these numbers directly, so moving or
// inserting a row means changing them as well.
constexpr QRKind kQRKindTable[kQRKinds] = {
    {"Contact Information (BIZCARD)", {nullptr, nullptr}},
    {"Contact Information (meCard)", {nullptr, nullptr}},
    {"Contact Information (vCard)", {nullptr, nullptr}},
    {"E-Mail", {"Email Address:", "Message:"}},
    {"Geographic Location", {"Latitude:", "Longitude:"}},
    {"Plain Text", {"Text:", nullptr}},
    {"SMS", {"Telephone Number:", "Message:"}},
    {"Telephone number", {"Telphone Number:", nullptr}},
    {"URL", {"URL:", nullptr}},
};

bool IsContactKind(int kind) { return kind >= 0 && kind <= 2; }

}  // namespace

CQV_MivoQRCodeGeneratorDialog::CQV_MivoQRCodeGeneratorDialog(CQV_MivoWorkspaceHost* pWorkspace)
    : CQV_MivoShapeMakerWindow(pWorkspace)
{
}

CQV_MivoQRCodeGeneratorDialog::~CQV_MivoQRCodeGeneratorDialog()
{
    // The control was given a pointer to m_Preview, so it is emptied before the symbol behind that
    // list is deleted.
    m_controlPreview.Draw(nullptr, 0);
    DeleteQRObject();
}

// Each row ties a label and its box to the QRCODE_CONTACT member they fill, so attaching, showing
// and saving walk the same list. The member pointer lets one row serve whichever card KindContact
// picks. The last flag says whether meCard shows the field: the job title and the cell phone are
// left out there.
std::vector<CQV_MivoQRCodeGeneratorDialog::ContactField> CQV_MivoQRCodeGeneratorDialog::ContactFields()
{
    using C = QRCODE_CONTACT;
    return {
        {QV_FourCC("sVfn"), QV_FourCC("eVfn"), &m_staticValFirstName, &m_editValFirstName, &C::strFirstName, true},
        {QV_FourCC("sVln"), QV_FourCC("eVln"), &m_staticValLastName, &m_editValLastName, &C::strLastName, true},
        {QV_FourCC("sVcm"), QV_FourCC("eVcm"), &m_staticValCompany, &m_editValCompany, &C::strCompany, true},
        {QV_FourCC("sVjt"), QV_FourCC("eVjt"), &m_staticValTitle, &m_editValTitle, &C::strTitle, false},
        {QV_FourCC("sVad"), QV_FourCC("eVad"), &m_staticValAddress, &m_editValAddress, &C::strAddress, true},
        {QV_FourCC("sVci"), QV_FourCC("eVci"), &m_staticValCity, &m_editValCity, &C::strCity, true},
        {QV_FourCC("sVst"), QV_FourCC("eVst"), &m_staticValState, &m_editValState, &C::strState, true},
        {QV_FourCC("sVzp"), QV_FourCC("eVzp"), &m_staticValZip, &m_editValZip, &C::strZip, true},
        {QV_FourCC("sVcn"), QV_FourCC("eVcn"), &m_staticValCountry, &m_editValCountry, &C::strCountry, true},
        {QV_FourCC("sVpw"), QV_FourCC("eVpw"), &m_staticValPhoneWork, &m_editValPhoneWork, &C::strPhoneWork, true},
        {QV_FourCC("sVpc"), QV_FourCC("eVpc"), &m_staticValPhoneCell, &m_editValPhoneCell, &C::strPhoneCell, false},
        {QV_FourCC("sVem"), QV_FourCC("eVem"), &m_staticValEmail, &m_editValEmail, &C::strEmail, true},
        {QV_FourCC("sVwb"), QV_FourCC("eVwb"), &m_staticValWebsite, &m_editValWebsite, &C::strWebsite, true},
    };
}

// Null means the kind is no contact card, and SaveToSettings then reads the two general boxes
// instead. The three cards have separate records but share the boxes, so a save writes only to the
// record of the selected kind.
QRCODE_CONTACT* CQV_MivoQRCodeGeneratorDialog::KindContact()
{
    switch (m_Data.nKind) {
    case 0: return &m_Data.BizCard;
    case 1: return &m_Data.MeCard;
    case 2: return &m_Data.VCard;
    default: return nullptr;
    }
}

bool CQV_MivoQRCodeGeneratorDialog::AttachControls()
{
    AttachControl(QV_FourCC("uPrv"), &m_controlPreview);
    AttachControl(QV_FourCC("eWid"), &m_editWidth);
    AttachControl(QV_FourCC("eHei"), &m_editHeight);
    AttachControl(QV_FourCC("mDat"), &m_comboDataType);
    AttachControl(QV_FourCC("sVl1"), &m_staticVal1);
    AttachControl(QV_FourCC("sVl2"), &m_staticVal2);
    AttachControl(QV_FourCC("sVl3"), &m_staticVal3);
    AttachControl(QV_FourCC("eVl1"), &m_editVal1);
    AttachControl(QV_FourCC("eVl2"), &m_editVal2);
    AttachControl(QV_FourCC("eVl3"), &m_editVal3);
    for (const ContactField& f : ContactFields()) {
        AttachControl(f.labelTag, f.label);
        AttachControl(f.boxTag, f.box);
    }
    AttachControl(QV_FourCC("bUpd"), &m_buttonPreview);
    AttachControl(QV_FourCC("ok  "), &m_buttonOk);
    AttachControl(QV_FourCC("not!"), &m_buttonCancel);
    return true;
}

bool CQV_MivoQRCodeGeneratorDialog::InitControls()
{
    // Emptied first, so that a second call does not list the kinds twice; the list index has to
    // stay equal to the kind number.
    m_comboDataType.ResetContent();
    for (const QRKind& kind : kQRKindTable)
        m_comboDataType.AddString(kind.title);
    for (CQV_ControlEditBoxMeasure* box : {&m_editWidth, &m_editHeight}) {
        box->SetCharFilter(kQRFilterDecimal);
        box->SetNotifyDialog(this, 0);
        box->AttachArrows(0, 0, 0.1, 99999, 1.0);
    }
    return true;
}

void CQV_MivoQRCodeGeneratorDialog::SetUnits(int32_t units)
{
    SetBoxUnits(units, {&m_editWidth, &m_editHeight});
}

void CQV_MivoQRCodeGeneratorDialog::ShowSize()
{
    // Sizes are kept in inches and multiplied by the unit factor for display: with a factor of
    // 25.4, 2 inches show as 50.8. ReadSize divides by the same factor.
    m_editWidth.SetDouble(0, 3, false, m_Data.fWidth * m_dUnitFactor);
    m_editHeight.SetDouble(0, 3, false, m_Data.fHeight * m_dUnitFactor);
}

void CQV_MivoQRCodeGeneratorDialog::LoadFromSettings()
{
    const CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
    // Without an open document, unit code 0 is used. The units are set before ShowSize so that the
    // size appears in them.
    SetUnits(document ? document->m_Units : 0);
    ShowSize();
    m_comboDataType.SetCurSel(m_Data.nKind);
    ShowFields();
    RebuildPreview();
}

// Text that is not a number returns true and leaves *pInches alone, so callers load it with the
// size in force beforehand. A value above 0 is converted back: 50.8 with a factor of 25.4 gives 2
// inches.
bool CQV_MivoQRCodeGeneratorDialog::ReadSize(CQV_ControlEditBoxMeasure& box, double* pInches)
{
    double value = 0;
    if (!box.GetDoubleChecked(&value))
        return true;  // not a number: the size in force stays
    // Written as a negated comparison so that NaN is refused too; the test of the factor also
    // rules out a division by zero.
    if (!(value > 0) || !(m_dUnitFactor > 0))
        return false;
    *pInches = value / m_dUnitFactor;
    return true;
}

bool CQV_MivoQRCodeGeneratorDialog::SaveToSettings()
{
    // Both sizes go into locals first and are stored only when both pass, so a refused height does
    // not leave a new width behind.
    double width = m_Data.fWidth, height = m_Data.fHeight;
    if (!ReadSize(m_editWidth, &width) || !ReadSize(m_editHeight, &height))
        return false;
    m_Data.fWidth = width;
    m_Data.fHeight = height;
    // No valid selection keeps the former kind. This has to be settled before KindContact, which
    // picks the record by m_Data.nKind.
    const int64_t kind = m_comboDataType.GetCurSel();
    if (kind >= 0 && kind < kQRKinds)
        m_Data.nKind = int(kind);
    // All rows are stored, including the two that meCard hides.
    if (QRCODE_CONTACT* contact = KindContact()) {
        for (const ContactField& f : ContactFields())
            contact->*f.field = f.box->GetTextStdString();
        return true;
    }
    // The remaining kinds share the two general boxes, but each has its own members, so saving one
    // kind leaves the texts of the others alone. The default case takes kind 8, the URL.
    const std::string one = m_editVal1.GetTextStdString(), two = m_editVal2.GetTextStdString();
    switch (m_Data.nKind) {
    case 3: m_Data.strEmailAddress = one; m_Data.strEmailMessage = two; break;
    case 4: m_Data.strLatitude = one; m_Data.strLongitude = two; break;
    case 5: m_Data.strText = one; break;
    case 6: m_Data.strSmsNumber = one; m_Data.strSmsMessage = two; break;
    case 7: m_Data.strPhone = one; break;
    default: m_Data.strUrl = one; break;
    }
    return true;
}

bool CQV_MivoQRCodeGeneratorDialog::OnInitDialog()
{
    // The controls are attached before they are set up, and the kind list needs its rows before
    // LoadFromSettings selects one.
    AttachControls();
    InitControls();
    LoadFromSettings();
    return true;
}

// Choosing another kind changes only which boxes are shown: the symbol drawn stays until the next
// preview or OK, and text already typed stays in the shared boxes. Other commands go to the base
// class.
int CQV_MivoQRCodeGeneratorDialog::OnCommand(uint64_t command, int64_t* pResult)
{
    if (command != QV_FourCC("mDat"))
        return CQV_MivoShapeMakerWindow::OnCommand(command, pResult);
    const int64_t kind = m_comboDataType.GetCurSel();
    if (kind >= 0 && kind < kQRKinds)
        m_Data.nKind = int(kind);
    ShowFields();
    m_bModified = true;
    return 1;
}

bool CQV_MivoQRCodeGeneratorDialog::OnEditEnd(CQV_Control* pControl)
{
    CQV_ControlEditBoxMeasure* box = pControl == &m_editWidth    ? &m_editWidth
                                     : pControl == &m_editHeight ? &m_editHeight
                                                                 : nullptr;
    if (!box)
        return false;
    double& size = box == &m_editWidth ? m_Data.fWidth : m_Data.fHeight;
    double inches = size;
    // Text that is not a number also passes here, with inches still equal to the old size.
    if (ReadSize(*box, &inches)) {
        size = inches;
        m_bModified = true;
    }
    // The box is rewritten in each case, so a refused entry such as -3 gives way to the size in
    // force.
    box->SetDouble(0, 3, false, size * m_dUnitFactor);
    return true;
}

void CQV_MivoQRCodeGeneratorDialog::ShowFields()
{
    const int kind = m_Data.nKind;
    const bool contact = IsContactKind(kind);
    for (const ContactField& f : ContactFields()) {
        // Kind 1 is meCard, the one contact kind that leaves out rows.
        const bool shown = contact && (kind != 1 || f.onMeCard);
        f.label->Show(shown);
        f.box->Show(shown);
    }
    CQV_ControlStaticText* labels[2] = {&m_staticVal1, &m_staticVal2};
    CQV_ControlEditBox* boxes[2] = {&m_editVal1, &m_editVal2};
    for (int i = 0; i < 2; ++i) {
        // Contact kinds have no labels in the table, so the general boxes disappear while the
        // contact rows are shown.
        const char* text = kind >= 0 && kind < kQRKinds ? kQRKindTable[kind].labels[i] : nullptr;
        if (text)
            labels[i]->SetText(text, false);
        labels[i]->Show(text != nullptr);
        boxes[i]->Show(text != nullptr);
    }
    // No kind has a label for a third pair, so it stays hidden.
    m_staticVal3.Show(false);
    m_editVal3.Show(false);
}

// m_Preview holds the same pointer without owning it and is emptied along with it. With the
// pointer set to null, a second call deletes nothing.
void CQV_MivoQRCodeGeneratorDialog::DeleteQRObject()
{
    m_Preview.clear();
    delete m_pQRObject;
    m_pQRObject = nullptr;
}

// The old symbol goes first, so after a failure there is neither a preview nor an object. After a
// true result m_pQRObject is not null, which OnOK relies on.
bool CQV_MivoQRCodeGeneratorDialog::RebuildPreview()
{
    m_controlPreview.Draw(nullptr, 0);
    DeleteQRObject();
    m_bModified = false;
    std::string svg;
    if (!Mivo_QRMakeSvg(m_Data, &svg))
        return false;
    CQV_MivoObjectImporterSvg importer;
    m_pQRObject = importer.ImportMemory(svg.data(), svg.size(), 0);
    if (!m_pQRObject)
        return false;
    m_pQRObject->SetSize(m_Data.fWidth, m_Data.fHeight);
    m_Preview.push_back(m_pQRObject);
    m_controlPreview.Draw(&m_Preview, 2);
    return true;
}

// A refused size keeps the old preview; a payload that makes no symbol empties it without a
// message, unlike OnOK.
void CQV_MivoQRCodeGeneratorDialog::OnPreview()
{
    if (SaveToSettings())
        RebuildPreview();
}

bool CQV_MivoQRCodeGeneratorDialog::OnOK()
{
    // The fields are read every time: text typed without Update is what goes in.
    if (!SaveToSettings())
        return false;
    if (!RebuildPreview()) {
        Mivo_MessageBoxId(this, kQRTextTitle, kQRTextTooLong);
        return false;
    }
    // Only child 1 of the imported symbol goes on to the page; the rest is deleted with the
    // symbol.
    CQV_MivoObject* modules = m_pQRObject->GetChild(1);
    if (!modules)
        return false;
    CQV_MivoObjectUtilsBreakApart breaker;
    breaker.AddObject(modules, 0);
    CQV_MivoObject* folder = breaker.BreakIntoFolder();
    // The folder now holds the pieces, so the symbol can go. modules belongs to the deleted tree
    // and must not be used after this.
    m_controlPreview.Draw(nullptr, 0);
    DeleteQRObject();
    if (!folder)
        return false;
    CQV_MivoObjectUtilsBoolOp unite;
    unite.AddObject(folder, 0);
    CQV_MivoObject* result = unite.Union(0, 0);
    // The union is an object of its own, so the folder is deleted whether or not the union
    // succeeded.
    delete folder;
    if (!result)
        return false;
    result->SetName(CQV_String("QR"));
    // RebuildPreview sized the whole symbol; here the united modules alone are set to the size
    // asked, so their own outer edges span it.
    result->SetSize(m_Data.fWidth, m_Data.fHeight);
    // The page owns the result once it is added; if that fails, it is still ours to delete.
    if (!m_pWorkspace || !m_pWorkspace->AddObjectToPage(result, 0)) {
        delete result;
        return false;
    }
    return true;
}
