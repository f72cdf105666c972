/*
 * Rewrites a device point in place for a cutter's origin corner and resolves model texts against a
 * table the caller supplies. The mapping is a switch on the variant; combinations without a branch
 * leave the point as it came. The lookups keep no state, and the first matching row wins.
 */
#include "app/cutting/settings/CQV_MivoCutterFamily.h"

#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQV_ControlDropList.h"

void Mivo_OrientToDevice(int variant, int corner, int64_t r, double w, double h, double ux, double uy, double& x,
                         double& y)
{
    // Reads go through these copies, so a swap such as (oy, ox) does not depend on which output is
    // written first.
    const double ox = x, oy = y;
    auto set = [&](double nx, double ny) {
        x = nx;
        y = ny;
    };
    switch (variant) {
    case QV_ORIENT_A:
        // With a 10 by 20 inch area, 1000 units per inch and the point (1000, 2000), a rotated cut
        // gives (8000, 19000) and an unrotated one (9000, 2000).
        r != 0 ? set(ux * w - oy, uy * h - ox) : set(ux * w - ox, oy);
        break;
    case QV_ORIENT_B:
        if (r == 0)
            set(uy * h - oy, ox);
        break;
    case QV_ORIENT_C:
        if (r != 0)
            set(oy - uy * h, -ox);
        break;
    case QV_ORIENT_D:
        r != 0 ? set(oy, ox) : set(ox, uy * h - oy);
        break;
    case QV_ORIENT_E:
        r != 0 ? set(oy, ox) : set(ux * h - ox, oy);
        break;
    case QV_ORIENT_F:
        // Mirrored across a fixed 12 inches, not across the cut area.
        if (r > 0)
            set(oy, ox);
        else if (r == 0)
            set(12 * ux - ox, oy);
        break;
    case QV_ORIENT_G:
        r != 0 ? set(ux * h - ox, uy * w - oy) : set(oy, ux * w - ox);
        break;
    case QV_ORIENT_H:
        r != 0 ? set(ux * h - ox, uy * w - oy) : set(oy, uy * w - ox);
        break;
    case QV_ORIENT_I:
        if (r != 0) {
            if (corner != 0)
                set(ox, uy * w - oy);
        } else {
            corner == 0 ? set(uy * h - oy, ox) : set(ux * h - oy, uy * w - ox);
        }
        break;
    default:
        break;
    }
}

int64_t Mivo_FindModelText(const CQV_String& name, const QV_MODEL_TEXT* texts, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (name.IsEqual(texts[i].text, true))
            return texts[i].index;
    return -1;
}

bool Mivo_SelectModelText(const CQV_String& name, const QV_MODEL_TEXT* texts, size_t count, int64_t& index)
{
    const int64_t i = Mivo_FindModelText(name, texts, count);
    // A negative index counts as not found, so table rows need indexes of 0 or more.
    if (i < 0)
        return false;
    index = i;
    return true;
}

void Mivo_FillModelTexts(CQV_ControlDropList& list, const QV_MODEL_TEXT* texts, size_t count)
{
    list.ResetContent();
    for (size_t i = 0; i < count; ++i)
        list.AddString(texts[i].text);
}
