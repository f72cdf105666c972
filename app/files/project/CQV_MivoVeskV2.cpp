#include "app/files/project/CQV_MivoVeskV2.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include <spdlog/spdlog.h>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoObjectPath.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoPen.h"
#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoObjectRhinestone.h"
#include "app/document/CQV_MivoRhinestoneStoneList.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/files/common/CQV_MivoVesk_p.h"
#include "app/files/project/QV_VeskMaskedCoordinate_p.h"
#include "app/records/CQV_MivoProjectInfo.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "toolkit/core/QV_SafeWrite.h"

using namespace mivo_vesk;

namespace {

const char* const kV2FillTypes[] = {"none", "color", "pattern"};
const char* const kV2StrokeTypes[] = {"none", "color", "pen"};
const char* const kV2CutDraw[] = {"cut", "draw", "score", "printcut_cut", "printcut_print"};
const char* const kV2Styles[] = {"normal", "shadow", "blackout", "shadow_blackout", "mixed"};
const char* const kV2ShadowTypes[] = {"straight", "rounded", "pointed"};
const char* const kV2RotateTypes[] = {"angle", "skew", "mixed"};
const char* const kV2ToolNames[] = {"arrow", "arrow_node", "text",     "text_vert", "text_path",
                                    "text_circle", "zoom", "zoom_out", "hand",      "draw_bezier"};
const char* const kV2SubPathStates[] = {"u", "e", "i"};
const char* const kV2GlyphTypes[] = {"h", "v", "p"};
const char kV2NodeLetters[] = {'p', 'c', 's', 'y'};
const char* const kV2Matrix[9] = {"a", "b", "c", "d", "e", "f", "g", "h", "i"};

// The masking constants of version 2: addends of the list and sub-path keys and the
// masks of the three offset terms (M1 and M3 with bit 0 clear).
constexpr uint32_t kV2ListAddend = 0x1000u;
constexpr uint32_t kV2SubAddend = 0x100u;
constexpr uint32_t kV2Mask1 = 0x7feu, kV2Mask2 = 0xfffu, kV2Mask3 = 0xffeu;
// Nesting of layer folders beyond this is not followed: the readers recurse per level.
constexpr int kV2MaxFolderDepth = 256;

template <size_t N>
const char* NameAt(const char* const (&table)[N], int index)
{
    return index >= 0 && static_cast<size_t>(index) < N ? table[index] : "";
}

template <size_t N>
int IndexOf(const char* const (&table)[N], const std::string& text)
{
    for (size_t i = 0; i < N; ++i)
        if (text == table[i])
            return static_cast<int>(i);
    return -1;
}

uint32_t RandomBits(uint32_t bits)
{
    static thread_local std::mt19937 engine(std::random_device{}());
    return static_cast<uint32_t>(engine()) & ((1u << bits) - 1u);
}

// 2^n reduced to 32 bits: 0 once n reaches the width, never an out-of-range shift.
uint32_t PowerOfTwo(uint32_t n) { return n < 32 ? (1u << n) : 0u; }

void WriteMatrix(CQV_XmlWriter& w, const char* pName, const double* m)
{
    w.WriteText("<");
    w.WriteText(pName);
    for (int i = 0; i < 9; ++i)
        AttrReal(w, kV2Matrix[i], m[i]);
    w.WriteText(" />\n");
}

bool IsGroupLike(const CQV_MivoObject* o)
{
    return o->m_Type == kMivoTypeGroup || o->m_Type == kMivoTypeFolder || o->m_Type == kMivoTypeGroupPath ||
           o->m_Type == kMivoTypeText;
}

// Reads a whole number of the file; exponent forms ("1e3") are taken too.
bool GetAttrWhole(const CQV_XmlElement& e, const char* pName, long long& out)
{
    double d = 0.0;
    if (!GetAttrReal(e, pName, d) || !std::isfinite(d))
        return false;
    d = std::trunc(d);
    if (d > 9.2e18 || d < -9.2e18)
        return false;
    out = static_cast<long long>(d);
    return true;
}

}  // namespace

CQV_MivoVeskV2::CQV_MivoVeskV2(int nVersionId) : CQV_MivoVeskV5(nVersionId < 0 ? 1 : nVersionId)
{
    // Version 2 knows no automatic stone spacing, glyph justification or arch glyphs,
    // and no image beside the project.
    m_bStoneAutoAdjust = false;
    m_bLaterFeatures = false;
    m_bVersion5Attributes = false;
}

void CQV_MivoVeskV2::MaskOffsets(uint32_t listKey, uint32_t subKey, uint32_t pathIndex, uint32_t pointIndex,
                                 long long& dx, long long& dy)
{
    const uint32_t e = listKey, s = subKey, p = pathIndex, j = pointIndex;
    const uint32_t x1 = (e * PowerOfTwo(p) + 2u * s) & kV2Mask1;
    const uint32_t x2 = (j * PowerOfTwo(e % 16u)) & kV2Mask2;
    const uint32_t y1 = (s * PowerOfTwo(p) + 2u * e) & kV2Mask3;
    const uint32_t y2 = ((s + e) >> (j % 16u)) & kV2Mask2;
    dx = static_cast<long long>(x1) + x2;
    dy = static_cast<long long>(y1) + y2;
}

// ---- load and save

