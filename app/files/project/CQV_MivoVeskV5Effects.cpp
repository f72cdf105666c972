// The effect companion elements of version-5 objects: the settings of rhinestones,
// lattice, line fill and pierce points, and the pattern fill, gradient fill and
// cutting-material preset records.

#include <charconv>
#include <cmath>
#include <memory>
#include <string>

#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoObjectPattern.h"
#include "app/document/CQV_MivoPatternFill.h"
#include "app/files/project/CQV_MivoVeskV5.h"
#include "app/files/common/CQV_MivoVesk_p.h"
#include "toolkit/graphics/CQV_MivoGradient.h"

using namespace mivo_vesk;

namespace {

// A stop value is single precision: its shortest text reads back as the same float.
void VeskAttrFloat(CQV_XmlWriter& w, const char* pName, float value)
{
    // The last byte is held back from to_chars, which adds no terminator of its own, so the zero
    // written at result.ptr always lands inside the buffer. The shortest text of a float is far
    // below 31 characters, so the conversion cannot run out of room and its error code is not
    // checked.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value);
    *result.ptr = 0;
    AttrStart(w, pName);
    // The text goes out without escaping, which is enough for a number; the closing quote is then
    // written by hand.
    w.WriteText(buffer);
    w.WriteText("\"");
}

// The gradient's twelve points in file order: start and end, each drawn, applied and
// defined; the linear names first, then the radial ones.
struct VeskGradientPoint {
    // The two attribute names of one point, followed by a pointer to the gradient member they
    // fill, so that one table drives both the writer and the reader.
    const char* x;
    const char* y;
    CQV_Point<double> CQV_MivoGradient::*member;
};

// The order here is the order of the attributes in the file; the reader looks them up by name and
// does not depend on it. The spelling matters too: WriteGradientFill tells the radial applied and
// defined points by a leading "r" and a fourth character.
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

// Entry i names element i of m_Matrix, and the "g" names below do the same for m_GradientMatrix.
// Writer and reader share both tables, so reordering one would misplace the elements of existing
// files.
const char* const kVeskMatrixA[9] = {"a", "b", "c", "d", "e", "f", "g", "h", "i"};
const char* const kVeskMatrixG[9] = {"ga", "gb", "gc", "gd", "ge", "gf", "gg", "gh", "gi"};

// The member changes only when the attribute is read as a finite number. A missing attribute, an
// infinity or a NaN leaves the value the caller had set, so callers put their default in the
// member first.
void VeskReadFinite(const CQV_XmlElement& e, const char* pName, double& member)
{
    double value = 0.0;
    if (GetAttrReal(e, pName, value) && std::isfinite(value))
        member = value;
}

}  // namespace

// Each writer below writes nothing when the object lacks its companion, so this can be called for
// an object with no effects. ReadEffect picks by element name, so reading does not depend on this
// order.
void CQV_MivoVeskV5::WriteEffects(CQV_MivoObject* object, CQV_XmlWriter& w)
{
    WriteRhinestone(object, w);
    WriteLattice(object, w);
    WriteLineFill(object, w);
    WritePierce(object, w);
    WritePatternFill(object, w);
    WriteGradientFill(object, w);
    WriteMaterialPreset(object, w);
}

// True means that the name was a companion's, not that its content was accepted: the readers' own
// results are dropped here. A pattern fill that fails still shows through the error
// ReadPatternFill puts in m_State.
bool CQV_MivoVeskV5::ReadEffect(CQV_MivoObject* object, const CQV_XmlElement& child, const CQV_String& name)
{
    if (NameIs(name, "rhinestone"))
        ReadRhinestone(object, child);
    else if (NameIs(name, "lattice"))
        ReadLattice(object, child);
    else if (NameIs(name, "linefill"))
        ReadLineFill(object, child);
    else if (NameIs(name, "pierce"))
        ReadPierce(object, child);
    else if (NameIs(name, "pattern_fill"))
        ReadPatternFill(object, child);
    else if (NameIs(name, "gradient_fill"))
        ReadGradientFill(object, child);
    else if (NameIs(name, "cmpreset"))
        ReadMaterialPreset(object, child);
    else
        return false;
    return true;
}

void CQV_MivoVeskV5::WriteRhinestone(CQV_MivoObject* object, CQV_XmlWriter& w)
{
    const CQV_MivoRhinestoneSettings* settings = object->GetRhinestone();
    if (!settings)
        return;
    // The stone is saved by its picture's name alone; ReadRhinestone looks that name up in the
    // stone list. Both the stone and its picture may be null.
    const CQV_MivoObject* picture = settings->m_pStone ? settings->m_pStone->m_pObject : nullptr;
    w.WriteText("<rhinestone");
    AttrText(w, "name", picture ? picture->m_Name : CQV_String(""));
    AttrReal(w, "sizemm", settings->m_Size);
    AttrReal(w, "spacingmm", settings->m_Spacing);
    // The same flag guards "aa" in ReadRhinestone, so a version without the attribute neither
    // writes nor takes it.
    if (m_bStoneAutoAdjust)
        AttrBool(w, "aa", settings->m_AutoAdjust);
    AttrBool(w, "fill", settings->m_Fill);
    w.WriteText(" />\n");
}

