/*
 * Checks that page objects survive a project save and load, and that the reader copes with odd or
 * broken input. The round-trip tests build an object from a table row, reduce it to a text of its
 * fields, save, load and compare the texts, then save the loaded document again and compare the
 * two files. The point-string tests call the parser directly with keys and an index. The remaining
 * tests load project text written by hand, or save and reload small documents, to pin edge values,
 * long names, text on a path and where pictures and canvas files may be read from. Pens and dash
 * styles sit in process-wide lists, which the round-trip fixture clears after each row.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <cmath>
#include <string>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectCanvas.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoObjectPattern.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "toolkit/graphics/CQV_MivoGradient.h"
#include "app/document/CQV_MivoObjectPath.h"
#include "app/document/CQV_MivoObjectTextArch.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoPen.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/files/project/CQV_MivoVeskV5.h"
#include "tests/app/document/CQV_MivoTextTestHelpers.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include <regex>

namespace {

// Reads the raw bytes, with no newline translation, so two saves can be compared exactly. A file
// that cannot be opened reads as empty.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives the shortest decimal that reads back to the same double, so a change in the last bit
// shows. std::to_string would print 1e-9 as 0.000000 and hide its loss.
std::string Num(double v)
{
    // to_chars writes no terminator; the one byte held back from it takes the zero.
    char buffer[64];
    *std::to_chars(buffer, buffer + 63, v).ptr = 0;
    return buffer;
}

// Everything a save must keep of an object, its geometry and its children.
std::string Fingerprint(const CQV_MivoObject* o)
{
    // A field left out of this text is not compared by the first check of the round trip, so a new
    // saved field belongs here too. A name may have a null string, which must become "" before it
    // is joined.
    std::string s = std::to_string(o->m_Type) + "#" + std::to_string(o->m_UniqueId) + " " +
                    (o->m_Name.GetString() ? o->m_Name.GetString() : "") + " f" + std::to_string(o->m_FillType) +
                    "/" + std::to_string(o->m_FillColor.GetPackedRgb()) + "/" + Num(o->m_FillAlpha) + " s" +
                    std::to_string(o->m_StrokeType) + "/" + std::to_string(o->m_StrokeColor.GetPackedRgb()) + "/" +
                    Num(o->m_StrokeAlpha) + "/" + Num(o->m_StrokeWidth) + "/" + Num(o->m_StrokeMiter) + "/" +
                    std::to_string(o->m_StrokeCap) + std::to_string(o->m_StrokeJoin) + " o" +
                    std::to_string(o->m_CutDrawType) + " st" + std::to_string(o->m_Style) + "/" +
                    std::to_string(o->m_ShadowType) + "/" + Num(o->m_ShadowSize) + " k" +
                    std::to_string(o->m_KeepAspectRatio) + std::to_string(o->m_Weld) + std::to_string(o->m_PermGroup) +
                    " t" + std::to_string(o->m_Tool) + " r" + std::to_string(o->m_RotateType) + " c" +
                    std::to_string(o->m_Clip) + " v" + std::to_string(o->m_Visible) + std::to_string(o->m_Locked) +
                    " em" + Num(o->m_ShapeScaleUnitsX) + "," + Num(o->m_ShapeScaleUnitsY) + " ids";
    for (uint32_t id : o->m_Ids)
        s += " " + std::to_string(id);
    if (o->m_pPen)
        s += " pen " + std::string(o->m_pPen->m_Name.GetString()) + "/" + o->m_pPen->m_SetName.GetString() + "/" +
             std::to_string(o->m_pPen->m_Color.GetPackedRgb());
    // A dash is written out by value, not by pointer, because the loaded object refers to a style
    // object that may be another one.
    if (o->m_pLineStyle) {
        s += " dash" + std::to_string(o->m_pLineStyle->m_Custom) + "/" + std::to_string(o->m_pLineStyle->m_Count);
        for (int i = 0; i < 8; ++i)
            s += " " + Num(o->m_pLineStyle->m_Lengths[i]);
    }
    // The store file counts only as present or not: its name is made afresh on reading and would
    // differ in every comparison.
    if (const CQV_MivoObjectPattern* pattern = o->GetPatternFill()) {
        const CQV_MivoPatternFill& f = pattern->m_PatternFill;
        s += " pattern " + Num(f.m_OriginX) + "," + Num(f.m_OriginY) + " " + Num(f.m_TileWidth) + "x" +
             Num(f.m_TileHeight) + " r" + Num(f.m_Rotation) + " k" + Num(f.m_Skew) + " t" +
             std::to_string(f.m_SourceType) + " o" + std::to_string(f.m_OffsetType) + "/" + Num(f.m_Offset) + " " +
             std::to_string(f.m_TransformSync) + std::to_string(f.m_MirrorH) + std::to_string(f.m_MirrorV) + " " +
             Num(f.m_ImageWidth) + "x" + Num(f.m_ImageHeight) + " store" + std::to_string(f.m_StoreFile.FileExists());
    }
    // Besides the end points the text takes both matrices and every stop in order, so reordered
    // stops count as a difference.
    if (const CQV_MivoGradient* g = o->m_pGradient) {
        s += " gradient" + std::to_string(g->m_nKind);
        for (const CQV_Point<double>* p : {&g->m_ptStart, &g->m_ptEnd, &g->m_ptStartRadius, &g->m_ptEndRadius,
                                           &g->m_ptAppliedStart, &g->m_ptDefEnd, &g->m_ptDefEndRadius})
            s += " " + Num(p->x) + "," + Num(p->y);
        for (double v : g->m_Matrix)
            s += " " + Num(v);
        for (double v : g->m_GradientMatrix)
            s += " " + Num(v);
        for (const auto* stop : g->m_Stops)
            s += " stop " + Num(stop->fOffset) + "/" + std::to_string(stop->color.GetPackedRgb()) + "/" +
                 Num(stop->fOpacity);
    }
    // For the effects it is the settings that are compared, not the stones, bars or lines built
    // from them.
    if (const CQV_MivoRhinestoneSettings* r = o->GetRhinestone())
        s += " stones " + Num(r->m_Size) + "/" + Num(r->m_Spacing) + "/" + std::to_string(r->m_AutoAdjust) +
             std::to_string(r->m_Fill);
    if (const QV_LATTICE_SETTINGS* l = o->GetLattice())
        s += " lattice " + std::to_string(l->nLines) + "/" + Num(l->fWidth) + "/" + Num(l->fGap) + "/" +
             Num(l->fAngle) + "/" + Num(l->fRotate) + "/" + std::to_string(l->bInverse);
    if (const CQV_MivoLineFillSettings* f = o->GetLineFill())
        s += " hatch " + Num(f->m_Spacing) + "/" + Num(f->m_Angle) + "/" + std::to_string(f->m_Crosshatch) + "/" +
             std::to_string(f->m_KeepOutline) + std::to_string(f->m_Alternate);
    if (const QV_PIERCE_SETTINGS* p = o->GetPierce())
        s += " pierce " + Num(p->fSpacing);
    if (const CQV_MivoCutMaterialPreset* preset = o->m_pMaterialPreset)
        s += " preset " + std::to_string(preset->m_nType) + "/" + preset->m_Name.GetString() + "/" +
             std::to_string(preset->m_bStandard);
    s += " m";
    for (double v : o->m_Transform)
        s += " " + Num(v);
    // The text uses savedX and savedY, the pair VeskMaskedPoint checks against the file's
    // decimals. The brackets and the z or o mark keep sub-path borders and closing visible.
    for (const CQV_MivoSubPath* sp : o->m_PathList.SubPaths()) {
        s += " [" + std::to_string(sp->m_State) + (sp->IsClosed() ? "z" : "o");
        for (const CQV_MivoPoint* p : sp->m_Points)
            s += " " + std::to_string(p->kind) + std::to_string(p->nodeType) + ":" + Num(p->savedX) + "," +
                 Num(p->savedY);
        s += "]";
    }
    // The casts below rest on m_Type alone, so an object whose type tag does not match its class
    // must not come here.
    if (o->m_Type == kMivoTypeGlyph) {
        const auto* g = static_cast<const CQV_MivoObjectGlyph*>(o);
        s += " glyph " + std::to_string(g->m_Character) + " line" + std::to_string(g->m_Line) + " adv" +
             Num(g->m_AdvanceWidth) + " asc" + Num(g->m_Ascent) + " size" + Num(g->m_FontSize) + " type" +
             std::to_string(g->m_GlyphType) + " font " + (g->Font().m_Name.GetString() ? g->Font().m_Name.GetString() : "") +
             " em" + Num(g->m_Em) + " g";
        for (int i = 0; i < 9; ++i)
            s += " " + Num(g->m_GlyphTransform[i]);
        s += " angle" + Num(g->m_PathAngle) + " turn" + Num(g->m_Rotate) + "/" + Num(g->m_Skew) + " r";
        for (int i = 0; i < 9; ++i)
            s += " " + Num(g->m_RotateMatrix[i]);
    }
    if (o->m_Type == kMivoTypeText) {
        const auto* t = static_cast<const CQV_MivoObjectGroupText*>(o);
        s += " text" + std::to_string(t->m_TextKind) + " j" + std::to_string(t->m_Justification) + " ls" +
             Num(t->m_LineSpacing);
        // The text kind picks the class in turn: kind 3 is cast to the arch text and adds its own
        // type, radius and angle.
        if (t->m_TextKind == 3) {
            const auto* a = static_cast<const CQV_MivoObjectGroupTextArch*>(t);
            s += " arch" + std::to_string(a->m_ArchType) + "/" + Num(a->m_Radius) + "/" +
                 std::to_string(a->m_Angle);
        }
        if (t->m_TextKind == 2)
            s += " start" + Num(t->GetStartLength());
    }
    // The picture's size, resolution, crop and matrix are compared by value, its store file again
    // by existence alone.
    if (o->m_Type == kMivoTypeImage) {
        const auto* img = static_cast<const CQV_MivoObjectImage*>(o);
        s += " image " + Num(img->m_PixelWidth) + "x" + Num(img->m_PixelHeight) + " dpi" + std::to_string(img->m_DpiX) +
             "," + std::to_string(img->m_DpiY) + " kind" + std::to_string(img->m_StoreFormat) + " store" +
             std::to_string(img->m_StorePath.FileExists());
        if (img->m_pCrop)
            s += " crop" + std::to_string(img->m_pCrop->left) + "," + std::to_string(img->m_pCrop->top) + "," +
                 std::to_string(img->m_pCrop->right) + "," + std::to_string(img->m_pCrop->bottom);
        s += " im";
        for (double v : img->m_ImageTransform)
            s += " " + Num(v);
    }
    if (o->m_Type == kMivoTypeCanvas)
        s += " src=" + std::string(static_cast<const CQV_MivoObjectCanvas*>(o)->m_FilePath.GetPathText());
    // Children follow in order, each with its own braces, so a child and a sibling differ: a
    // parent of A and B reads {A{};B{};}, while B inside A reads {A{B{};};}.
    s += " {";
    for (const CQV_MivoObject* c : o->m_Children)
        s += Fingerprint(c) + ";";
    return s + "}";
}

// Gives the object two sub-paths, ended with 1 and with 0, and returns it so that calls can be
// nested. The numbers are hard to write: 2/3 has no finite decimal form and 1e-9 vanishes at six
// decimals, so rounding on the way shows up in the fingerprint.
CQV_MivoObject* Outline(CQV_MivoObject* o)
{
    o->m_PathList.MoveTo(0, 0.1, 0.2);
    o->m_PathList.LineTo(1234.5678, -0.0000001);
    o->m_PathList.CurveTo(3.0, 1e-9, 4.25, 12345678.9, -7.5, 2.0 / 3.0);
    o->m_PathList.EndPath(1);
    o->m_PathList.MoveTo(0, 5, 5);
    o->m_PathList.LineTo(6, 7);
    o->m_PathList.EndPath(0);
    return o;
}

// A two by one inch box: effect companions are laid out along it.
CQV_MivoObject* Box(CQV_MivoObject* o)
{
    // Left, top, right and bottom: 202 - 10 = 192 units make two inches at 96 to the inch, and 116
    // - 20 = 96 make one.
    o->m_PathList.AddRect(CQV_Rect<double>(10, 20, 202, 116));
    return o;
}

// Fill and stroke get different types, colours and alphas, and the two scale units differ, so
// attributes swapped in writing or reading are noticed. The fields are set directly; whatever is
// set here must also be in Fingerprint to be checked.
CQV_MivoObject* Styled(CQV_MivoObject* o)
{
    o->m_FillType = 3;
    o->m_FillColor = CQV_Color(1.0, 0.0, 0.0);
    o->m_FillAlpha = 0.25;
    o->m_StrokeType = 2;
    o->m_StrokeColor = CQV_Color(0.0, 0.0, 1.0);
    o->m_StrokeAlpha = 0.5;
    o->m_StrokeWidth = 2.125;
    o->m_StrokeMiter = 4;
    o->m_StrokeCap = 2;
    o->m_StrokeJoin = 1;
    o->m_CutDrawType = 6;
    o->m_Style = 1;
    o->m_ShadowType = 2;
    o->m_ShadowSize = 0.3;
    o->m_KeepAspectRatio = true;
    o->m_Weld = true;
    o->m_Tool = 23;
    o->m_RotateType = 2;
    o->m_Locked = true;
    o->m_Ids = {7, 9};
    o->m_ShapeScaleUnitsX = 2048;
    o->m_ShapeScaleUnitsY = 1000;
    // The shifts 3 and 4.75 stand third in their rows. No two mirrored entries are equal except
    // the zero-free diagonal's own, so a transposed matrix would not pass.
    const double m[9] = {0.5, 0.1, 3, -0.2, 2, 4.75, 0, 0, 1};
    std::copy(m, m + 9, o->m_Transform);
    return o;
}

// A small picture of 3 x 2 pixels at 150 dpi, made once for the whole run.
const std::string& PicturePath()
{
    // Static, because the path is handed out long after the first call and the picture in the
    // folder must still be there.
    static mivora_test::TempDir dir;
    static const std::string path = [] {
        const std::string file = dir.File("picture.png");
        CQV_Image image;
        // At 32 bits a pixel takes four bytes, so 3 x 2 pixels are the 24 bytes the loop fills.
        // The fourth byte of each pixel is 255, and the others reach at most 22 * 10 = 220, which
        // fits a byte.
        image.Create(3, 2, 32);
        // Opaque: colours under partial alpha do not survive a decode and encode exactly.
        for (int i = 0; i < 3 * 2 * 4; ++i)
            image.GetPixels()[i] = i % 4 == 3 ? 255 : static_cast<uint8_t>(i * 10);
        // The resolution must be set before saving, as later readers know the picture only from
        // its file.
        image.SetDpi(150, 150);
        QV_SaveImagePng(image, CQV_Path(file));
        return file;
    }();
    return path;
}

CQV_MivoObject* Picture(bool cropped)
{
    auto* image = new CQV_MivoObjectImage();
    // The crop lies inside the 3 x 2 picture and leaves out its first column, so it cannot be
    // mistaken for the whole picture.
    QV_IMAGE_CROP crop;
    crop.left = 1;
    crop.top = 0;
    crop.right = 2;
    crop.bottom = 2;
    image->LoadFromFile(CQV_Path(PicturePath()), cropped ? &crop : nullptr);
    image->Translate(kMivoXfStore, 1.5, 0.25);
    return image;
}

// A dash style of its own, and a pen from a set of the default pen sets.
CQV_MivoObject* Dashed(CQV_MivoObject* o, bool custom, bool listed)
{
    auto* style = new CQV_MivoStroke();
    // Six lengths are given and the language fills the other four with zero. Fingerprint compares
    // the first eight.
    const double lengths[10] = {3, 1, 2.5, 1, 0.5, 0.25};
    style->Set(lengths);
    style->m_Custom = custom;
    // An unlisted style is kept by a list of another owner, which the reader does not ask.
    static const int kOtherOwner = 0;
    // The static's address is an owner that is neither null nor shared with anyone else, and it
    // stays valid after the function returns.
    const void* owner = listed ? nullptr : &kOtherOwner;
    // The lists outlive this call, so an existing one is reused; a new one is created just for an
    // owner that has none yet.
    CQV_MivoStrokeList* list = Mivo_FindStrokeList(owner);
    if (!list)
        list = Mivo_CreateStrokeList(owner);
    list->Add(style);
    o->SetLineStyle(style, false);
    return o;
}

CQV_MivoObject* WithPen(CQV_MivoObject* o)
{
    CQV_MivoPenSetList* sets = Mivo_FindPenSetList(nullptr);
    if (!sets)
        sets = Mivo_CreatePenSetList(nullptr);
    // The lookup goes by colour, pen name and set name together. The set is added only when that
    // pen is not there, so a repeated call makes no duplicates.
    CQV_MivoPen* pen = sets->FindPen(CQV_Color(1.0, 0.0, 0.0), CQV_String("Fine red"), CQV_String("Markers"));
    if (!pen) {
        auto* set = new CQV_MivoPenSet();
        set->SetName(CQV_String("Markers"));
        pen = new CQV_MivoPen();
        pen->Set(CQV_Color(1.0, 0.0, 0.0), CQV_String("Fine red"));
        // The object is given the very pen that sits in the process-wide set, which therefore has
        // to last as long as the object uses it.
        set->AddPen(pen);
        sets->AddSet(set);
    }
    o->SetPen(pen);
    return o;
}

// Sets part of the record and leaves the rest, such as the vertical origin, the skew and the
// horizontal mirror, at its defaults, so set and unset values go through the file side by side.
CQV_MivoObject* Patterned(CQV_MivoObject* o)
{
    CQV_MivoPatternFill record;
    record.SetImageFile(CQV_Path(PicturePath()));
    record.m_OriginX = 0.125;
    record.m_TileWidth = 0.75;
    record.m_TileHeight = 1.5;
    record.m_Rotation = 12.5;
    record.m_OffsetType = 2;
    record.m_Offset = 0.3;
    record.m_MirrorV = true;
    record.m_SourceType = 1;
    o->m_FillType = 2;
    o->SetPatternFill(&record, true);
    return o;
}

CQV_MivoObject* Graded(CQV_MivoObject* o)
{
    // The six radial values differ from one another, so a mix-up between points or axes shows.
    CQV_MivoGradient g;
    g.m_nKind = 1;
    g.SetRadialPoints(1.5, 2.25, 4, 100.125, -3, 60.5);
    // Changed after the points are set, so that the gradient matrix carries an entry of its own
    // through the file.
    g.m_GradientMatrix[0] = 2;
    // 0.25 and 0.5 are exact in binary, so they print the same as float and as double.
    g.SetStop(CQV_Color(0.0, 1.0, 0.0), 0.25f, 0.5f);
    o->m_FillType = 3;
    o->SetGradient(&g, nullptr);
    return o;
}

CQV_MivoObject* WithPreset(CQV_MivoObject* o)
{
    // The ampersand has to be escaped in the file and turned back on reading.
    CQV_MivoCutMaterialPreset preset("Card & stock", 0, 0, 1);
    preset.m_bStandard = false;
    o->SetMaterialPreset(&preset);
    return o;
}

// Keeps the concrete text type, so a row can go on to set an angle or a justification without a
// cast. The glyph type goes with the text class: 0 for plain, 1 for vertical, 2 for text on a path
// and 3 for arch.
template <class Text>
Text* Typed(Text* text, const char16_t* chars, int glyphType)
{
    // Adds one glyph for each UTF-16 unit up to the terminating zero, line breaks included.
    for (const char16_t* p = chars; *p; ++p)
        text->AddGlyph(NewGlyph(static_cast<uint16_t>(*p), nullptr, glyphType), nullptr);
    return text;
}

// An image read from its bytes gets store files of its own, named afresh: the names
// are all that may differ between two saves.
std::string WithoutStoreNames(const std::string& text)
{
    // The names are emptied but the attributes stay, so one that is present in just one of the
    // files still counts as a difference: thumb_src="x.png" becomes thumb_src="". The leading
    // space keeps the pattern from matching the tail of a longer attribute name.
    static const std::regex names(" (img_src2|thumb_src|img_src_tmp|img_data_id2?)=\"[^\"]*\"");
    return std::regex_replace(text, names, " $1=\"\"");
}

// A row holds a function rather than a finished object: the table is built before any test runs,
// while the object may need the pen and style lists and the text document of its own test.
struct ObjectCase {
    const char* name;
    std::function<CQV_MivoObject*()> make;
};

// The row names become part of the test names, so they must be unique and use letters, digits and
// underscores alone.
const ObjectCase kObjectCases[] = {
    {"plain_shape", [] { return Outline(new CQV_MivoObjectShape()); }},
    {"styled_shape", [] { return Styled(Outline(new CQV_MivoObjectShape())); }},
    {"empty_shape", [] { return new CQV_MivoObjectShape(); }},
    {"custom_dash", [] { return Dashed(Outline(new CQV_MivoObjectShape()), true, true); }},
    // A dash the style list did not know was dropped on reading.
    {"unlisted_plain_dash", [] { return Dashed(Outline(new CQV_MivoObjectShape()), false, false); }},
    {"pen", [] { return WithPen(Outline(new CQV_MivoObjectShape())); }},
    {"pattern_fill", [] { return Patterned(Outline(new CQV_MivoObjectShape())); }},
    {"gradient_fill", [] { return Graded(Outline(new CQV_MivoObjectShape())); }},
    {"rhinestones",
     [] {
         CQV_MivoObject* o = Box(new CQV_MivoObjectShape());
         CQV_MivoRhinestoneSettings settings;
         settings.m_Size = 2.5;
         settings.m_Spacing = 0.75;
         settings.m_Fill = true;
         settings.m_AutoAdjust = true;
         o->SetRhinestone(&settings, true);
         return o;
     }},
    {"lattice",
     [] {
         CQV_MivoObject* o = Box(new CQV_MivoObjectShape());
         QV_LATTICE_SETTINGS settings;
         settings.nLines = 2;
         settings.fWidth = 0.125;
         settings.fGap = 0.5;
         // A negative slant and a fractional turn, so a lost sign or a rounding to whole degrees
         // would be seen.
         settings.fAngle = -15;
         settings.fRotate = 7.5;
         settings.bInverse = true;
         o->SetLattice(&settings, true);
         return o;
     }},
    {"line_fill",
     [] {
         CQV_MivoObject* o = Box(new CQV_MivoObjectShape());
         CQV_MivoLineFillSettings settings;
         settings.m_Spacing = 0.0625;
         settings.m_Angle = 33;
         // The value 2 shows that this is not stored as a yes or no, which would bring back 0 or
         // 1.
         settings.m_Crosshatch = 2;
         settings.m_KeepOutline = true;
         settings.m_Alternate = false;
         o->SetLineFill(&settings, true);
         return o;
     }},
    {"pierce",
     [] {
         CQV_MivoObject* o = Box(new CQV_MivoObjectShape());
         QV_PIERCE_SETTINGS settings;
         settings.fSpacing = 0.2;
         o->SetPierce(&settings, true);
         return o;
     }},
    {"material_preset", [] { return WithPreset(Outline(new CQV_MivoObjectShape())); }},
    {"group_with_preset",
     [] {
         auto* g = new CQV_MivoObjectGroup();
         g->AddChild(Outline(new CQV_MivoObjectShape()));
         return WithPreset(g);
     }},
    {"group",
     [] {
         auto* g = new CQV_MivoObjectGroup();
         g->AddChild(Outline(new CQV_MivoObjectShape()));
         g->AddChild(Styled(Outline(new CQV_MivoObjectShape())));
         // A plain shift by 2.5 and -3 on the group itself. It must come back on the group and not
         // be worked into the children's own matrices.
         const double m[9] = {1, 0, 2.5, 0, 1, -3, 0, 0, 1};
         std::copy(m, m + 9, g->m_Transform);
         return g;
     }},
    {"clip_group",
     [] {
         auto* g = new CQV_MivoObjectGroup();
         g->AddChild(Outline(new CQV_MivoObjectShape()));
         g->AddChild(Outline(new CQV_MivoObjectShape()));
         // Set after the children are added; this value is what sets the row apart from a plain
         // group, and Fingerprint carries it.
         g->m_Clip = 1;
         return g;
     }},
    {"nested_groups",
     [] {
         auto* outer = new CQV_MivoObjectGroup();
         auto* inner = new CQV_MivoObjectGroup();
         inner->AddChild(Outline(new CQV_MivoObjectShape()));
         outer->AddChild(inner);
         return outer;
     }},
    {"folder",
     [] {
         auto* f = new CQV_MivoObjectGroupFolder();
         f->AddChild(Outline(new CQV_MivoObjectShape()));
         return f;
     }},
    {"plain_text",
     [] {
         // The line break is added as a glyph like the letters, so the glyphs' line numbers are
         // put to the test as well.
         auto* t = Typed(new CQV_MivoObjectGroupText(), u"Ab\ncd", 0);
         t->m_Justification = 3;
         t->m_LineSpacing = 0.125;
         return t;
     }},
    // Glyph turns of a plain text were lost on reading.
    {"plain_text_turned_glyphs",
     [] {
         auto* t = Typed(new CQV_MivoObjectGroupText(), u"Tilt", 0);
         // Counting from i + 1 turns the first glyph too: the four letters get -20, -40, -60 and
         // -80 degrees, so a turn given to the wrong glyph is noticed.
         for (int64_t i = 0; i < t->GetGlyphCount(); ++i)
             t->GetGlyph(i)->SetRotate(-20.0 * static_cast<double>(i + 1));
         return t;
     }},
    {"vertical_text", [] { return Typed(new CQV_MivoObjectGroupTextVertical(), u"Tall", 1); }},
    {"arch_text",
     [] {
         // A radius of 2.5 differs from 2.0, the value an arch keeps when the file gives none it
         // can use, so a radius lost on the way shows.
         auto* t = Typed(new CQV_MivoObjectGroupTextArch(1, 2.5), u"Arch", 3);
         t->SetAngle(-45, true);
         return t;
     }},
    {"text_on_a_path",
     [] {
         auto* group = new CQV_MivoObjectGroupPath();
         auto* shape = new CQV_MivoObjectShape();
         shape->m_PathList.AddCircle(CQV_Rect<double>(0, 0, 384, 384));
         auto* text = new CQV_MivoObjectGroupTextPath();
         group->AddChild(shape);
         group->AddChild(text);
         // Both children are in the group before they are linked, and the letters come last, when
         // the text already has its path.
         group->LinkText(40);
         Typed(text, u"Round", 2);
         return group;
     }},
    {"image", [] { return Picture(false); }},
    {"cropped_image", [] { return Picture(true); }},
    // Glyph turns of a text on a path were lost on reading.
    {"text_on_a_path_turned_glyphs",
     [] {
         auto* group = new CQV_MivoObjectGroupPath();
         auto* shape = new CQV_MivoObjectShape();
         shape->m_PathList.AddCircle(CQV_Rect<double>(0, 0, 384, 384));
         auto* text = new CQV_MivoObjectGroupTextPath();
         group->AddChild(shape);
         group->AddChild(text);
         group->LinkText(0);
         Typed(text, u"Turn", 2);
         // The four letters are turned by 15, 30, 45 and 60 degrees, each by its own amount.
         for (int64_t i = 0; i < text->GetGlyphCount(); ++i)
             text->GetGlyph(i)->SetRotate(15.0 * static_cast<double>(i + 1));
         // The glyphs are laid out again with their turns before the expected fingerprint is
         // taken, so the saved state is a settled one.
         text->Relayout();
         return group;
     }},
    {"canvas",
     [] {
         // Its file name has a test of its own (CanvasFileNamedOnlyFromWhereAPictureMayCome).
         auto* c = new CQV_MivoObjectCanvas();
         c->AddChild(Outline(new CQV_MivoObjectShape()));
         return c;
     }},
};

class VeskObjectRoundTrip : public ::testing::TestWithParam<ObjectCase> {
protected:
    // The rows register pens and dash styles in the process-wide lists.
    void TearDown() override
    {
        // This runs after the test body, whose documents are gone by then, so no object is left
        // that refers to a pen or style deleted here. Clearing the lists also keeps one row's
        // entries from helping the next.
        Mivo_DeletePenSetLists();
        Mivo_DeleteStrokeLists();
    }
};

TEST_P(VeskObjectRoundTrip, SavesAndReadsBackEqual)
{
    mivora_test::TempDir dir;
    // Declared before the documents, so it is destroyed after them and stays in place while their
    // text objects exist.
    ScopedTextDocument scope;
    CQV_MivoData doc(nullptr);
    auto* page = new CQV_MivoPage(&doc);
    CQV_MivoObject* object = GetParam().make();
    object->SetName("thing");
    page->m_pRoot->AddChild(object);
    doc.AddPage(page);
    // Taken before saving, so a save that altered the object would not alter the expectation with
    // it.
    const std::string expected = Fingerprint(object);

    const std::string first = dir.File("a.vesk5"), second = dir.File("b.vesk5");
    CQV_MivoVeskWriter writer;
    ASSERT_TRUE(writer.Save(CQV_Path(first), &doc, kMivoVeskSaveNoPreview));
    CQV_MivoData loaded(nullptr);
    CQV_MivoVeskReader reader;
    ASSERT_TRUE(reader.Load(CQV_Path(first), &loaded, 0));
    ASSERT_EQ(loaded.m_Pages.size(), 1u);
    ASSERT_EQ(loaded.m_Pages[0]->m_pRoot->m_Children.size(), 1u);
    EXPECT_EQ(Fingerprint(loaded.m_Pages[0]->m_pRoot->m_Children[0]), expected);

    CQV_MivoVeskWriter again;
    ASSERT_TRUE(again.Save(CQV_Path(second), &loaded, kMivoVeskSaveNoPreview));
    // Comparing the files as text also covers what Fingerprint leaves out: an attribute lost on
    // reading would be absent from, or different in, the second file.
    EXPECT_EQ(WithoutStoreNames(Slurp(first)), WithoutStoreNames(Slurp(second)));
}

// A version-5 project of one page holding the objects' elements.
std::string PageOf(const std::string& objects)
{
    // The objects are inserted as they stand, so the caller must already have escaped the
    // attribute values.
    return "<xml version=\"1.0\" encoding=\"UTF-8\">\n<mivora version_major=\"3\" version_minor=\"3\" "
           "product=\"pexa3\">\n<mivo5_data><pages><page><objects>" +
           objects + "</objects></page></pages></mivo5_data></mivora>\n</xml>\n";
}

// The canvas's file is written as given (escaped), and read back only from where a
// picture may come (the project's folder or the store): a name elsewhere is left out and
// named for the user, so that a shared project names no file of the receiver's disk to a
// later save.
TEST(CQV_MivoVeskCanvas, CanvasFileNamedOnlyFromWhereAPictureMayCome)
{
    mivora_test::TempDir dir;
    {
        CQV_MivoData doc(nullptr);
        auto* page = new CQV_MivoPage(&doc);
        auto* canvas = new CQV_MivoObjectCanvas();
        // The path need not exist: this half of the test looks at the text written and does not
        // read it back.
        canvas->SetFilePath(CQV_Path("/home/user/canvas & co/tote.png"));
        page->m_pRoot->AddChild(canvas);
        doc.AddPage(page);
        CQV_MivoVeskWriter writer;
        ASSERT_TRUE(writer.Save(CQV_Path(dir.File("w.vesk5")), &doc, kMivoVeskSaveNoPreview));
        EXPECT_NE(Slurp(dir.File("w.vesk5")).find("srcpath=\"/home/user/canvas &amp; co/tote.png\""),
                  std::string::npos);
    }
    struct Case {
        const char* what;
        std::string srcpath;
        bool kept;
    };
    // The third row begins with the folder's own path and leaves it through "..", so comparing the
    // beginning of the text would not be enough to refuse it. An empty path counts as kept because
    // there is nothing to refuse.
    const Case cases[] = {
        {"in the project's folder", dir.File("canvas & co.png"), true},
        {"absolute elsewhere", "/home/user/canvas & co/tote.png", false},
        {"escaping through the project's folder", dir.File("../elsewhere/tote.png"), false},
        {"none", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A bare ampersand would break the XML. The paths used here hold no quotes or angle
        // brackets, so it is the one character to escape.
        const std::string escaped = std::regex_replace(c.srcpath, std::regex("&"), "&amp;");
        // Written into dir itself, which makes dir the project's folder for the first row.
        const std::string file =
            dir.Write("c.vesk5", PageOf("<group_canvas id=\"11\" srcpath=\"" + escaped + "\"/>"));
        CQV_MivoData loaded(nullptr);
        CQV_MivoVeskReader reader;
        ASSERT_TRUE(reader.Load(CQV_Path(file), &loaded, 0));
        ASSERT_EQ(loaded.m_Pages.size(), 1u);
        const auto& objects = loaded.m_Pages[0]->m_pRoot->m_Children;
        ASSERT_EQ(objects.size(), 1u);
        ASSERT_EQ(objects[0]->m_Type, kMivoTypeCanvas);
        const std::string named = static_cast<const CQV_MivoObjectCanvas*>(objects[0])->m_FilePath.GetPathString();
        // The list belongs to the reader, so it is looked at while the reader still exists.
        const std::vector<std::string>& refused = reader.m_pVesk->m_State.m_RefusedPictures;
        EXPECT_EQ(named, c.kept ? c.srcpath : "");
        // Must stop the test on a wrong count, since the check below takes the first entry.
        ASSERT_EQ(refused.size(), c.kept ? 0u : 1u);
        if (!c.kept)
            EXPECT_EQ(refused[0], c.srcpath);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, VeskObjectRoundTrip, ::testing::ValuesIn(kObjectCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct PointCase {
    const char* name;
    const char* text;
    bool parses;
    // Points stored, handles included: a move or a line gives one and a curve three, so
    // "curve_open" has 1 + 3 = 4. Closing adds none. This and the next member are looked at just
    // for rows that parse.
    int nodes;
    bool closed;
};

// The masking offsets are undone by the parser; only the shape of the result counts here.
const PointCase kPointCases[] = {
    {"move_line_close", "Mp:0,0 Lp:10,0 Z;", true, 2, true},
    {"curve_open", "Mc:0,0 Cs:1,1,2,2,3,3 ;", true, 4, false},
    {"exponent", "Mp:1e-07,2.5e+06 ;", true, 1, false},
    {"blank_after_move_no_end", "Mp:0,0 ", true, 1, false},
    {"bad_letter", "Mp:0,0 Lq:1,1 ;", false, 0, false},
    {"missing_colon", "Mp0,0 ;", false, 0, false},
    {"no_terminator", "Mp:0,0", false, 0, false},
    {"curve_short", "Mp:0,0 Cp:1,1,2,2 ;", false, 0, false},
    {"garbage_number", "Mp:--x,0 ;", false, 0, false},
    {"not_a_number", "Mp:nan,0 ;", false, 0, false},
};

class VeskPointString : public ::testing::TestWithParam<PointCase> {};

TEST_P(VeskPointString, Parses)
{
    const PointCase& c = GetParam();
    CQV_MivoVeskV5 vesk;
    CQV_MivoObjectShape shape;
    // Two keys and an index stand before the result: here 11, 22 and 1, the same as in the masked
    // cases.
    CQV_MivoSubPath* sp = vesk.ParsePoints(&shape, c.text, 11, 22, 1);
    // A null result and the error state must agree, so both are checked against the same
    // expectation.
    ASSERT_EQ(sp != nullptr, c.parses);
    EXPECT_EQ(vesk.m_State.m_nError != 0, !c.parses);
    if (!c.parses) {
        // "bad_letter" fails after a valid move, so this shows that a half-read sub-path is not
        // left in the shape.
        EXPECT_EQ(shape.m_PathList.GetSubPathCount(), 0);
        return;
    }
    ASSERT_EQ(shape.m_PathList.GetSubPathCount(), 1);
    EXPECT_EQ(static_cast<int>(sp->m_Points.size()), c.nodes);
    EXPECT_EQ(sp->IsClosed(), c.closed);
}

INSTANTIATE_TEST_SUITE_P(Strings, VeskPointString, ::testing::ValuesIn(kPointCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The text is a std::string because one row builds 700 zeros at run time.
struct MaskedCase {
    const char* name;
    std::string text;
    // The coordinates once the offsets are taken off again. In "sign_changes" the stored -42.125
    // gives -42.125 + 42 = -0.125, and 1.000 gives 1 + 38 = 39.
    double x, y;
};

// With keys 11, 22 and index 1 the first point's offsets are -42 and -38: the stored
// decimals are the coordinates plus those, added digit by digit.
const MaskedCase kMaskedCases[] = {
    {"fraction_carries_in", "Mp:0.5,-38 ;", 42.5, 0.0},
    {"sign_changes", "Mp:-42.125,1.000 ;", -0.125, 39.0},
    {"carry_into_the_whole_part", "Mp:9.99,-37.5 ;", 51.99, 0.5},
    {"borrow", "Mp:-100.5,38 ;", -58.5, 76.0},
    {"zero_is_not_negative", "Mp:-42,-38 ;", 0.0, 0.0},
    {"nines", "Mp:57.9999,-38.5 ;", 99.9999, -0.5},
    {"digits_past_a_double", "Mp:-0.0000000000000000001,0 ;", 42.0, 38.0},
    {"longer_than_the_stack_buffer", "Mp:0." + std::string(700, '0') + "1,0 ;", 42.0, 38.0},
};

class VeskMaskedPoint : public ::testing::TestWithParam<MaskedCase> {};

// The masked decimals are unmasked without allocating; the exact sums must stay.
TEST_P(VeskMaskedPoint, ReadsTheExactCoordinate)
{
    const MaskedCase& c = GetParam();
    CQV_MivoVeskV5 vesk;
    CQV_MivoObjectShape shape;
    CQV_MivoSubPath* sp = vesk.ParsePoints(&shape, c.text.c_str(), 11, 22, 1);
    ASSERT_NE(sp, nullptr);
    ASSERT_EQ(sp->m_Points.size(), 1u);
    // Compared exactly, not within a tolerance. Adding 42 to the double nearest 57.9999 could miss
    // the double nearest 99.9999 in the last bit; adding the decimals first and converting once
    // does not.
    EXPECT_EQ(sp->m_Points[0]->savedX, c.x);
    EXPECT_EQ(sp->m_Points[0]->savedY, c.y);
    // -0.0 equals 0.0, so the checks above cannot tell them apart. A sum such as -42 + 42 must
    // come out without a sign.
    EXPECT_FALSE(std::signbit(sp->m_Points[0]->savedX) && c.x == 0.0);
    EXPECT_FALSE(std::signbit(sp->m_Points[0]->savedY) && c.y == 0.0);
}

INSTANTIATE_TEST_SUITE_P(Decimals, VeskMaskedPoint, ::testing::ValuesIn(kMaskedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Reading fills attributes with their edge values; a broken shape does not lose the rest.
TEST(CQV_MivoVeskObjects, AttributeEdgeCasesAndBrokenShapes)
{
    mivora_test::TempDir dir;
    const std::string path = dir.File("edge.vesk5");
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before the reader opens it.
    std::ofstream(path) << "<xml version=\"1.0\" encoding=\"UTF-8\">\n"
                           "<mivora version_major=\"3\" version_minor=\"3\" product=\"pexa3\">\n<mivo5_data><pages>"
                           "<page><objects>"
                           "<shape id=\"5\" fill_color=\"4278190335\" cutdraw_type=\"bogus\" selected=\"true\" "
                           "z=\"2\" z2=\"44\"><transform a=\"-1\" b=\"-1\" c=\"-1\" d=\"-1\" e=\"-1\" f=\"-1\" "
                           "g=\"-1\" h=\"-1\" i=\"-1\"/></shape>"
                           "<shape id=\"6\"><transform a=\"-1\" b=\"-1\" c=\"-1\" d=\"-1\" e=\"-1\" f=\"-1\" "
                           "g=\"-1\" h=\"-1\" i=\"2\"/><path_list><pth i=\"1\" pts=\"Mp:0,0 Lx:1,1 ;\"/>"
                           "<pth i=\"2\"/></path_list></shape>"
                           "<unknown_kind id=\"7\"><transform/></unknown_kind>"
                           "<group id=\"8\"><objects><shape id=\"9\"/></objects><shape id=\"10\"/>"
                           "<bogus/></group>"
                           "<group_canvas id=\"11\" srcpath=\"/a/b.png\"/>"
                           "<group_text id=\"12\" justify=\"c\"/>"
                           "<group_text_arch id=\"13\" arch_radius=\"0\" arch_angle=\"370\" arch_tp=\"zz\">"
                           "<glyph id=\"14\" em=\"0\"/></group_text_arch>"
                           "<group_path id=\"15\"><objects><group_text_path id=\"16\"/></objects></group_path>"
                           "</objects></page></pages></mivo5_data></mivora>\n</xml>\n";
    CQV_MivoData doc(nullptr);
    CQV_MivoVeskReader reader;
    ASSERT_TRUE(reader.Load(CQV_Path(path), &doc, 0));
    ASSERT_EQ(doc.m_Pages.size(), 1u);
    // Of the eight elements on the page one is dropped, so from index 5 on the objects sit one
    // place earlier than their elements: the arch text is objects[5] and the group path
    // objects[6].
    const auto& objects = doc.m_Pages[0]->m_pRoot->m_Children;
    // The empty plain text is left out; the rest of the page stays.
    ASSERT_EQ(objects.size(), 7u);
    const CQV_MivoObject* first = objects[0];
    // The value is above 2147483647, so it must be read as unsigned to come back whole.
    EXPECT_EQ(first->m_FillColor.GetPackedRgb(), 4278190335u);
    // An unknown word for the cut type falls back to 0 instead of rejecting the shape.
    EXPECT_EQ(first->m_CutDrawType, 0);
    // The file says selected="true", but the selection is not taken over from it.
    EXPECT_FALSE(first->m_Selected);
    // The single id kept is the 44 of z2; the 2 given as z does not add another.
    ASSERT_EQ(first->m_Ids.size(), 1u);
    EXPECT_EQ(first->m_Ids[0], 44u);
    // A matrix of nine times -1 counts as none given and becomes the identity. The second shape
    // differs in its last entry, 2, which is enough for its matrix to be taken as it stands.
    EXPECT_EQ(first->m_Transform[0], 1.0);
    EXPECT_EQ(first->m_Transform[1], 0.0);
    const CQV_MivoObject* second = objects[1];
    EXPECT_EQ(second->m_Transform[0], -1.0);
    EXPECT_EQ(second->m_Transform[8], 2.0);
    // Neither pth element leaves a sub-path, yet the shape and its matrix stay.
    EXPECT_EQ(second->m_PathList.GetSubPathCount(), 0);
    // An element of an unknown kind comes in as a shape.
    EXPECT_EQ(objects[2]->m_Type, kMivoTypeShape);
    // Three elements stand under the group, one inside its objects element and two beside it; two
    // of them become children.
    EXPECT_EQ(objects[3]->m_Children.size(), 2u);
    EXPECT_EQ(objects[4]->m_Type, kMivoTypeCanvas);
    // An arch radius of zero would divide the layout by zero: the default stays.
    const auto* arch = dynamic_cast<const CQV_MivoObjectGroupTextArch*>(objects[5]);
    ASSERT_NE(arch, nullptr);
    EXPECT_EQ(arch->m_Radius, 2.0);
    // 370 degrees is brought into one turn: 370 - 360 = 10.
    EXPECT_EQ(arch->m_Angle, 10);
    EXPECT_EQ(arch->m_ArchType, 0);
    const auto* glyph = static_cast<const CQV_MivoObjectGlyph*>(arch->m_Children[0]);
    // An em of 0 is not taken; 1024 stands in its place.
    EXPECT_EQ(glyph->m_Em, 1024.0);
    EXPECT_EQ(glyph->m_PreviousFixScaleMode, 4);
    // A group path with only its text keeps no child.
    EXPECT_EQ(objects[6]->m_Type, kMivoTypeGroupPath);
    EXPECT_TRUE(objects[6]->m_Children.empty());
}

// Fault pinned: names and library names of 128 bytes and more were written but left
// out on reading.
TEST(CQV_MivoVeskObjects, NamesOfAnyLengthRoundTrip)
{
    std::string many;
    // Three bytes a round, 5000 times, make 15000. The literal is split because a hex escape takes
    // in every hex digit that follows, and b is one.
    for (int i = 0; i < 5000; ++i)
        many += "\xc4\x85" "b";  // a two-byte letter and a plain one
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"127 bytes", std::string(127, 'a')},
        {"128 bytes", std::string(128, 'b')},
        {"129 bytes, quotes and angles", std::string(120, 'c') + "\"<&>'z"},
        {"15000 bytes of UTF-8", many},
    };
    mivora_test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row has its own documents, though all of them write to the same file name.
        CQV_MivoData doc(nullptr);
        auto* page = new CQV_MivoPage(&doc);
        doc.AddPage(page);
        auto* shape = new CQV_MivoObjectShape();
        shape->m_PathList.AddRect(CQV_Rect<double>(0, 0, 96, 96));
        // Name and library name carry the same text, so both fields are tested against the same
        // lengths and special characters.
        shape->SetName(c.text.c_str());
        shape->m_Library = c.text.c_str();
        page->m_pRoot->AddChild(shape);
        const std::string path = dir.File("names.vesk5");
        ASSERT_TRUE(CQV_MivoVeskWriter().Save(CQV_Path(path), &doc, kMivoVeskSaveNoPreview));
        CQV_MivoData back(nullptr);
        ASSERT_TRUE(CQV_MivoVeskReader().Load(CQV_Path(path), &back, 0));
        ASSERT_EQ(back.m_Pages.size(), 1u);
        ASSERT_EQ(back.m_Pages[0]->m_pRoot->m_Children.size(), 1u);
        const CQV_MivoObject* read = back.m_Pages[0]->m_pRoot->m_Children[0];
        // An unset string may be null, which counts as empty here; building a std::string from
        // null is undefined.
        EXPECT_EQ(std::string(read->m_Name.GetString() ? read->m_Name.GetString() : ""), c.text);
        EXPECT_EQ(std::string(read->m_Library.GetString() ? read->m_Library.GetString() : ""), c.text);
    }
}

// Fault pinned: a text-on-path group of a file with more than its text and its shape
// kept the last shape read as the text's path, dropping the guide.
TEST(CQV_MivoVeskObjects, TextOnPathGroupKeepsItsFirstShapeAndText)
{
    mivora_test::TempDir dir;
    const std::string path = dir.File("pair.vesk5");
    // The surplus shape comes after the text, so a reader that let the last shape win would keep
    // "dragged" as the path.
    std::ofstream(path) << "<xml version=\"1.0\" encoding=\"UTF-8\">\n"
                           "<mivora version_major=\"3\" version_minor=\"3\" product=\"pexa3\">\n<mivo5_data><pages>"
                           "<page><objects><group_path id=\"1\"><objects>"
                           "<shape id=\"2\" name=\"guide\"><path_list><pth i=\"1\" pts=\"Mp:0,0 Lx:100,0 ;\"/>"
                           "</path_list></shape>"
                           "<group_text_path id=\"3\" name=\"words\"/>"
                           "<shape id=\"4\" name=\"dragged\"><path_list><pth i=\"1\" pts=\"Mp:0,50 Lx:100,50 ;\"/>"
                           "</path_list></shape>"
                           "</objects></group_path></objects></page></pages></mivo5_data></mivora>\n</xml>\n";
    CQV_MivoData doc(nullptr);
    ASSERT_TRUE(CQV_MivoVeskReader().Load(CQV_Path(path), &doc, 0));
    ASSERT_EQ(doc.m_Pages.size(), 1u);
    ASSERT_EQ(doc.m_Pages[0]->m_pRoot->m_Children.size(), 1u);
    const CQV_MivoObject* pair = doc.m_Pages[0]->m_pRoot->m_Children[0];
    ASSERT_EQ(pair->m_Type, kMivoTypeGroupPath);
    ASSERT_EQ(pair->m_Children.size(), 2u);
    // With two children and one text in the file, these names show that the first shape was kept
    // and "dragged" was not. Their order is left open.
    for (const CQV_MivoObject* child : pair->m_Children)
        EXPECT_TRUE(child->m_Name.IsEqual(child->IsText() ? "words" : "guide"));
}

// One image element in a page of a hand-made project file.
std::string ImagePage(const std::string& imageAttributes)
{
    // The size matches the 3 x 2 test picture. The caller's attributes go in unescaped.
    return PageOf("<image id=\"3\" img_w=\"3\" img_h=\"2\" " + imageAttributes + "/>");
}

// Returns null when the document does not hold exactly one page with one object, or when that
// object is no image, so one null check in a test covers all of these.
const CQV_MivoObjectImage* OnlyImage(const CQV_MivoData& doc)
{
    if (doc.m_Pages.size() != 1 || doc.m_Pages[0]->m_pRoot->m_Children.size() != 1)
        return nullptr;
    return dynamic_cast<const CQV_MivoObjectImage*>(doc.m_Pages[0]->m_pRoot->m_Children[0]);
}

// Saved with references, an image names its picture relative to the project and
// carries no bytes; the picture is read from there again.
TEST(CQV_MivoVeskImages, RelativeReferenceReadsThePictureAgain)
{
    mivora_test::TempDir dir;
    // The copy lies below the project's folder, so the picture can be named relative to it.
    const std::string picture = dir.Write("pics/p.png", mivora_test::TempDir::Read(PicturePath()));
    CQV_MivoData doc(nullptr);
    auto* page = new CQV_MivoPage(&doc);
    auto* image = new CQV_MivoObjectImage();
    ASSERT_TRUE(image->LoadFromFile(CQV_Path(picture), nullptr));
    page->m_pRoot->AddChild(image);
    doc.AddPage(page);
    const std::string file = dir.File("a.vesk5");
    CQV_MivoVeskWriter writer;
    ASSERT_TRUE(writer.Save(CQV_Path(file), &doc, kMivoVeskSaveNoPreview | kMivoVeskSaveImageReferences));
    const std::string text = Slurp(file);
    // The space before rel makes sure that a whole attribute name is matched. The search below
    // ends in "=" so that img_data_type does not count as picture bytes.
    EXPECT_NE(text.find(" rel=\"./pics/p.png\""), std::string::npos);
    EXPECT_EQ(text.find("img_data="), std::string::npos);

    CQV_MivoData loaded(nullptr);
    CQV_MivoVeskReader reader;
    ASSERT_TRUE(reader.Load(CQV_Path(file), &loaded, 0));
    const CQV_MivoObjectImage* back = OnlyImage(loaded);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_PixelWidth, 3.0);
    // Both sides go through CQV_Path, so the same path written differently does not fail the
    // check.
    EXPECT_EQ(back->m_SourcePath.GetPathString(), CQV_Path(picture).GetPathString());
    EXPECT_TRUE(back->m_StorePath.FileExists());
}

// A picture that is gone is listed as missing and a blank pixel takes its place.
TEST(CQV_MivoVeskImages, MissingPictureIsListedAndReplaced)
{
    mivora_test::TempDir dir;
    const std::string file = dir.Write("a.vesk5", ImagePage("img_data_type=\"png\" rel=\"gone.png\""));
    CQV_MivoData loaded(nullptr);
    CQV_MivoVeskReader reader;
    // The picture cannot be found, and still the load succeeds.
    ASSERT_TRUE(reader.Load(CQV_Path(file), &loaded, 0));
    const CQV_MivoObjectImage* back = OnlyImage(loaded);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->m_StorePath.FileExists());
    const auto& missing = reader.m_pVesk->m_State.m_ImageObjects;
    // Keyed by the name as the file gives it, not by a full path. The count is asserted first,
    // since at() throws for a key that is not there.
    ASSERT_EQ(missing.count("gone.png"), 1u);
    // The entry points at the loaded image itself, the one that now holds the blank pixel.
    EXPECT_EQ(missing.at("gone.png").m_Images.front(), back);
}

// Page and undo files name the store file of this session, which is used as it is;
// a name outside the private store folder is never taken, since store files are
// deleted with their last image.
TEST(CQV_MivoVeskImages, CachedStoreFileOnlyFromTheStoreFolder)
{
    mivora_test::TempDir dir;
    // Stays alive through the whole loop, as its store file must still exist when the loaded image
    // names it.
    CQV_MivoObjectImage original;
    ASSERT_TRUE(original.LoadFromFile(CQV_Path(PicturePath()), nullptr));
    const std::string store = original.m_StorePath.GetPathString();
    const std::string outside = dir.Copy(PicturePath(), "precious.png");
    for (const std::string& named : {store, outside}) {
        SCOPED_TRACE(named);
        const std::string file =
            dir.Write("c.vesk5", ImagePage("img_src_tmp=\"" + named + "\" thumb_src=\"" + outside + "\""));
        {
            // The document has a block of its own so that its images are destroyed before the
            // outside file is checked. Had one of them adopted that file, it would be deleted by
            // then.
            CQV_MivoData loaded(nullptr);
            CQV_MivoVeskReader reader;
            ASSERT_TRUE(reader.Load(CQV_Path(file), &loaded, 0));
            const CQV_MivoObjectImage* back = OnlyImage(loaded);
            ASSERT_NE(back, nullptr);
            // Compares two yes-or-no answers: the store file must be used when it is the one
            // named, and must not turn up when the outside file is named.
            EXPECT_EQ(back->m_StorePath.GetPathString() == store, named == store);
            // The thumbnail names the outside file in both rounds and is refused in both, even
            // when the picture itself is accepted.
            EXPECT_NE(back->m_ThumbnailPath.GetPathString(), outside);
        }
        EXPECT_TRUE(CQV_Path(outside).FileExists());
    }
}

}  // namespace
