/*
 * Holds what the mark sets share: ownership of the built marks, value ranges, preferences, unit
 * conversion and the bounds of the design. Derived sets build their marks into the shared
 * pointers, and FreeMarks, also run on destruction, deletes them. LoadPrefs calls the virtual
 * setters, so the derived set decides what becomes of a stored value. Conversions and bounds also
 * work without a cutter, falling back to standard device steps and to all drawable objects.
 */
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/cutting/commands/CQV_MivoCutterUnits.h"
#include "app/cutting/settings/CQV_MivoRegMarks_p.h"

#include <algorithm>
#include <cstdio>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"

namespace {
constexpr double kStandardMargin = 0.625;
constexpr double kMinMargin = 0.3, kMaxMargin = 4.0;
constexpr double kInternalPerInch = 96.0;

// Preference keys are cut at 96 characters, like every settings key.
struct RegMarkKey {
    // The text holds 95 characters and the terminator, so a prefix of up to 85 leaves room for the
    // longest suffix, _seg_marks. Each key is a temporary that lives until its preference call has
    // returned.
    char text[96];
    RegMarkKey(const char* format, const char* prefix) { std::snprintf(text, sizeof text, format, prefix ? prefix : ""); }
};
} // namespace

CQV_MivoRegMarksBase::~CQV_MivoRegMarksBase()
{
    FreeMarks();
}

bool CQV_MivoRegMarksBase::BuildMarks(CQV_MivoData*, CQV_MivoPage*)
{
    return false;
}

bool CQV_MivoRegMarksBase::ComputeTransform(CQV_MivoData*)
{
    return false;
}

void CQV_MivoRegMarksBase::FreeMarks()
{
    // Pointers are cleared and lists emptied so that a later call, such as the destructor's,
    // deletes nothing twice. Copies of these pointers held elsewhere are invalid afterwards.
    for (CQV_MivoObjectShape** mark : {&m_pTopLeft, &m_pTopRight, &m_pBottomLeft, &m_pBottomRight}) {
        delete *mark;
        *mark = nullptr;
    }
    delete m_pExtra;
    m_pExtra = nullptr;
    for (auto& list : m_SegmentMarks) {
        for (CQV_MivoObject* o : list)
            delete o;
        list.clear();
    }
}

// Writes the fields directly, past the setters' range checks, and leaves the type and the marks
// already built as they were.
void CQV_MivoRegMarksBase::ResetDefaults()
{
    m_fThickness = m_fDefaultThickness;
    m_fSize = m_fDefaultSize;
    m_fOffset = m_fDefaultOffset;
    m_fMarginLeft = m_fMarginRight = m_fMarginTop = m_fMarginBottom = kStandardMargin;
    m_nSensitivity = 19;
    m_bSegmentMarks = false;
    m_fSegmentSpacingX = m_fSegmentSpacingY = 500.0;
    m_bBrandFlag = false;
    m_nBrandValue1 = m_nBrandValue2 = 1;
    m_bShow = false;
}

bool CQV_MivoRegMarksBase::FitsIn(double left, double top, double right, double bottom)
{
    struct Corner {
        CQV_MivoObjectShape* mark;
        bool right, bottom;
    };
    for (const Corner& c : {Corner{m_pTopLeft, false, false}, Corner{m_pTopRight, true, false},
                            Corner{m_pBottomLeft, false, true}, Corner{m_pBottomRight, true, true}}) {
        if (!c.mark)
            continue;
        double x = 0, y = 0, w = 0, h = 0;
        c.mark->GetPosition(&x, &y);
        c.mark->GetSize(&w, &h);
        // Each mark is tested only against its own two outer sides, and touching counts as inside:
        // a right mark at 7.5 with a width of 0.5 fits a right edge of 8.0. Segment marks and the
        // extra object are not tested.
        if (c.right ? x + w > right : x < left)
            return false;
        if (c.bottom ? y + h > bottom : y < top)
            return false;
    }
    return true;
}

bool CQV_MivoRegMarksBase::SetOffset(double inches)
{
    return Mivo_RegMarkStoreInRange(m_fOffset, inches, m_fMinOffset, m_fMaxOffset);
}

// The limits are fields, so a derived set can change them and keep this setter: the GCC minimum of
// 10 refuses a size of 8 that the base range accepts.
bool CQV_MivoRegMarksBase::SetSize(double mm)
{
    return Mivo_RegMarkStoreInRange(m_fSize, mm, m_fMinSize, m_fMaxSize);
}

bool CQV_MivoRegMarksBase::SetThickness(double mm)
{
    return Mivo_RegMarkStoreInRange(m_fThickness, mm, m_fMinThickness, m_fMaxThickness);
}

bool CQV_MivoRegMarksBase::SetMarginLeft(double inches) { return Mivo_RegMarkStoreInRange(m_fMarginLeft, inches, kMinMargin, kMaxMargin); }
bool CQV_MivoRegMarksBase::SetMarginRight(double inches) { return Mivo_RegMarkStoreInRange(m_fMarginRight, inches, kMinMargin, kMaxMargin); }
bool CQV_MivoRegMarksBase::SetMarginTop(double inches) { return Mivo_RegMarkStoreInRange(m_fMarginTop, inches, kMinMargin, kMaxMargin); }
bool CQV_MivoRegMarksBase::SetMarginBottom(double inches) { return Mivo_RegMarkStoreInRange(m_fMarginBottom, inches, kMinMargin, kMaxMargin); }

void CQV_MivoRegMarksBase::SetSensitivity(int value)
{
    if (value >= -24 && value <= 24)
        m_nSensitivity = value;
}