bool CQV_MivoVeskV5::ReadRhinestone(CQV_MivoObject* object, const CQV_XmlElement& e)
{
    CQV_MivoRhinestoneSettings settings;
    const CQV_MivoRhinestoneStoneList& stones = CQV_MivoRhinestoneStoneList::Get();
    CQV_String name;
    if (GetAttrText(e, "name", name))
        settings.m_pStone = stones.FindByName(name.GetString());
    // A name that matches no stone falls back to the first one in the list. With an empty list the
    // pointer keeps its default.
    if (!settings.m_pStone && !stones.m_Stones.empty())
        settings.m_pStone = stones.m_Stones.front();
    // Sizes are read whether or not a stone was found: without stones loaded the
    // settings still come back as they were saved.
    double value = 0.0;
    // A size must be above 0 while a spacing may be 0: sizemm="0" is ignored and the default
    // stays, but spacingmm="0" is taken.
    if (GetAttrReal(e, "sizemm", value) && std::isfinite(value) && value > 0.0)
        settings.m_Size = value;
    if (GetAttrReal(e, "spacingmm", value) && std::isfinite(value) && value >= 0.0)
        settings.m_Spacing = value;
    if (m_bStoneAutoAdjust)
        GetAttrBool(e, "aa", settings.m_AutoAdjust);
    GetAttrBool(e, "fill", settings.m_Fill);
    object->SetRhinestone(&settings, true);
    return true;
}

void CQV_MivoVeskV5::WriteLattice(CQV_MivoObject* object, CQV_XmlWriter& w)
{
    if (const QV_LATTICE_SETTINGS* settings = object->GetLattice())
        settings->WriteXml(w);
}

bool CQV_MivoVeskV5::ReadLattice(CQV_MivoObject* object, const CQV_XmlElement& e)
{
    QV_LATTICE_SETTINGS settings;
    settings.ReadXml(e);
    // The bars are built once the object's outline is read; settings whose bars
    // cannot be built (a pitch of 0, say) keep no companion.
    object->SetLattice(&settings, false);
    return true;
}

void CQV_MivoVeskV5::WriteLineFill(CQV_MivoObject* object, CQV_XmlWriter& w)
{
    const CQV_MivoLineFillSettings* settings = object->GetLineFill();
    if (!settings)
        return;
    w.WriteText("<linefill");
    AttrReal(w, "s", settings->m_Spacing);
    AttrReal(w, "a", settings->m_Angle);
    AttrLong(w, "h", static_cast<long long>(settings->m_Crosshatch));
    AttrBool(w, "k", settings->m_KeepOutline);
    AttrBool(w, "d", settings->m_Alternate);
    w.WriteText(" />\n");
}

bool CQV_MivoVeskV5::ReadLineFill(CQV_MivoObject* object, const CQV_XmlElement& e)
{
    CQV_MivoLineFillSettings settings;
    double value = 0.0;
    // The spacing is kept as written, so the file saves back as it was; the hatch
    // builder refuses a spacing of 0 or less or one too fine to draw.
    if (GetAttrReal(e, "s", value) && std::isfinite(value))
        settings.m_Spacing = value;
    VeskReadFinite(e, "a", settings.m_Angle);
    long count = 0;
    // The count is taken from 0 to 180 inclusive; -1 or 181 leaves the default.
    if (GetAttrLong(e, "h", count) && count >= 0 && count <= 180)
        settings.m_Crosshatch = count;
    GetAttrBool(e, "k", settings.m_KeepOutline);
    GetAttrBool(e, "d", settings.m_Alternate);
    // The hatch is built once the object's outline and bounds are read.
    object->SetLineFill(&settings, false);
    return true;
}

void CQV_MivoVeskV5::WritePierce(CQV_MivoObject* object, CQV_XmlWriter& w)
{
    const QV_PIERCE_SETTINGS* settings = object->GetPierce();
    if (!settings)
        return;
    w.WriteText("<pierce");
    AttrReal(w, "s", settings->fSpacing);
    w.WriteText(" />\n");
}

bool CQV_MivoVeskV5::ReadPierce(CQV_MivoObject* object, const CQV_XmlElement& e)
{
    QV_PIERCE_SETTINGS settings;
    double value = 0.0;
    // Unlike the line fill's spacing, 0 or less is not kept here: s="0" leaves the default
    // spacing.
    if (GetAttrReal(e, "s", value) && std::isfinite(value) && value > 0.0)
        settings.fSpacing = value;
    object->SetPierce(&settings, true);
    return true;
}