bool CQV_MivoVeskV2::Load(const CQV_Path& path, CQV_MivoData* document, uint32_t flags)
{
    PrepareLoad(path, document, flags);
    CQV_XmlReader reader;
    // A file that does not parse fails at once: version 2 has no older header to repair.
    if (!document || !reader.OpenFile(path)) {
        m_nError = path.FileExists() ? kMivoVeskErrorDamaged : kMivoVeskErrorNotProject;
        return false;
    }
    if (flags & kMivoVeskLoadInsert) {
        CQV_String suffix;
        suffix.Format(" (%s)", path.GetFilenameString(true).c_str());
        document->SetPageNameSuffix(suffix);
    }
    CQV_XmlElement root;
    if (!reader.GetRootElement(root)) {
        m_nError = kMivoVeskErrorNotProject;
        return false;
    }
    bool rootSeen = false, done = false, ok = false;
    ForEachChild(root, nullptr, [&](const CQV_XmlElement& child, const CQV_String& name) {
        if (done || !NameIs(name, "mivora"))
            return;
        rootSeen = true;
        CQV_XmlAttribute major, minor;
        m_State.m_nVersionMajor = child.GetAttribute("version_major", major) ? major.GetValueLong(0) : 0;
        m_State.m_nVersionMinor = child.GetAttribute("version_minor", minor) ? minor.GetValueLong(0) : 0;
        ForEachChild(child, nullptr, [&](const CQV_XmlElement& element, const CQV_String& inner) {
            if (done)
                return;
            if (NameIs(inner, "project_notes")) {
                ReadProjectNotes(document->m_ProjectInfo, element);
            } else if (NameIs(inner, "mivo2_data") || NameIs(inner, "mivo_data")) {
                done = true;
                m_State.m_nBodyVersion = 2;
                ok = ReadDocument(document, element);
                // "mivo_data" never fails the load.
                if (NameIs(inner, "mivo_data"))
                    ok = true;
            } else if (NameIs(inner, "mivo3_data") || NameIs(inner, "mivo4_data") || NameIs(inner, "mivo5_data")) {
                done = true;
                ok = false;
                m_nError = NameIs(inner, "mivo5_data") ? kMivoVeskErrorOtherVersion : kMivoVeskErrorOldVersion;
            }
        });
    });
    if (!done) {
        m_nError = kMivoVeskErrorNotProject;
        return false;
    }
    if (!ok && m_nError == kMivoVeskErrorNone)
        m_nError = m_State.m_nError ? m_State.m_nError : kMivoVeskErrorNotProject;
    (void)rootSeen;
    return ok;
}

bool CQV_MivoVeskV2::Save(const CQV_Path& path, CQV_MivoData* document, uint32_t flags)
{
    // Only the bare flag enters the write state: images always carry their bytes.
    return SaveFrame(path, document, flags & ~kMivoVeskSaveImageReferences, 0x10);
}

// ---- writers

void CQV_MivoVeskV2::WriteDocument(CQV_MivoData* document, CQV_XmlWriter& w)
{
    int64_t matW = 0, matH = 0, materialW = 0, materialH = 0;
    document->GetMatSizeRaw(&matW, &matH);
    document->GetMaterialSizeRaw(&materialW, &materialH);
    w.WriteText("<mivo2_data ");
    AttrLong(w, "mat_wu", matW);
    AttrLong(w, "mat_hu", matH);
    AttrLong(w, "material_wu", materialW);
    AttrLong(w, "material_hu", materialH);
    AttrULong(w, "mat_f", 1000 + RandomBits(16) % 9000);
    AttrULong(w, "mat_c", 1000 + RandomBits(16) % 9000);
    AttrText(w, "mat_orientation",
             document->m_Orientation == 0 ? "horizontal" : document->m_Orientation == 1 ? "vertical" : "");
    AttrText(w, "mat_units", document->m_Units == 1 ? "mm" : document->m_Units == 2 ? "cm" : "in");
    AttrReal(w, "mat_zoom", document->m_Zoom);
    if (CQV_MivoCutter* cutter = Mivo_GetActiveCutter()) {
        CQV_String brand, model;
        cutter->GetNames(brand, model);
        AttrText(w, "cut_machine", brand);
        AttrText(w, "cut_model", model);
    }
    AttrText(w, "tool_type", NameAt(kV2ToolNames, document->m_ToolData.m_nTool));
    w.WriteText(" >\n<pages ");
    if (document->GetCurrentPage())
        AttrLong(w, "current", document->GetCurrentPageIndex());
    w.WriteText(">\n");
    for (CQV_MivoPage* page : document->m_Pages)
        WritePage(page, w);
    w.WriteText("</pages>\n</mivo2_data>\n");
}

void CQV_MivoVeskV2::WritePage(CQV_MivoPage* page, CQV_XmlWriter& w)
{
    w.WriteText("<page");
    AttrLong(w, "id", page->m_PageId);
    AttrText(w, "name", page->m_Name);
    AttrULong(w, "color", page->m_Color.GetPackedRgb());
    w.WriteText(" >\n");
    WriteSelection(page, w);
    // The layer tree the readers read: without it a saved page would come back empty.
    w.WriteText("<layers>\n");
    for (CQV_MivoObject* child : page->m_pRoot->m_Children)
        WriteLayerEntry(child, w);
    w.WriteText("</layers>\n</page>\n");
}

void CQV_MivoVeskV2::WriteLayerEntry(CQV_MivoObject* object, CQV_XmlWriter& w)
{
    auto layerAttributes = [&](const char* pElement) {
        w.WriteText("<");
        w.WriteText(pElement);
        AttrText(w, "name", object->m_Name);
        AttrULong(w, "color", object->m_LayerColor.GetPackedRgb());
        AttrBool(w, "visible", object->m_Visible);
        AttrBool(w, "locked", object->m_Locked);
        AttrBool(w, "expanded", object->m_Expanded);
        w.WriteText(" >\n");
    };
    if (object->m_Type == kMivoTypeFolder) {
        layerAttributes("layer_folder");
        w.WriteText("<objects>\n</objects>\n<layers>\n");
        for (CQV_MivoObject* child : WrittenChildren(object))
            WriteLayerEntry(child, w);
        w.WriteText("</layers>\n</layer_folder>\n");
        return;
    }
    if (object->m_Type == kMivoTypeGroup || object->m_Type == kMivoTypeGroupPath) {
        layerAttributes("layer_folder");
        w.WriteText("<objects>\n");
        WriteGroup(object, w);
        w.WriteText("</objects>\n<layers>\n</layers>\n</layer_folder>\n");
        // The members follow as entries of their own; the group claims them by id.
        for (CQV_MivoObject* child : WrittenChildren(object))
            WriteLayerEntry(child, w);
        return;
    }
    layerAttributes("layer");
    w.WriteText("<objects>\n");
    WriteObject(object, w);
    w.WriteText("</objects>\n</layer>\n");
}

