/*
 * Lets the user place the selected objects along the first of them and turns the choice into a
 * result object. Settings flow from m_Settings into the controls when the window opens and back
 * through UpdateData before each build. UpdatePreview and Apply share m_pResult, the built object,
 * and m_Built, the settings it was built from, so OK can reuse a preview that still matches.
 * Lengths are stored independently of the document's units and scaled by m_dUnitFactor on the way
 * in and out.
 */
#include "app/ui/effects/CQV_MivoObjectOnPathDialog.h"

#include <algorithm>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoDocUnit.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"

namespace {

constexpr int32_t kOnPathFilterDigits = 4;
constexpr int32_t kOnPathFilterSigned = 5;

}  // namespace

CQV_MivoObjectOnPathDialog::CQV_MivoObjectOnPathDialog(CQV_MivoWorkspaceHost* pWorkspace,
                                                       CQV_MivoSelection* pSelection)
    : CQV_MivoMatResultWindow(pWorkspace, pSelection)
{
}

// The codes bound here are the ones OnCommand compares against, so a code changed in one place
// must change in the other.
bool CQV_MivoObjectOnPathDialog::AttachControls()
{
    AttachControl(QV_FourCC("mRpt"), &m_comboRepeat);
    AttachControl(QV_FourCC("eRpt"), &m_editRepeat);
    AttachControl(QV_FourCC("mSpc"), &m_comboSpacing);
    AttachControl(QV_FourCC("eSpc"), &m_editSpacing);
    AttachControl(QV_FourCC("eStr"), &m_editStartOffset);
    AttachControl(QV_FourCC("eOff"), &m_editOffset);
    AttachControl(QV_FourCC("mAln"), &m_comboAlignment);
    AttachControl(QV_FourCC("mCrp"), &m_comboCrop);
    AttachControl(QV_FourCC("cFol"), &m_checkFollowPath);
    AttachControl(QV_FourCC("cStr"), &m_checkStretchToPath);
    AttachControl(QV_FourCC("cWrp"), &m_checkWarpToPath);
    AttachControl(QV_FourCC("cWld"), &m_checkWeld);
    AttachControl(QV_FourCC("cRev"), &m_checkReversePath);
    AttachControl(QV_FourCC("cRmp"), &m_checkRemovePath);
    AttachControl(QV_FourCC("cRms"), &m_checkRemoveOriginal);
    AttachControl(QV_FourCC("cPrv"), &m_checkAutoPreview);
    AttachControl(QV_FourCC("bPrv"), &m_buttonUpdatePreview);
    AttachControl(QV_FourCC("ok  "), &m_buttonOk);
    AttachControl(QV_FourCC("not!"), &m_buttonCancel);
    return true;
}

bool CQV_MivoObjectOnPathDialog::InitControls()
{
    // List order is meaningful: the index of an entry is the value stored in the settings.
    // Reordering or adding entries also means adjusting the counts passed to pick in UpdateData.
    m_comboRepeat.ResetContent();
    for (unsigned long id : {1367ul, 1368ul})
        m_comboRepeat.AddStringId(id);
    m_comboAlignment.ResetContent();
    for (unsigned long id : {1366ul, 1365ul, 1364ul})
        m_comboAlignment.AddStringId(id);
    m_comboCrop.ResetContent();
    for (unsigned long id : {1131ul, 1362ul, 1363ul})
        m_comboCrop.AddStringId(id);
    m_comboSpacing.ResetContent();
    m_comboSpacing.AddString("Length");
    m_comboSpacing.SetCurSel(0);
    // The spacing list holds a single entry and stays hidden; UpdateData never reads it.
    m_comboSpacing.Show(false);
    m_editRepeat.SetCharFilter(kOnPathFilterDigits);
    m_editRepeat.AttachArrows(0, 0, 0, 100, 1);
    // Makes the box report to this window, which is how OnEditEnd hears that a value was entered.
    m_editRepeat.SetNotifyDialog(this, 0);
    for (CQV_ControlEditBoxMeasure* box : {&m_editSpacing, &m_editStartOffset, &m_editOffset}) {
        box->SetCharFilter(kOnPathFilterSigned);
        box->SetNotifyDialog(this, 0);
    }
    return true;
}

