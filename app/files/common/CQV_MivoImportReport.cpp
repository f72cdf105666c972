/*
 * Gathers why an import failed and what it left out, and words both for the user. Fail and Omit
 * record as the import runs; OmissionText joins the non-zero counts into one sentence and
 * FailureTextId picks the failure's text. The omission kind indexes both the counters and the text
 * table. Clear empties the report for another import.
 */
#include "app/files/common/CQV_MivoImportReport.h"

#include <limits>

#include "toolkit/core/CQV_String.h"

namespace {

// Text ids of each omission's "one" and "many" forms, in the order of the kinds.
constexpr unsigned long kOmissionTexts[][2] = {
    {10541, 10542}, // text runs
    {10543, 10544}, // pictures
    {10545, 10546}, // gradients
    {10547, 10548}, // patterns
    {10549, 10550}, // hatches
    {10551, 10552}, // entities
    {10553, 10554}, // commands
    {10555, 10556}, // shapes over the limit
    {10557, 10558}, // stitches over the limit
    {10591, 10592}, // project texts
    {10593, 10594}, // component shapes
    {10595, 10596}, // page objects without their file
    {23400, 23401}, // malformed splines
    {27420, 27421}, // stitches past the end of a file cut short
    {27450, 27451}, // non-zero fills over the flattening budget
};
// Catches a missing row when a kind is added, but not rows in the wrong order.
static_assert(std::size(kOmissionTexts) == size_t(QV_ImportOmission::kCount));

std::string Counted(unsigned long textId, int64_t count)
{
    CQV_String format(textId);
    std::string text = format.GetString();
    // Filled in by hand rather than by printf, so a text without "%d" is used as it stands.
    const size_t at = text.find("%d");
    if (at != std::string::npos)
        text.replace(at, 2, std::to_string(count));
    return text;
}

} // namespace

void CQV_MivoImportReport::Fail(QV_ImportFailure failure)
{
    // The first failure stays, so a later one cannot hide the original cause.
    if (m_Failure == QV_ImportFailure::kNone)
        m_Failure = failure;
}

void CQV_MivoImportReport::Omit(QV_ImportOmission kind, int64_t count)
{
    if (kind >= QV_ImportOmission::kCount || count <= 0)
        return;
    int64_t& slot = m_Omitted[size_t(kind)];
    // Stops at the largest value. The room left is compared first because the sum itself could
    // overflow, which is undefined for signed integers.
    slot = count > std::numeric_limits<int64_t>::max() - slot ? std::numeric_limits<int64_t>::max() : slot + count;
}

void CQV_MivoImportReport::OmitPicture(const std::string& name)
{
    Omit(QV_ImportOmission::kPictures, 1);
    // Pictures can also be counted through Omit alone, so this list may be shorter than the count.
    m_PictureNames.push_back(name);
}

void CQV_MivoImportReport::Clear()
{
    m_Failure = QV_ImportFailure::kNone;
    m_Omitted.fill(0);
    m_PictureNames.clear();
}

bool CQV_MivoImportReport::HasOmissions() const
{
    for (int64_t n : m_Omitted)
        if (n > 0)
            return true;
    return false;
}

std::string CQV_MivoImportReport::OmissionText() const
{
    std::string list;
    size_t parts = 0, shown = 0;
    int64_t items = 0;
    // Counted beforehand so that the loop can tell the last part: three kinds are joined by ", "
    // and then by text 10559, two by text 10559 alone.
    for (int64_t n : m_Omitted)
        parts += n > 0 ? 1 : 0;
    for (size_t k = 0; k < m_Omitted.size(); ++k) {
        const int64_t n = m_Omitted[k];
        if (n <= 0)
            continue;
        items += n;
        ++shown;
        if (shown > 1)
            list += shown == parts ? CQV_String(10559).GetString() : std::string(", ");
        list += Counted(kOmissionTexts[k][n == 1 ? 0 : 1], n);
        if (k == size_t(QV_ImportOmission::kPictures) && !m_PictureNames.empty()) {
            // The user can find a named picture and bring it in by hand.
            constexpr size_t kNamed = 3;
            std::string names;
            // Five names show the first three followed by ", …".
            for (size_t i = 0; i < m_PictureNames.size() && i < kNamed; ++i)
                names += (i ? ", " : "") + m_PictureNames[i];
            if (m_PictureNames.size() > kNamed)
                names += ", …";
            list += " (" + names + ")";
        }
    }
    if (list.empty())
        return list;
    // Chosen by the number of items, not kinds: one text run and one picture make 2 and take the
    // plural.
    CQV_String format(items == 1 ? 10560 : 10561);
    std::string text = format.GetString();
    // Found before the list goes in, so a "%s" inside a picture's name stays as it is.
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, list);
    return text;
}

unsigned long CQV_MivoImportReport::FailureTextId() const
{
    switch (m_Failure) {
    case QV_ImportFailure::kCannotOpen: return 10562;
    case QV_ImportFailure::kDamaged: return 10563;
    case QV_ImportFailure::kVersion: return 10564;
    case QV_ImportFailure::kBinaryDxf: return 10565;
    case QV_ImportFailure::kEmpty: return 10566;
    case QV_ImportFailure::kTooLong: return 10567;
    case QV_ImportFailure::kNotSupported: return 10568;
    case QV_ImportFailure::kTooLarge: return 10570;
    case QV_ImportFailure::kEmptyFile: return 10585;
    case QV_ImportFailure::kWebPage: return 10586;
    case QV_ImportFailure::kNotDrawing: return 10587;
    case QV_ImportFailure::kNestedTooDeep: return 10588;
    case QV_ImportFailure::kFarBeyondMat: return 10589;
    case QV_ImportFailure::kNone: break;
    }
    // Reached for kNone and for a value without a case above.
    return 10521;
}