void CQV_MivoVeskV2::WriteSelection(CQV_MivoPage* page, CQV_XmlWriter& w)
{
    w.WriteText("<selection>");
    for (CQV_MivoObject* object : page->m_Selection.m_Objects) {
        w.WriteText("<select");
        AttrLong(w, "id", static_cast<long long>(object->m_UniqueId));
        w.WriteText(" />\n");
    }
    w.WriteText("</selection>");
}

void CQV_MivoVeskV2::WriteObject(CQV_MivoObject* object, CQV_XmlWriter& w)
{
    if (!object)
        return;
    switch (object->m_Type) {
    case kMivoTypeGroup:
    case kMivoTypeGroupPath: WriteGroup(object, w); break;
    case kMivoTypeShape: WritePlainShape(object, w); break;
    case kMivoTypeGlyph: WriteGlyph(object, w); break;
    case kMivoTypeText: WriteTextGroup(object, w); break;
    case kMivoTypeImage: WriteImage(object, w); break;
    default: WriteBasicObject(object, w); break;
    }
}

void CQV_MivoVeskV2::WriteBasicObject(CQV_MivoObject* object, CQV_XmlWriter& w)
{
    WriteOutlinedElement(object->m_Children.empty() ? "object" : "object_group", object, w);
}

void CQV_MivoVeskV2::WritePlainShape(CQV_MivoObject* shape, CQV_XmlWriter& w) { WriteOutlinedElement("shape", shape, w); }

void CQV_MivoVeskV2::WriteOutlinedElement(const char* pName, CQV_MivoObject* object, CQV_XmlWriter& w)
{
    w.WriteText("<");
    w.WriteText(pName);
    w.WriteText(" ");
    WriteObjectAttributes(object, w);
    w.WriteText(" >\n");
    WriteTransform(object, w);
    WriteOutlines(object, w);
    WriteRhinestone(object, w);
    WriteLattice(object, w);
    WritePatternFill(object, w);
    for (CQV_MivoObject* child : WrittenChildren(object))
        WriteObject(child, w);
    w.WriteText("</");
    w.WriteText(pName);
    w.WriteText(">\n");
}

void CQV_MivoVeskV2::WriteGroup(CQV_MivoObject* group, CQV_XmlWriter& w)
{
    const bool path = group->m_Type == kMivoTypeGroupPath;
    if (!path && group->m_Type != kMivoTypeGroup)
        return;
    const char* name = path ? "group_path" : "group";
    w.WriteText("<");
    w.WriteText(name);
    w.WriteText(" ");
    WriteObjectAttributes(group, w);
    if (path) {
        auto* pair = static_cast<CQV_MivoObjectGroupPath*>(group);
        CQV_MivoObject* owner = pair->m_Children.size() == 2 ? pair->GetPathChild() : nullptr;
        if (owner)
            if (auto* guide = dynamic_cast<CQV_MivoObjectPath*>(owner->m_pTextPath))
                AttrReal(w, "start_length", guide->m_StartLength);
    }
    w.WriteText(" >\n");
    WriteTransform(group, w);
    const bool full = !path && (m_State.m_SaveFlags & 0x20);
    for (CQV_MivoObject* child : WrittenChildren(group)) {
        if (full) {
            WriteObject(child, w);
            continue;
        }
        w.WriteText(IsGroupLike(child) ? "<obj_group" : "<obj");
        AttrLong(w, "id", static_cast<long long>(child->m_UniqueId));
        w.WriteText(" />\n");
    }
    w.WriteText("</");
    w.WriteText(name);
    w.WriteText(">\n");
}

void CQV_MivoVeskV2::WriteGlyph(CQV_MivoObject* object, CQV_XmlWriter& w)
{
    auto* g = static_cast<CQV_MivoObjectGlyph*>(object);
    w.WriteText("<glyph ");
    WriteObjectAttributes(g, w);
    AttrULong(w, "glyph_id", g->m_Character);
    WriteGlyphMetrics(g, w);
    AttrText(w, "glyph_type", NameAt(kV2GlyphTypes, g->m_GlyphType));
    w.WriteText(" >\n");
    WriteFont(g->Font(), w);
    WriteMatrix(w, "transform_glypho", g->m_GlyphTransform.Get());
    WriteTransform(g, w);
    WriteOutlines(g, w);
    WriteRhinestone(g, w);
    WriteLattice(g, w);
    WritePatternFill(g, w);
    CQV_MivoObjectHiliteBox* box = g->HiliteBox();
    w.WriteText("<hilite_box ");
    WriteObjectAttributes(box, w);
    w.WriteText(" >\n");
    WriteTransform(box, w);
    WriteOutlines(box, w);
    w.WriteText("</hilite_box>\n</glyph>\n");
}

void CQV_MivoVeskV2::WriteTextGroup(CQV_MivoObject* object, CQV_XmlWriter& w)
{
    auto* text = static_cast<CQV_MivoObjectGroupText*>(object);
    // Version 2 knows no arch: an arch text goes out as a plain text.
    const char* name = text->m_TextKind == 1 ? "group_text_vert" : text->m_TextKind == 2 ? "group_text_path"
                                                                                         : "group_text";
    w.WriteText("<");
    w.WriteText(name);
    w.WriteText(" ");
    WriteObjectAttributes(text, w);
    w.WriteText(" >\n");
    WriteTransform(text, w);
    WriteRhinestone(text, w);
    WriteLattice(text, w);
    for (CQV_MivoObject* glyph : text->m_Children)
        WriteObject(glyph, w);
    w.WriteText("</");
    w.WriteText(name);
    w.WriteText(">\n");
}