bool CQV_MivoRegMarksBase::SetSegmentSpacingX(double mm)
{
    // The negated test also refuses NaN, for which the comparison is false. Zero is accepted and
    // gives no marks along those edges in the GCC set.
    if (!(mm >= 0.0))
        return false;
    m_fSegmentSpacingX = mm;
    return true;
}

bool CQV_MivoRegMarksBase::SetSegmentSpacingY(double mm)
{
    if (!(mm >= 0.0))
        return false;
    m_fSegmentSpacingY = mm;
    return true;
}

void CQV_MivoRegMarksBase::GetMarkArea(double* left, double* top, double* right, double* bottom) const
{
    if (left)
        *left = m_fMarkLeft;
    if (top)
        *top = m_fMarkTop;
    if (right)
        *right = m_fMarkRight;
    if (bottom)
        *bottom = m_fMarkBottom;
}

void CQV_MivoRegMarksBase::KeepSelectedOnly(std::vector<CQV_MivoObject*>& objects)
{
    // Null entries are dropped too. Only the list shrinks; no object is deleted.
    std::erase_if(objects, [](CQV_MivoObject* o) { return !o || !o->IsSelected(); });
}

void CQV_MivoRegMarksBase::SavePrefs(const char* prefix, QV_PREFS* prefs)
{
    if (!prefs)
        return;
    QV_PrefsSetDouble(prefs, RegMarkKey("%s_offset", prefix).text, m_fOffset);
    QV_PrefsSetDouble(prefs, RegMarkKey("%s_size", prefix).text, m_fSize);
    QV_PrefsSetDouble(prefs, RegMarkKey("%s_thick", prefix).text, m_fThickness);
    QV_PrefsSetBool(prefs, RegMarkKey("%s_seg_marks", prefix).text, m_bSegmentMarks);
    QV_PrefsSetDouble(prefs, RegMarkKey("%s_segx", prefix).text, m_fSegmentSpacingX);
    QV_PrefsSetDouble(prefs, RegMarkKey("%s_segy", prefix).text, m_fSegmentSpacingY);
    QV_PrefsSetLong(prefs, RegMarkKey("%s_sens", prefix).text, m_nSensitivity);
}

void CQV_MivoRegMarksBase::LoadPrefs(const char* prefix, QV_PREFS* prefs)
{
    if (!prefs)
        return;
    // Through the setters: a damaged preference file must not give marks of any size.
    double d = 0;
    bool b = false;
    long n = 0;
    // The offset has to be loaded before the size, whose setter may raise it: the Pazzles set
    // turns a stored 0.6 inch into 1.0 when the size is 25.4 mm.
    if (QV_PrefsGetDouble(prefs, RegMarkKey("%s_offset", prefix).text, d))
        SetOffset(d);
    if (QV_PrefsGetDouble(prefs, RegMarkKey("%s_size", prefix).text, d))
        SetSize(d);
    if (QV_PrefsGetDouble(prefs, RegMarkKey("%s_thick", prefix).text, d))
        SetThickness(d);
    if (QV_PrefsGetBool(prefs, RegMarkKey("%s_seg_marks", prefix).text, b))
        SetSegmentMarks(b);
    if (QV_PrefsGetDouble(prefs, RegMarkKey("%s_segx", prefix).text, d))
        SetSegmentSpacingX(d);
    if (QV_PrefsGetDouble(prefs, RegMarkKey("%s_segy", prefix).text, d))
        SetSegmentSpacingY(d);
    // The range is tested before narrowing; with a 64-bit long, 4294967301 would otherwise become
    // 5 and pass the setter's own check.
    if (QV_PrefsGetLong(prefs, RegMarkKey("%s_sens", prefix).text, n) && n >= -24 && n <= 24)
        SetSensitivity(static_cast<int>(n));
}

void CQV_MivoRegMarksBase::GetUnitsPerInch(double* u, double* v) const
{
    CQV_MivoCutterSettings* s = m_pCutter ? m_pCutter->GetSettings() : nullptr;
    *u = s ? static_cast<double>(s->m_nUnitsPerInchX) : kMivoHpglStepsPerInch;
    *v = s ? static_cast<double>(s->m_nUnitsPerInchY) : kMivoHpglStepsPerInch;
}

double CQV_MivoRegMarksBase::ToDeviceX(double internal) const
{
    // Without a cutter, 48 internal units are half an inch and give half the standard steps per
    // inch.
    return m_pCutter ? m_pCutter->InternalToDeviceX(internal) : internal / kInternalPerInch * kMivoHpglStepsPerInch;
}

double CQV_MivoRegMarksBase::ToDeviceY(double internal) const
{
    return m_pCutter ? m_pCutter->InternalToDeviceY(internal) : internal / kInternalPerInch * kMivoHpglStepsPerInch;
}

void CQV_MivoRegMarksBase::GetSideDistances(const CQV_MivoPage* pPage, bool usePage, double distance, double* d)
{
    // The array needs room for four values, and asking for the page's distances without a page
    // falls back to the common distance.
    for (int i = 0; i < 4; ++i)
        d[i] = usePage && pPage ? pPage->m_RegMarkRect[i] : distance;
}

bool CQV_MivoRegMarksBase::GetDesignBounds(CQV_MivoPage* pPage, CQV_Rect<double>& bounds) const
{
    if (!pPage)
        return false;
    CQV_MivoCutterSettings* settings = m_pCutter ? m_pCutter->GetSettings() : nullptr;
    std::vector<CQV_MivoObject*> objects;
    pPage->CollectDrawable(objects);
    // Filtering comes before measuring, so unselected objects cannot enlarge the rectangle; only
    // the local list is trimmed.
    if (settings && settings->m_bCutSelection)
        KeepSelectedOnly(objects);
    return Mivo_GetObjectsBounds(objects, bounds);
}