void CQV_MivoVeskV5::WritePatternFill(CQV_MivoObject* object, CQV_XmlWriter& w)
{
    const CQV_MivoObjectPattern* pattern = object->GetPatternFill();
    if (!pattern)
        return;
    // The cached-images flag is tested first and wins over a whole-file save; when neither
    // applies, the record is written with mode 0.
    const bool references = (m_State.m_SaveFlags & CQV_MivoVeskState::kSaveCachedImages) != 0;
    pattern->m_PatternFill.WriteXml(w, references ? kMivoPatternWriteReferences
                                                  : m_State.m_bWholeFile ? kMivoPatternWriteForUser : 0);
}

bool CQV_MivoVeskV5::ReadPatternFill(CQV_MivoObject* object, const CQV_XmlElement& e)
{
    CQV_MivoPatternFill record;
    CQV_Path folder;
    // The path is tested first, so no parent folder is asked for when the read has no file path.
    // The record's reader then gets null instead of a folder.
    const bool haveFolder = !m_State.m_FilePath.GetPathString().empty() && m_State.m_FilePath.GetParentFolder(&folder);
    // The list of refused pictures is handed over only when a whole file is read. On failure the
    // object gets no pattern from this element, and the error is noted in the state because
    // ReadEffect ignores the result.
    if (!record.ReadXml(e, haveFolder ? &folder : nullptr, m_State.m_bWholeFile ? &m_State.m_RefusedPictures : nullptr)) {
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
    AttrText(w, "type", g->m_nKind == 0 ? "l" : g->m_nKind == 1 ? "r" : "");
    // The test on p.x[3] separates the radial names: "rx1" ends there, while "rx1a" and "rx1d"
    // have a letter. Without the version 5 attributes four of the twelve points are skipped, rx1a,
    // rx1d, rx2a and rx2d; "x1a" starts with "x" and stays.
    for (const VeskGradientPoint& p : kVeskGradientPoints) {
        // Earlier versions know the radial points as drawn only.
        if (!m_bVersion5Attributes && p.x[0] == 'r' && p.x[3] != 0)
            continue;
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
        AttrULong(w, "c", stop->color.GetPackedRgb());
        VeskAttrFloat(w, "a", stop->fOpacity);
        w.WriteText(" />\n");
    }
    w.WriteText("</gradient_fill>\n");
}

bool CQV_MivoVeskV5::ReadGradientFill(CQV_MivoObject* object, const CQV_XmlElement& e)
{
    CQV_MivoGradient gradient;
    std::string word;
    if (GetAttr(e, "type", word)) {
        // Any other word leaves the kind a new gradient starts with.
        if (word == "l")
            gradient.m_nKind = 0;
        else if (word == "r")
            gradient.m_nKind = 1;
    }
    for (const VeskGradientPoint& p : kVeskGradientPoints) {
        // Passed by reference, so each coordinate falls back on its own: a point with a good "x1"
        // and a missing "y1" takes the first and keeps the default of the second.
        VeskReadFinite(e, p.x, (gradient.*p.member).x);
        VeskReadFinite(e, p.y, (gradient.*p.member).y);
    }
    for (int i = 0; i < 9; ++i)
        VeskReadFinite(e, kVeskMatrixA[i], gradient.m_Matrix[i]);
    for (int i = 0; i < 9; ++i)
        VeskReadFinite(e, kVeskMatrixG[i], gradient.m_GradientMatrix[i]);
    // The default stops go away at the first child element, whatever its name, and only once, so
    // later stops add to the earlier ones. An element without children keeps the stops of a new
    // gradient.
    bool cleared = false;
    ForEachChild(e, nullptr, [&](const CQV_XmlElement& child, const CQV_String& name) {
        if (!cleared) {
            gradient.ClearStops();
            cleared = true;
        }
        if (!NameIs(name, "stop"))
            return;
        // Declared inside the callback so that no value carries over from the stop before: a stop
        // without "a" is opaque and one without "o" sits at 0.
        double offset = 0.0, opacity = 1.0;
        VeskReadFinite(child, "o", offset);
        VeskReadFinite(child, "a", opacity);
        double packed = 0.0;
        VeskReadFinite(child, "c", packed);
        // The range is checked before the cast, because converting a double the integer type
        // cannot hold is undefined and unsigned long may have only 32 bits. 4294967295 is kept;
        // 4294967296 and -1 become 0.
        const auto colour = packed > 0 && packed < 4294967296.0 ? static_cast<unsigned long>(packed) : 0ul;
        gradient.SetStop(ColorFromPacked(colour), static_cast<float>(offset), static_cast<float>(opacity));
    });
    // The object is given the gradient only after its points, matrices and stops are complete.
    object->SetGradient(&gradient, nullptr);
    return true;
}

void CQV_MivoVeskV5::WriteMaterialPreset(CQV_MivoObject* object, CQV_XmlWriter& w)
{
    const CQV_MivoCutMaterialPreset* preset = object->m_pMaterialPreset;
    if (!preset)
        return;
    w.WriteText("<cmpreset");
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
    // An empty name counts as missing, so the preset keeps its default name.
    if (GetAttrText(e, "n", name) && name.GetLength() > 0)
        preset.m_Name = name;
    GetAttrBool(e, "l", preset.m_bStandard);
    object->SetMaterialPreset(&preset);
    return true;
}