void CQV_MivoVeskV2::WriteObjectAttributes(CQV_MivoObject* object, CQV_XmlWriter& w)
{
    AttrLong(w, "id", static_cast<long long>(object->m_UniqueId));
    AttrText(w, "name", object->m_Name);
    AttrText(w, "library", object->m_Library);
    AttrText(w, "fill_type", NameAt(kV2FillTypes, object->m_FillType));
    AttrULong(w, "fill_color", object->m_FillColor.GetPackedRgb());
    AttrText(w, "stroke_type", NameAt(kV2StrokeTypes, object->m_StrokeType));
    AttrULong(w, "stroke_color", object->m_StrokeColor.GetPackedRgb());
    WritePenAttributes(object, w);
    AttrText(w, "cutdraw_type", NameAt(kV2CutDraw, object->m_CutDrawType));
    AttrText(w, "style", NameAt(kV2Styles, object->m_Style));
    AttrText(w, "shadow_type", NameAt(kV2ShadowTypes, object->m_ShadowType));
    AttrReal(w, "shadow_size", object->m_ShadowSize);
    AttrBool(w, "keep_aspect_ratio", object->m_KeepAspectRatio);
    AttrBool(w, "selected", object->m_Selected);
    AttrBool(w, "visible", object->m_Visible);
    AttrBool(w, "locked", object->m_Locked);
    AttrBool(w, "weld", object->m_Weld);
    AttrBool(w, "perm_group", object->m_PermGroup);
    AttrBool(w, "path_object", object->m_pTextPathObject != nullptr);
    AttrText(w, "rotate_type", NameAt(kV2RotateTypes, object->m_RotateType));
    WriteLineStyleAttributes(object, w);
    WriteIdAttributes(object, w);
}

void CQV_MivoVeskV2::WriteOutlines(CQV_MivoObject* object, CQV_XmlWriter& w)
{
    const uint32_t listKey = RandomBits(16) + kV2ListAddend;
    w.WriteText("<outlines");
    AttrReal(w, "emw", object->m_ShapeScaleUnitsX);
    AttrReal(w, "emh", object->m_ShapeScaleUnitsY);
    AttrULong(w, "emx", listKey);
    w.WriteText(" >\n");
    uint32_t p = 0;
    for (const CQV_MivoSubPath* subPath : object->m_PathList.SubPaths()) {
        ++p;
        const uint32_t subKey = RandomBits(12) + kV2SubAddend;
        w.WriteText("<path");
        AttrLong(w, "i", p);
        AttrText(w, "t", NameAt(kV2SubPathStates, subPath->m_State));
        AttrULong(w, "s", subKey);
        w.WriteText(" >\n");
        uint32_t j = 0;
        for (const CQV_MivoPoint* node : subPath->m_Points) {
            ++j;
            long long dx = 0, dy = 0;
            MaskOffsets(listKey, subKey, p, j, dx, dy);
            w.WriteText("<pt");
            AttrLong(w, "i", j);
            AttrStart(w, "x");
            WriteMaskedCoordinate(w, node->savedX, dx);
            w.WriteText("\"");
            AttrStart(w, "y");
            WriteMaskedCoordinate(w, node->savedY, dy);
            w.WriteText("\"");
            AttrText(w, "t", node->IsControlPoint() ? "co" : "l");
            const char letter[2] = {node->nodeType >= 0 && node->nodeType < 4 ? kV2NodeLetters[node->nodeType] : 'p',
                                    0};
            AttrText(w, "a", letter);
            w.WriteText(" />\n");
        }
        w.WriteText("</path>\n");
    }
    w.WriteText("</outlines>\n");
}

// ---- readers: body, pages and the layer tree

bool CQV_MivoVeskV2::ReadDocument(CQV_MivoData* document, const CQV_XmlElement& e)
{
    CQV_String name;
    e.GetName(name);
    m_bOldBody = !NameIs(name, "mivo2_data");
    if (!m_bOldBody)
        return ReadOldDocument(document, e);
    // "mivo_data" has version 5's document attributes, but knows only the first ten tools.
    const bool insert = m_State.m_LoadFlags & CQV_MivoVeskState::kLoadInsert;
    if (!insert)
        document->InitDefaults();
    const int32_t tool = document->m_ToolData.m_nTool;
    const bool ok = CQV_MivoVeskV5::ReadDocument(document, e);
    std::string word;
    if (!insert && GetAttr(e, "tool_type", word))
        document->SetTool(IndexOf(kV2ToolNames, word) >= 0 ? IndexOf(kV2ToolNames, word) : tool);
    return ok;
}

