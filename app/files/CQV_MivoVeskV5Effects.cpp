// The effect companion elements of version-5 objects that carry a record of their own:
// pattern fill, gradient fill and cutting-material preset.

#include <charconv>
#include <cmath>
#include <memory>
#include <string>

#include "app/cutting/CQV_MivoCutMaterialPreset.h"
#include "app/document/CQV_MivoObjectPattern.h"
#include "app/document/CQV_MivoPatternFill.h"
#include "app/files/CQV_MivoVeskV5.h"
#include "app/files/CQV_MivoVesk_p.h"
#include "toolkit/graphics/CQV_MivoGradient.h"

using namespace mivo_vesk;

namespace {

// A stop value is single precision: its shortest text reads back as the same float.
void VeskAttrFloat(CQV_XmlWriter& w, const char* pName, float value)
{
    // to_chars takes the float overload here, so 0.1f is written as 0.1. Widened to double first,
    // the same value would come out as 0.10000000149011612.
    char buffer[32];
    // to_chars writes no terminator, so one byte of the buffer is held back for the zero that is
    // stored at result.ptr.
    auto result = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value);
    *result.ptr = 0;
    AttrStart(w, pName);
    w.WriteText(buffer);
    w.WriteText("\"");
}

// The gradient's twelve points in file order: start and end, each drawn, applied and
// defined; the linear names first, then the radial ones.
struct VeskGradientPoint {
    const char* x;
    const char* y;
    // A pointer to member lets one table drive both directions: the writer reads through
    // g->*p.member and the reader assigns through gradient.*p.member, so names and fields cannot
    // drift apart.
    CQV_Point<double> CQV_MivoGradient::*member;
};

// These strings are the attribute names in saved files. Renaming one makes the reader miss it in
// existing projects and keep the default coordinate instead.
const VeskGradientPoint kVeskGradientPoints[] = {
    {"x1", "y1", &CQV_MivoGradient::m_ptStart},
    {"x1a", "y1a", &CQV_MivoGradient::m_ptAppliedStart},
    {"x1d", "y1d", &CQV_MivoGradient::m_ptDefStart},
    {"x2", "y2", &CQV_MivoGradient::m_ptEnd},
    {"x2a", "y2a", &CQV_MivoGradient::m_ptAppliedEnd},
    {"x2d", "y2d", &CQV_MivoGradient::m_ptDefEnd},
    {"rx1", "ry1", &CQV_MivoGradient::m_ptStartRadius},
    {"rx1a", "ry1a", &CQV_MivoGradient::m_ptAppliedStartRadius},
    {"rx1d", "ry1d", &CQV_MivoGradient::m_ptDefStartRadius},
    {"rx2", "ry2", &CQV_MivoGradient::m_ptEndRadius},
    {"rx2a", "ry2a", &CQV_MivoGradient::m_ptAppliedEndRadius},
    {"rx2d", "ry2d", &CQV_MivoGradient::m_ptDefEndRadius},
};

// The position in the array is the matrix index: "e" is m_Matrix[4] and, in the table below, "ge"
// is m_GradientMatrix[4]. Reordering either table would shuffle the matrices of files already
// saved.
const char* const kVeskMatrixA[9] = {"a", "b", "c", "d", "e", "f", "g", "h", "i"};
const char* const kVeskMatrixG[9] = {"ga", "gb", "gc", "gd", "ge", "gf", "gg", "gh", "gi"};

// Leaves the member as it was when the attribute is missing or its value is infinite or not a
// number, so the caller's initial value acts as the default.
void VeskReadFinite(const CQV_XmlElement& e, const char* pName, double& member)
{
    double value = 0.0;
    if (GetAttrReal(e, pName, value) && std::isfinite(value))
        member = value;
}

}  // namespace

// The three elements are written as siblings, and an effect the object lacks writes nothing.
// ReadEffect finds them again by element name, so the reader does not depend on this order.
void CQV_MivoVeskV5::WriteEffects(CQV_MivoObject* object, CQV_XmlWriter& w)
{
    WritePatternFill(object, w);
    WriteGradientFill(object, w);
    WriteMaterialPreset(object, w);
}

// The result tells whether the element name was recognised, not whether its content was good. A
// pattern fill that fails to read still gives true here, and its failure shows in
// m_State.m_nError.
bool CQV_MivoVeskV5::ReadEffect(CQV_MivoObject* object, const CQV_XmlElement& child, const CQV_String& name)
{
    if (NameIs(name, "pattern_fill"))
        ReadPatternFill(object, child);
    else if (NameIs(name, "gradient_fill"))
        ReadGradientFill(object, child);
    else if (NameIs(name, "cmpreset"))
        ReadMaterialPreset(object, child);
    else
        return false;
    return true;
}

void CQV_MivoVeskV5::WritePatternFill(CQV_MivoObject* object, CQV_XmlWriter& w)
{
    const CQV_MivoObjectPattern* pattern = object->GetPatternFill();
    if (!pattern)
        return;
    const bool references = (m_State.m_nSaveFlags & CQV_MivoVeskState::kSaveCachedImages) != 0;
    pattern->m_PatternFill.WriteXml(w, references ? kMivoPatternWriteReferences : 0);
}

bool CQV_MivoVeskV5::ReadPatternFill(CQV_MivoObject* object, const CQV_XmlElement& e)
{
    CQV_MivoPatternFill record;
    // A record that cannot be read sets the error and returns before SetPatternFill, so the object
    // keeps the fill it had.
    if (!record.ReadXml(e)) {
        m_State.m_nError = kMivoVeskErrorNotProject;
        return false;
    }
    object->SetPatternFill(&record, true);
    return true;
}