// Chooses the suffix, the arrow range and the step of the three length boxes, and the factor that
// both loading and reading use. It must run before any length is written to a box.
void CQV_MivoObjectOnPathDialog::SetUnits(int32_t units)
{
    // Inch and a factor of 1 are the starting values, kept if ScaleOfCode writes nothing.
    QV_MeasureUnit suffix = QV_MeasureUnit::Inch;
    m_dUnitFactor = 1.0;
    mivo_doc_unit::ScaleOfCode(units, &m_dUnitFactor, &suffix);
    double lo = -99, hi = 99, step = 0.05;
    if (suffix == QV_MeasureUnit::Mm) {
        lo = -20, hi = 200, step = 1;
    } else if (suffix == QV_MeasureUnit::Cm) {
        lo = -20, hi = 20, step = 0.1;
    }
    for (CQV_ControlEditBoxMeasure* box : {&m_editSpacing, &m_editStartOffset, &m_editOffset}) {
        box->SetUnits(suffix, false);
        box->AttachArrows(0, 0, lo, hi, step);
    }
}

void CQV_MivoObjectOnPathDialog::LoadFromSettings()
{
    // Order matters in this list: the front object is the path, the ones after it are the objects
    // placed, as Apply's removal list shows.
    m_Objects = SortedSelection();
    const CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
    SetUnits(document ? document->m_Units : 0);
    const OBJECT_ON_PATH_SETTINGS& s = m_Settings;
    m_comboRepeat.SetCurSel(s.nMode);
    m_editRepeat.SetInt(s.nCount, false);
    // The count applies to the first repeat mode only; OnCommand keeps the box's visibility in
    // step when the mode changes.
    m_editRepeat.Show(s.nMode == 0);
    m_comboAlignment.SetCurSel(s.nAlignment);
    m_comboCrop.SetCurSel(s.nBoolean);
    // Stored length times factor gives the shown number: with a factor of 25.4, a stored 0.5
    // appears as 12.7, and UpdateData divides it back to 0.5.
    m_editSpacing.SetDouble(0, 3, false, s.fSpacing * m_dUnitFactor);
    m_editStartOffset.SetDouble(0, 3, false, s.fStart * m_dUnitFactor);
    m_editOffset.SetDouble(0, 3, false, s.fOffset * m_dUnitFactor);
    m_checkFollowPath.SetCheck(s.bRotate != 0);
    m_checkStretchToPath.SetCheck(s.bFit != 0);
    m_checkWarpToPath.SetCheck(s.bWarp != 0);
    m_checkWeld.SetCheck(s.bWeld != 0);
    m_checkReversePath.SetCheck(s.bReverse != 0);
    m_checkRemovePath.SetCheck(s.bRemovePath != 0);
    m_checkRemoveOriginal.SetCheck(s.bRemoveSources != 0);
    m_checkAutoPreview.SetCheck(m_bAutoPreview);
}

// The order is fixed: controls must be attached before they are filled, and the lists need their
// entries before LoadFromSettings selects one.
bool CQV_MivoObjectOnPathDialog::OnInitDialog()
{
    AttachControls();
    InitControls();
    LoadFromSettings();
    return true;
}

void CQV_MivoObjectOnPathDialog::UpdateData()
{
    OBJECT_ON_PATH_SETTINGS& s = m_Settings;
    // With nothing selected or an index past the known modes, the setting keeps its previous
    // value.
    const auto pick = [](CQV_ControlDropList& list, int32_t count, int32_t& field) {
        const int64_t at = list.GetCurSel();
        if (at >= 0 && at < count)
            field = int32_t(at);
    };
    pick(m_comboRepeat, 2, s.nMode);
    pick(m_comboAlignment, 3, s.nAlignment);
    pick(m_comboCrop, 3, s.nBoolean);
    int64_t count = 0;
    // Text that doesn't read as a number, or a negative count, leaves the last good count in
    // place.
    if (m_editRepeat.GetIntChecked(&count) && count >= 0)
        s.nCount = count;
    const auto length = [&](CQV_ControlEditBoxMeasure& box, double& field) {
        double v = 0;
        // The factor test prevents a division by zero; an unreadable length leaves the setting as
        // it was.
        if (box.GetDoubleChecked(&v) && m_dUnitFactor > 0)
            field = v / m_dUnitFactor;
    };
    length(m_editSpacing, s.fSpacing);
    length(m_editStartOffset, s.fStart);
    length(m_editOffset, s.fOffset);
    s.bRotate = m_checkFollowPath.GetCheck();
    s.bFit = m_checkStretchToPath.GetCheck();
    s.bWarp = m_checkWarpToPath.GetCheck();
    s.bWeld = m_checkWeld.GetCheck();
    s.bReverse = m_checkReversePath.GetCheck();
    s.bRemovePath = m_checkRemovePath.GetCheck();
    s.bRemoveSources = m_checkRemoveOriginal.GetCheck();
}