bool CQV_MivoVeskV2::ReadOldDocument(CQV_MivoData* document, const CQV_XmlElement& e)
{
    const bool insert = m_State.m_LoadFlags & CQV_MivoVeskState::kLoadInsert;
    if (!insert)
        document->InitDefaults();
    m_State.m_MaxPageId = 0;
    m_State.m_MaxObjectId = 0;
    if (!insert) {
        double w = 12.0, h = 6.0;
        std::string word;
        if (GetAttr(e, "mat_size", word)) {
            if (word == "12x6") {
                document->m_MatKind = 0;
                w = 12, h = 6;
            } else if (word == "12x12") {
                document->m_MatKind = 1;
                w = 12, h = 12;
            } else if (word == "24x12") {
                document->m_MatKind = 2;
                w = 24, h = 12;
            }
        }
        double d = 0.0;
        bool inches = false;
        if (GetAttrReal(e, "mat_w", d) && std::isfinite(d)) {
            w = d;
            inches = true;
        }
        if (GetAttrReal(e, "mat_h", d) && std::isfinite(d)) {
            h = d;
            inches = true;
        }
        long long wu = 0, hu = 0;
        // What this version's own writer writes: the mat in thousandths of an inch.
        if (!inches && !e.PeekAttribute("mat_size") && GetAttrWhole(e, "mat_wu", wu) && GetAttrWhole(e, "mat_hu", hu))
            document->SetMatSizeRaw(wu, hu);
        else
            document->SetMatSize(w, h);
        if (GetAttrWhole(e, "material_wu", wu) && GetAttrWhole(e, "material_hu", hu))
            document->SetMaterialSizeRaw(wu, hu);
        if (GetAttr(e, "mat_orientation", word) && (word == "horizontal" || word == "vertical"))
            document->m_Orientation = word == "vertical" ? 1 : 0;
        if (GetAttr(e, "mat_units", word) && (word == "in" || word == "mm" || word == "cm"))
            document->SetUnits(word == "in" ? 0 : word == "mm" ? 1 : 2);
        if (GetAttrReal(e, "mat_zoom", d) && std::isfinite(d) && d > 0.0)
            document->SetZoom(d);
        if (GetAttr(e, "tool_type", word)) {
            const int tool = IndexOf(kV2ToolNames, word);
            if (tool >= 0)
                document->SetTool(tool);
        }
    }
    ForEachChild(e, "pages", [&](const CQV_XmlElement& child, const CQV_String&) { ReadPages(document, child); });
    if (m_State.m_nError == kMivoVeskErrorTiles)
        return false;
    document->ClampMatSize();
    if (document->GetPageCount() == 0)
        document->AddPage(new CQV_MivoPage(document));
    document->UpdateCutArea();
    // Never lower the counters: ids already handed out stay unique.
    document->m_NextPageId = std::max(document->m_NextPageId, m_State.m_MaxPageId + 1);
    Mivo_NoteUniqueId(static_cast<uint64_t>(m_State.m_MaxObjectId));
    return true;
}

bool CQV_MivoVeskV2::ReadPages(CQV_MivoData* document, const CQV_XmlElement& e)
{
    const bool insert = m_State.m_LoadFlags & CQV_MivoVeskState::kLoadInsert;
    long current = -1;
    if (!insert)
        GetAttrLong(e, "current", current);
    ForEachChild(e, "page", [&](const CQV_XmlElement& child, const CQV_String&) {
        auto page = std::make_unique<CQV_MivoPage>(document);
        if (!ReadPage(page.get(), child))
            return;
        if (insert)
            PrepareInsertedPage(document, page.get());
        page->RefreshRootTransform();
        CQV_MivoPage* lone = insert && document->GetPageCount() == 1 ? document->GetPage(0) : nullptr;
        CQV_MivoPage* added = page.get();
        if (lone && lone->IsEmpty() && document->ReplacePage(added, lone->m_PageId))
            page.release();
        else
            document->AddPage(page.release());
        if (insert)
            current = document->GetPageCount() - 1;
    });
    if (current >= 0 && current < document->GetPageCount())
        document->SetCurrentPage(current);
    return true;
}

bool CQV_MivoVeskV2::ReadPage(CQV_MivoPage* page, const CQV_XmlElement& e)
{
    long long id = 0;
    if (GetAttrWhole(e, "id", id) && id > 0 && id < INT32_MAX) {
        page->m_PageId = id;
        m_State.m_MaxPageId = std::max<int64_t>(m_State.m_MaxPageId, id);
    }
    GetAttrText(e, "name", page->m_Name);
    unsigned long packed = 0;
    if (GetAttrULong(e, "color", packed))
        page->m_Color = ColorFromPacked(packed);
    m_State.ClearSelection();
    m_State.m_GroupClaims.clear();
    bool lostSelection = false;
    ForEachChild(e, nullptr, [&](const CQV_XmlElement& child, const CQV_String& name) {
        if (NameIs(name, "selection")) {
            if (m_bOldBody)
                ReadSelection(page, child);
            else
                lostSelection = true;
        } else if (NameIs(name, "layers")) {
            ReadPageLayers(page, child);
        } else if (m_bOldBody && NameIs(name, "groups")) {
            ReadGroups(page, child);
        }
    });
    if (lostSelection)
        NoteReading("the selection of a layered page is not restored");
    page->m_pRoot->SetPageRecursive(page);
    page->m_pRoot->RefreshTransform(0);
    page->m_pRoot->UpdateEffects();
    m_State.ApplySelection(page->m_Selection);
    // Claims no object answered leave nothing behind for the next page.
    m_State.m_GroupClaims.clear();
    return true;
}

bool CQV_MivoVeskV2::ReadPageLayers(CQV_MivoPage* page, const CQV_XmlElement& e)
{
    return page && ReadLayers(page, e);
}

bool CQV_MivoVeskV2::ReadLayers(CQV_MivoPage* page, const CQV_XmlElement& e)
{
    long long current = 0;
    if (GetAttrWhole(e, "current", current))
        m_nCurrentLayer = current;
    return ReadNestedLayers(page->m_pRoot, e);
}

bool CQV_MivoVeskV2::ReadNestedLayers(CQV_MivoObject* folder, const CQV_XmlElement& e)
{
    if (m_nDepth >= kV2MaxFolderDepth) {
        m_State.m_bTooDeep = true;
        return false;
    }
    ++m_nDepth;
    ForEachChild(e, nullptr, [&](const CQV_XmlElement& child, const CQV_String& name) {
        if (NameIs(name, "layer"))
            ReadLayer(folder, child);
        else if (NameIs(name, "layer_folder"))
            ReadLayerFolder(folder, child);
    });
    --m_nDepth;
    return true;
}

