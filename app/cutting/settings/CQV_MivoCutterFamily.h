#pragma once
// What the members of the cutter model family share beyond the model base: the
// orientation variants that map a device point to a cutter's origin corner, and the
// lookup of a member's own model texts.

#include <cstddef>
#include <cstdint>

class CQV_ControlDropList;
class CQV_String;

// The nine ways a member maps a device point to its corner; A is the base's.
enum QV_ORIENTATION_VARIANT : int {
    QV_ORIENT_A,
    QV_ORIENT_B,
    QV_ORIENT_C,
    QV_ORIENT_D,
    QV_ORIENT_E,
    QV_ORIENT_F,
    QV_ORIENT_G,
    QV_ORIENT_H,
    QV_ORIENT_I,
};

// Rewrites the device point (x, y) for the cut rotation (degrees), the cut area
// (inch), the units per inch of the current record and the origin corner (read by
// variant I only).
void Mivo_OrientToDevice(int variant, int corner, int64_t rotation, double areaWidth, double areaHeight, double ux,
                         double uy, double& x, double& y);

// A text a member lists for one of its models and the index it selects.
struct QV_MODEL_TEXT {
    const char* text;
    int64_t index;
};

// The index of the text among the member's texts, compared case-sensitively; -1 when
// the member does not list it.
int64_t Mivo_FindModelText(const CQV_String& name, const QV_MODEL_TEXT* texts, size_t count);
template <size_t N>
int64_t Mivo_FindModelText(const CQV_String& name, const QV_MODEL_TEXT (&texts)[N])
{
    return Mivo_FindModelText(name, texts, N);
}

// A member's own SelectModel: the index of the text, true; false and the index kept for
// a text the member does not list.
bool Mivo_SelectModelText(const CQV_String& name, const QV_MODEL_TEXT* texts, size_t count, int64_t& index);
template <size_t N>
bool Mivo_SelectModelText(const CQV_String& name, const QV_MODEL_TEXT (&texts)[N], int64_t& index)
{
    return Mivo_SelectModelText(name, texts, N, index);
}
// Empties the list and appends the member's texts in order.
void Mivo_FillModelTexts(CQV_ControlDropList& list, const QV_MODEL_TEXT* texts, size_t count);
template <size_t N>
void Mivo_FillModelTexts(CQV_ControlDropList& list, const QV_MODEL_TEXT (&texts)[N])
{
    Mivo_FillModelTexts(list, texts, N);
}

// Writes a member's speed or force range into the out values that are given.
inline void Mivo_SetRange(int64_t* min, int64_t* max, int64_t low, int64_t high)
{
    if (min)
        *min = low;
    if (max)
        *max = high;
}