// Tells whether a result built from one group of settings still stands for the other. Doubles are
// compared exactly, so the slightest change in a length forces a rebuild. A new setting that
// affects the shape must be added here, or OK would insert an outdated result.
bool CQV_MivoObjectOnPathDialog::Same(const OBJECT_ON_PATH_SETTINGS& a, const OBJECT_ON_PATH_SETTINGS& b)
{
    // The two removal flags act on OK only: they do not change the result.
    return a.nMode == b.nMode && a.nCount == b.nCount && a.nAlignment == b.nAlignment && a.nBoolean == b.nBoolean &&
           a.fStart == b.fStart && a.fSpacing == b.fSpacing && a.fOffset == b.fOffset && a.bRotate == b.bRotate &&
           a.bFit == b.bFit && a.bWarp == b.bWarp && a.bWeld == b.bWeld && a.bReverse == b.bReverse;
}

// Needs the path and at least one object to place; with fewer than two it returns null. The caller
// owns the returned object.
CQV_MivoObject* CQV_MivoObjectOnPathDialog::Build(const std::vector<CQV_MivoObject*>& objects) const
{
    if (objects.size() < 2)
        return nullptr;
    CQV_MivoObjectUtilsObjectOnPath placement;
    placement.AddObjects(objects, 0);
    return placement.Place(m_Settings);
}

void CQV_MivoObjectOnPathDialog::UpdatePreview()
{
    // After the window has ended, a late command or edit must not replace the result.
    if (m_bEnded)
        return;
    UpdateData();
    // The mat was handed the old result, so its preview is cleared before that object is deleted.
    ClearMatPreview();
    delete m_pResult;
    m_pResult = Build(m_Objects);
    m_Built = m_Settings;
    // Without a result the mat simply stays cleared.
    if (m_pResult)
        ShowOnMat({m_Objects.front(), m_pResult});
}

int CQV_MivoObjectOnPathDialog::OnCommand(uint64_t command, int64_t*)
{
    // Controls whose change alters the shape and needs no other handling. The two removal boxes
    // are absent because they matter only when Apply runs.
    static const uint64_t kAutoCommands[] = {QV_FourCC("cFol"), QV_FourCC("cRev"), QV_FourCC("cStr"),
                                             QV_FourCC("cWld"), QV_FourCC("cWrp"), QV_FourCC("mAln"),
                                             QV_FourCC("mCrp")};
    if (command == QV_FourCC("bPrv")) {
        UpdatePreview();
    } else if (std::find(std::begin(kAutoCommands), std::end(kAutoCommands), command) != std::end(kAutoCommands)) {
        if (m_bAutoPreview)
            UpdatePreview();
    } else if (command == QV_FourCC("cPrv")) {
        m_bAutoPreview = m_checkAutoPreview.GetCheck();
        // Switching automatic preview on builds at once, catching up with changes made while it
        // was off; switching it off leaves the current preview showing.
        if (m_bAutoPreview)
            UpdatePreview();
    } else if (command == QV_FourCC("mRpt")) {
        m_editRepeat.Show(m_comboRepeat.GetCurSel() == 0);
        if (m_bAutoPreview)
            UpdatePreview();
    } else if (command == QV_FourCC("ok  ")) {
        // When Apply returns false the window stays open, with the settings still in the controls.
        if (Apply())
            Finish(int64_t(QV_FourCC("ok  ")));
    } else if (command == QV_FourCC("not!")) {
        Finish(int64_t(QV_FourCC("not!")));
    } else {
        return 0;
    }
    return 1;
}

// Edits end here rather than in OnCommand; a control other than the four boxes gets 0, meaning not
// handled.
int CQV_MivoObjectOnPathDialog::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    const bool own = pControl == &m_editRepeat || pControl == &m_editSpacing || pControl == &m_editStartOffset ||
                     pControl == &m_editOffset;
    if (!own)
        return 0;
    if (m_bAutoPreview)
        UpdatePreview();
    return 1;
}

bool CQV_MivoObjectOnPathDialog::Apply()
{
    // Reads the controls again, since without automatic preview they may have changed after the
    // last build.
    UpdateData();
    const std::vector<CQV_MivoObject*> objects = m_Objects;
    // The settings shown win over a preview made before they changed.
    if (!m_pResult || !Same(m_Settings, m_Built)) {
        ClearMatPreview();
        delete m_pResult;
        m_pResult = Build(objects);
        m_Built = m_Settings;
    }
    std::vector<CQV_MivoObject*> removed;
    // The path and the sources are removed independently. With objects A, B and C, removing the
    // path lists A, removing the originals lists B and C, and both flags list all three.
    if (objects.size() >= 2) {
        if (m_Settings.bRemovePath)
            removed.push_back(objects.front());
        if (m_Settings.bRemoveSources)
            removed.insert(removed.end(), objects.begin() + 1, objects.end());
    }
    return InsertResult(removed);
}