bool CQV_MivoVeskV2::ReadLayer(CQV_MivoObject* parent, const CQV_XmlElement& e)
{
    QV_MIVO_LAYER_ATTRIBUTES attributes;
    ReadLayerAttributes(attributes, e);
    ForEachChild(e, "objects", [&](const CQV_XmlElement& child, const CQV_String&) {
        ReadLayerObjects(parent, child, attributes);
    });
    return true;
}

bool CQV_MivoVeskV2::ReadLayerObjects(CQV_MivoObject* parent, const CQV_XmlElement& e,
                                      const QV_MIVO_LAYER_ATTRIBUTES& attributes)
{
    bool ok = true, ended = false;
    ForEachChild(e, nullptr, [&](const CQV_XmlElement& child, const CQV_String& name) {
        if (ended)
            return;
        if (NameIs(name, "group_path")) {
            NoteReading("a layer's objects end at a group_path");
            ended = true;
            return;
        }
        std::unique_ptr<CQV_MivoObject> object;
        if (NameIs(name, "shape") || NameIs(name, "shape_svg"))
            object.reset(new CQV_MivoObjectShape());
        else if (NameIs(name, "group_text"))
            object.reset(new CQV_MivoObjectGroupText());
        else if (NameIs(name, "group_text_vert"))
            object.reset(new CQV_MivoObjectGroupTextVertical());
        else if (NameIs(name, "group_text_path"))
            object.reset(new CQV_MivoObjectGroupTextPath());
        else if (NameIs(name, "shape_rhinestone"))
            object.reset(new CQV_MivoObjectRhinestone());
        else if (NameIs(name, "image"))
            object.reset(new CQV_MivoObjectImage());
        else if (NameIs(name, "object_group"))
            object.reset(new CQV_MivoObjectGroup());  // a plain object would not own the members
        else
            object.reset(new CQV_MivoObject());
        if (!ReadObject(object.get(), child)) {
            DropReadObject(object.release());
            ok = false;
            ended = true;
            return;
        }
        object->SetName(attributes.name);
        object->SetLayerColor(ColorFromPacked(attributes.color));
        object->SetVisible(attributes.visible);
        object->SetLocked(attributes.locked);
        CQV_MivoObject* read = object.release();
        if (!(!IsVersion3Body() && m_State.ClaimMember(read)) && !parent->AddChild(read))
            DropReadObject(read);
    });
    return ok;
}

bool CQV_MivoVeskV2::ReadLayerFolder(CQV_MivoObject* parent, const CQV_XmlElement& e)
{
    QV_MIVO_LAYER_ATTRIBUTES attributes;
    ReadLayerAttributes(attributes, e);
    std::unique_ptr<CQV_MivoObject> folder;
    bool placed = false;
    ForEachChild(e, nullptr, [&](const CQV_XmlElement& child, const CQV_String& name) {
        if (NameIs(name, "objects") && !folder && !placed) {
            folder.reset(ReadFolderObjects(child));
        } else if (NameIs(name, "layers") && folder) {
            folder->SetName(attributes.name);
            ReadNestedLayers(folder.get(), child);
            folder->SetLayerColor(ColorFromPacked(attributes.color));
            folder->SetLocked(attributes.locked);
            folder->SetVisible(attributes.visible);
            folder->SetExpanded(attributes.expanded);
            CQV_MivoObject* made = folder.release();
            placed = true;
            if (m_State.ClaimMember(made)) {
                // A dissolved folder: its first child went to the group that claimed it.
                DropReadObject(made);
                return;
            }
            // A folder that holds nothing but the group of its "objects" is that group:
            // the form a group is saved in.
            if (made->m_Children.size() == 1 && IsGroupLike(made->m_Children.front()) &&
                made->m_Children.front()->m_Type != kMivoTypeFolder && made->m_Children.front()->m_Type != kMivoTypeText) {
                CQV_MivoObject* group = made->m_Children.front();
                made->RemoveChild(group, false, nullptr);
                DropReadObject(made);
                made = group;
                made->m_Name = attributes.name;
                made->m_Visible = attributes.visible;
                made->m_Locked = attributes.locked;
                made->m_Expanded = attributes.expanded;
            }
            PlaceLayerObject(parent, made);
        }
    });
    // A folder never given its "layers" is not placed anywhere.
    if (folder)
        DropReadObject(folder.release());
    return true;
}

void CQV_MivoVeskV2::PlaceLayerObject(CQV_MivoObject* parent, CQV_MivoObject* object)
{
    if (object->m_Type == kMivoTypeGroupPath) {
        auto* pair = static_cast<CQV_MivoObjectGroupPath*>(object);
        if (pair->m_Children.size() == 2)
            pair->LinkText(pair->m_StartLength);
    }
    if (!parent->AddChild(object))
        DropReadObject(object);
}

CQV_MivoObject* CQV_MivoVeskV2::ReadFolderObjects(const CQV_XmlElement& e)
{
    auto* folder = new CQV_MivoObjectGroupFolder();
    bool groupSeen = false;
    ForEachChild(e, nullptr, [&](const CQV_XmlElement& child, const CQV_String& name) {
        CQV_MivoObject* made = nullptr;
        if (NameIs(name, "group") || NameIs(name, "group_path")) {
            if (groupSeen)
                NoteReading("a layer folder holds a second group");
            groupSeen = true;
            made = NameIs(name, "group") ? ReadFolderGroup(child) : ReadFolderGroupPath(child);
        } else if (NameIs(name, "shape") || NameIs(name, "shape_svg")) {
            made = new CQV_MivoObjectShape();
            ReadObject(made, child);
        }
        if (made && !folder->AddChild(made))
            DropReadObject(made);
    });
    return folder;
}