bool CQV_MivoVeskV5::ReadPatternFillLegacy(CQV_MivoObject* object, const CQV_XmlElement& e)
{
    // The record's reader tells the raw-pixel form by its own attribute.
    return ReadPatternFill(object, e);
}

void CQV_MivoVeskV5::WriteGradientFill(CQV_MivoObject* object, CQV_XmlWriter& w)
{
    const CQV_MivoGradient* g = object->m_pGradient;
    if (!g)
        return;
    w.WriteText("<gradient_fill");
    // A kind other than 0 or 1 is written as an empty type. The reader matches neither letter then
    // and keeps the kind of a newly made gradient.
    AttrText(w, "type", g->m_nKind == 0 ? "l" : g->m_nKind == 1 ? "r" : "");
    for (const VeskGradientPoint& p : kVeskGradientPoints) {
        AttrReal(w, p.x, (g->*p.member).x);
        AttrReal(w, p.y, (g->*p.member).y);
    }
    for (int i = 0; i < 9; ++i)
        AttrReal(w, kVeskMatrixA[i], g->m_Matrix[i]);
    for (int i = 0; i < 9; ++i)
        AttrReal(w, kVeskMatrixG[i], g->m_GradientMatrix[i]);
    w.WriteText(" >\n");
    for (const CQV_MivoGradient::GRADIENT_RECORD* stop : g->m_Stops) {
        w.WriteText("<stop");
        VeskAttrFloat(w, "o", stop->fOffset);
        // The colour goes out as one decimal number. Pure red, packed as 0xFF0000FF, is written as
        // 4278190335.
        AttrULong(w, "c", stop->color.GetPackedRgb());
        VeskAttrFloat(w, "a", stop->fOpacity);
        w.WriteText(" />\n");
    }
    w.WriteText("</gradient_fill>\n");
}

bool CQV_MivoVeskV5::ReadGradientFill(CQV_MivoObject* object, const CQV_XmlElement& e)
{
    // Reading starts from a default gradient, and each attribute that is present and usable
    // replaces one field. A sparse element therefore still gives a complete gradient.
    CQV_MivoGradient gradient;
    std::string word;
    if (GetAttr(e, "type", word)) {
        if (word == "l")
            gradient.m_nKind = 0;
        else if (word == "r")
            gradient.m_nKind = 1;
    }
    for (const VeskGradientPoint& p : kVeskGradientPoints) {
        VeskReadFinite(e, p.x, (gradient.*p.member).x);
        VeskReadFinite(e, p.y, (gradient.*p.member).y);
    }
    for (int i = 0; i < 9; ++i)
        VeskReadFinite(e, kVeskMatrixA[i], gradient.m_Matrix[i]);
    for (int i = 0; i < 9; ++i)
        VeskReadFinite(e, kVeskMatrixG[i], gradient.m_GradientMatrix[i]);
    bool cleared = false;
    ForEachChild(e, nullptr, [&](const CQV_XmlElement& child, const CQV_String& name) {
        // The default stops are dropped at the first child element, whatever its name. An element
        // with no children keeps the default stops, while one with only unknown children ends with
        // none.
        if (!cleared) {
            gradient.ClearStops();
            cleared = true;
        }
        if (!NameIs(name, "stop"))
            return;
        // A stop without these attributes sits at offset 0 with opacity 1, and a missing colour
        // becomes packed 0.
        double offset = 0.0, opacity = 1.0;
        VeskReadFinite(child, "o", offset);
        VeskReadFinite(child, "a", opacity);
        // A double holds every 32-bit whole number exactly, so 4278190335 comes back unchanged.
        double packed = 0.0;
        VeskReadFinite(child, "c", packed);
        // The range is tested before the cast because converting a negative or too large double to
        // an unsigned integer is undefined. Values outside it become 0.
        const auto colour = packed > 0 && packed < 4294967296.0 ? static_cast<unsigned long>(packed) : 0ul;
        gradient.SetStop(ColorFromPacked(colour), static_cast<float>(offset), static_cast<float>(opacity));
    });
    object->SetGradient(&gradient, nullptr);
    return true;
}

void CQV_MivoVeskV5::WriteMaterialPreset(CQV_MivoObject* object, CQV_XmlWriter& w)
{
    const CQV_MivoCutMaterialPreset* preset = object->m_pMaterialPreset;
    if (!preset)
        return;
    w.WriteText("<cmpreset");
    // As with the gradient, a type without a letter is written empty and reads back as the default
    // type.
    AttrText(w, "t", preset->m_nType == 0 ? "c" : preset->m_nType == 1 ? "d" : "");
    AttrText(w, "n", preset->m_Name);
    AttrBool(w, "l", preset->m_bStandard);
    w.WriteText(" />\n");
}

bool CQV_MivoVeskV5::ReadMaterialPreset(CQV_MivoObject* object, const CQV_XmlElement& e)
{
    CQV_MivoCutMaterialPreset preset;
    std::string word;
    if (GetAttr(e, "t", word)) {
        if (word == "c")
            preset.m_nType = 0;
        else if (word == "d")
            preset.m_nType = 1;
    }
    CQV_String name;
    // An empty name counts as missing, so the preset keeps the name it was constructed with.
    if (GetAttrText(e, "n", name) && name.GetLength() > 0)
        preset.m_Name = name;
    GetAttrBool(e, "l", preset.m_bStandard);
    object->SetMaterialPreset(&preset);
    return true;
}