CQV_MivoObject* CQV_MivoVeskV2::ReadFolderGroup(const CQV_XmlElement& e)
{
    auto* group = new CQV_MivoObjectGroup();
    ReadStyleAttributes(group, e);
    ForEachChild(e, nullptr, [&](const CQV_XmlElement& child, const CQV_String& name) {
        long long id = 0;
        if (NameIs(name, "transform"))
            ReadTransform(group, child);
        else if ((NameIs(name, "obj") || NameIs(name, "obj_group")) && GetAttrWhole(child, "id", id))
            m_State.m_GroupClaims[static_cast<uint64_t>(id)] = [group](CQV_MivoObject* member) {
                group->AddChild(member);
            };
    });
    return group;
}

CQV_MivoObject* CQV_MivoVeskV2::ReadFolderGroupPath(const CQV_XmlElement& e)
{
    auto* group = new CQV_MivoObjectGroupPath();
    ReadStyleAttributes(group, e);
    double start = 0.0;
    if (GetAttrReal(e, "start_length", start) && std::isfinite(start) && start >= 0.0)
        group->m_StartLength = start;
    ForEachChild(e, nullptr, [&](const CQV_XmlElement& child, const CQV_String& name) {
        long long id = 0;
        if (NameIs(name, "transform"))
            ReadTransform(group, child);
        // The pair is claimed like a group's members, so a saved text on a path comes back.
        else if ((NameIs(name, "obj") || NameIs(name, "obj_group")) && GetAttrWhole(child, "id", id))
            m_State.m_GroupClaims[static_cast<uint64_t>(id)] = [this, group](CQV_MivoObject* member) {
                if (!group->AddChild(member))
                    DropReadObject(member);
            };
    });
    return group;
}

bool CQV_MivoVeskV2::ReadGroups(CQV_MivoPage* page, const CQV_XmlElement& e)
{
    ForEachChild(e, "group", [&](const CQV_XmlElement& child, const CQV_String&) {
        auto group = std::make_unique<CQV_MivoObjectGroup>();
        std::vector<int64_t> ids;
        ReadStyleAttributes(group.get(), child);
        ForEachChild(child, nullptr, [&](const CQV_XmlElement& item, const CQV_String& name) {
            long long id = 0;
            if (NameIs(name, "transform"))
                ReadTransform(group.get(), item);
            else if ((NameIs(name, "obj") || NameIs(name, "obj_group")) && GetAttrWhole(item, "id", id))
                ids.push_back(id);
        });
        for (int64_t id : ids) {
            CQV_MivoObject* member = id > 0 ? page->FindObjectById(static_cast<uint64_t>(id)) : nullptr;
            if (!member || member == group.get() || !member->m_pParent)
                continue;
            member->RemoveFromParent();
            group->AddChild(member);
        }
        page->m_pRoot->AddChild(group.release());
    });
    return true;
}

// ---- readers: objects

bool CQV_MivoVeskV2::ReadObject(CQV_MivoObject* object, const CQV_XmlElement& e)
{
    switch (object->m_Type) {
    case kMivoTypeGroup: return ReadGroup(object, e);
    case kMivoTypeShape: return ReadPlainShape(object, e);
    case kMivoTypeGlyph: return ReadGlyph(object, e);
    case kMivoTypeText: return ReadTextGroup(object, e);
    case kMivoTypeImage: return ReadImage(object, e);
    case kMivoTypeGroupPath: return ReadGroupPath(object, e);
    default: return ReadBasicObject(object, e);
    }
}

bool CQV_MivoVeskV2::ReadBasicObject(CQV_MivoObject* object, const CQV_XmlElement& e)
{
    return CQV_MivoVeskV5::ReadObjectElement(object, e);
}

bool CQV_MivoVeskV2::ReadPlainShape(CQV_MivoObject* shape, const CQV_XmlElement& e)
{
    ReadStyleAttributes(shape, e);
    ForEachChild(e, nullptr, [&](const CQV_XmlElement& child, const CQV_String& name) {
        if (NameIs(name, "outlines"))
            ReadOutlines(shape, child);  // a broken list keeps the shape
        else if (NameIs(name, "transform"))
            ReadTransform(shape, child);
        else if (NameIs(name, "rhinestone") || NameIs(name, "lattice") || NameIs(name, "pattern_fill"))
            ReadEffect(shape, child, name);
    });
    shape->m_PathList.UpdateBounds();
    shape->SetStyle(shape->m_Style, true);
    return true;
}

bool CQV_MivoVeskV2::ReadGroup(CQV_MivoObject* group, const CQV_XmlElement& e)
{
    ReadStyleAttributes(group, e);
    if (!NoteDepth())
        return false;
    ++m_nDepth;
    ForEachChild(e, nullptr, [&](const CQV_XmlElement& child, const CQV_String& name) {
        long long id = 0;
        if (NameIs(name, "transform")) {
            ReadTransform(group, child);
        } else if ((NameIs(name, "obj") || NameIs(name, "obj_group")) && GetAttrWhole(child, "id", id)) {
            // Version 3 nests the members in their layers: the references are dropped.
            if (!IsVersion3Body())
                m_State.m_GroupClaims[static_cast<uint64_t>(id)] = [group](CQV_MivoObject* member) {
                    group->AddChild(member);
                };
        } else if (NameIs(name, "shape") || NameIs(name, "group") ||
                   (IsVersion3Body() && (NameIs(name, "object") || NameIs(name, "object_group")))) {
            const bool shape = NameIs(name, "shape") || NameIs(name, "object");
            std::unique_ptr<CQV_MivoObject> made(shape ? static_cast<CQV_MivoObject*>(new CQV_MivoObjectShape())
                                                       : new CQV_MivoObjectGroup());
            if (ReadObject(made.get(), child))
                AttachReadChildren(group, {made.release()});
            else
                DropReadObject(made.release());
        }
    });
    --m_nDepth;
    return true;
}

bool CQV_MivoVeskV2::ReadObjectAttributes(CQV_MivoObject* object, const CQV_XmlElement& e)
{
    // Version 5's reader takes every attribute version 2 writes; those version 2 lacks
    // keep the object's values. Ids may come in exponent form.
    CQV_MivoVeskV5::ReadStyleAttributes(object, e);
    long long id = 0;
    if (GetAttrWhole(e, "id", id) && id > 0 && id < INT32_MAX) {
        m_State.m_MaxObjectId = std::max<int64_t>(m_State.m_MaxObjectId, id);
        if (!(m_State.m_LoadFlags & CQV_MivoVeskState::kLoadInsert))
            object->m_UniqueId = static_cast<uint64_t>(id);
    }
    return true;
}

bool CQV_MivoVeskV2::ReadOutlines(CQV_MivoObject* object, const CQV_XmlElement& e)
{
    ReadPathListHead(object, e);
    ForEachChild(e, "path", [&](const CQV_XmlElement& child, const CQV_String&) { ReadOutlinePath(object, child); });
    return true;
}

bool CQV_MivoVeskV2::ReadOutlinePath(CQV_MivoObject* object, const CQV_XmlElement& e)
{
    CQV_MivoPathList& list = object->m_PathList;
    list.BeginPath();
    uint32_t index = 0, subKey = 0;
    GetAttrKey(e, "i", index);
    GetAttrKey(e, "s", subKey);
    std::string word;
    int state = 0;
    if (GetAttr(e, "t", word))
        state = std::max(0, IndexOf(kV2SubPathStates, word));
    bool started = false;
    std::vector<std::unique_ptr<CQV_MivoPoint>> controls;
    ForEachChild(e, "pt", [&](const CQV_XmlElement& child, const CQV_String&) {
        std::unique_ptr<CQV_MivoPoint> node(
            ReadOutlinePoint(child, subKey, index));
        if (!node)
            return;
        if (!started) {
            node->kind = CQV_MivoPoint::kAnchor;
            list.MoveToPoint(node.release(), 2);
            started = true;
        } else if (node->IsControlPoint()) {
            controls.push_back(std::move(node));
        } else {
            if (controls.empty())
                list.AddPoint(node.release());
            else if (controls.size() == 2)
                list.CurveToPoints(controls[0].release(), controls[1].release(), node.release());
            controls.clear();
        }
    });
    if (!started)
        return false;
    CQV_MivoSubPath* done = list.EndPath(2);
    if (done)
        done->m_State = state;
    return done != nullptr;
}

CQV_MivoPoint* CQV_MivoVeskV2::ReadOutlinePoint(const CQV_XmlElement& e, uint32_t subKey, uint32_t pathIndex)
{
    bool any = false;
    for (const char* name : {"i", "x", "y", "t", "a"})
        any = any || e.PeekAttribute(name);
    if (!any)
        return nullptr;
    uint32_t index = 0;
    GetAttrKey(e, "i", index);
    std::string word;
    const int kind = GetAttr(e, "t", word) && word == "co" ? CQV_MivoPoint::kControl : CQV_MivoPoint::kAnchor;
    int type = 0;
    if (GetAttr(e, "a", word) && word.size() == 1)
        for (int k = 0; k < 4; ++k)
            if (word[0] == kV2NodeLetters[k])
                type = k;
    long long dx = 0, dy = 0;
    if (subKey != 0 && (m_nListKey != 0 || !IsVersion3Body()))
        MaskOffsets(m_nListKey, subKey, pathIndex, index & 0xffffu, dx, dy);
    double x = 0.0, y = 0.0;
    std::string text;
    if (!GetAttr(e, "x", text) || !ReadMaskedCoordinate(text.c_str(), static_cast<double>(dx), x))
        x = 0.0;
    if (!GetAttr(e, "y", text) || !ReadMaskedCoordinate(text.c_str(), static_cast<double>(dy), y))
        y = 0.0;
    return new CQV_MivoPoint(kind, type, x, y);
}

// ---- readers: the raw-pixel forms

bool CQV_MivoVeskV2::ReadImageRaw(CQV_MivoObject* image, const CQV_XmlElement& e)
{
    // A size no picture may have fails the element rather than stand in as a blank.
    if (!RawPixelSizesAllowed(e))
        return false;
    return CQV_MivoVeskV5::ReadImageLegacy(image, e);
}

bool CQV_MivoVeskV2::ReadPatternFill(CQV_MivoObject* object, const CQV_XmlElement& e)
{
    // An element that names nothing of a pattern fails, and the format's error stays.
    static const char* const kNames[] = {"img_src", "img_src2", "img_srci", "thumb_src", "img_src_tmp",
                                         "src_type", "img_w", "img_h", "img_data", "img_data_id",
                                         "origin_x", "origin_y", "width", "height", "rotate", "skew",
                                         "offset_type", "offset", "transform_sync", "mirror_h", "mirror_v"};
    if (std::none_of(std::begin(kNames), std::end(kNames), [&](const char* n) { return e.PeekAttribute(n); }))
        return false;
    if (e.PeekAttribute("img_src"))
        return ReadPatternFillRaw(object, e);
    return CQV_MivoVeskV5::ReadPatternFill(object, e);
}

bool CQV_MivoVeskV2::ReadPatternFillRaw(CQV_MivoObject* object, const CQV_XmlElement& e)
{
    if (!RawPixelSizesAllowed(e))
        return false;
    return CQV_MivoVeskV5::ReadPatternFill(object, e);
}

void CQV_MivoVeskV2::NoteReading(const char* note)
{
    spdlog::info("project reading: {}", note);
    m_ReadNotes.emplace_back(note);
}
