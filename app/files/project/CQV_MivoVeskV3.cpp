/*
 * Reads and writes version-3 projects by steering between two inherited grammars: the version-5
 * code, reached past the version-2 class in between, and the version-2 code for an older body
 * inside a version-3 file. Load picks the body and sets m_nElementSet, 1 for version 3 and 0 for
 * version 2. The Read overrides that differ between the two test that member and go to a Read3
 * method or to the version-2 reader, so it must be right before a frame is loaded. The Read3 and
 * Write3 methods wrap the version-5 ones, often saving a value first and putting it back or
 * correcting it afterwards.
 */
#include "app/files/project/CQV_MivoVeskV3.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoFontList.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectPath.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/common/CQV_MivoVesk_p.h"

using namespace mivo_vesk;

namespace {

// Version 3 writes the shadow size twenty times the object's, as its other readers
// expect, and reads it back divided.
constexpr double kV3ShadowScale = 20.0;

// The tool words of version 3, by tool code.
const char* const kV3ToolNames[] = {"arrow", "arrow_node", "text",     "text_vert", "text_path",
                                    "text_circle", "zoom", "zoom_out", "hand",      "draw_bezier"};

// Sets a flag for the length of one read.
class V3Scoped {
public:
    // Remembers the flag's earlier value rather than assuming false, so guards can nest: a glyph
    // read inside a text sets the flag again and leaves it true for the rest of the text.
    explicit V3Scoped(bool& flag) : m_Flag(flag), m_Before(flag) { m_Flag = true; }
    ~V3Scoped() { m_Flag = m_Before; }
    // A copy would restore the flag a second time, at the wrong moment, so copying is ruled out.
    V3Scoped(const V3Scoped&) = delete;
    V3Scoped& operator=(const V3Scoped&) = delete;

private:
    // Held by reference, so the flag must outlive the guard.
    bool& m_Flag;
    bool m_Before;
};

}  // namespace

// A negative id stands for "not given" and becomes 1 before it reaches the base; 0 and above pass
// through unchanged.
CQV_MivoVeskV3::CQV_MivoVeskV3(int nVersionId) : CQV_MivoVeskV2(nVersionId < 0 ? 1 : nVersionId)
{
    // These switches belong to the base classes and are set in the body, after the base
    // constructors have run, so the values here are the ones that hold.
    m_bStoneAutoAdjust = false;
    m_bLaterFeatures = false;
    m_bVersion5Attributes = false;
    m_bStrictGroupPath = true;
}

// Tries the file as a version-3 body first and makes a second pass only if the first one failed
// and left 2 as the body version. The notes are cleared once, so those of both passes stay
// together.
bool CQV_MivoVeskV3::Load(const CQV_Path& path, CQV_MivoData* document, uint32_t flags)
{
    m_nElementSet = 1;
    m_ReadNotes.clear();
    // Cleared because a 2 left by an earlier load would start the second pass for a file that
    // failed for another reason.
    m_State.m_nBodyVersion = 0;
    if (LoadFrame(path, document, flags, "mivo3_data", false))
        return true;
    if (m_State.m_nBodyVersion != 2 || !document)
        return false;
    // A version-2 body inside a version-3 file: the same frame with the other set.
    m_nElementSet = 0;
    // The element set has to be 0 before this call, as the readers choose their grammar by it
    // while the frame loads.
    const bool ok = LoadFrame(path, document, flags, "mivo2_data", false);
    // Put back whether or not the pass succeeded, so the object is left on the version-3 set.
    m_nElementSet = 1;
    return ok;
}

bool CQV_MivoVeskV3::Save(const CQV_Path& path, CQV_MivoData* document, uint32_t flags)
{
    // Version 3 has no image references relative to the project: the bytes go inside.
    m_nElementSet = 1;
    return SaveFrame(path, document, flags & ~kMivoVeskSaveImageReferences, 0x10);
}

// ---- writers

void CQV_MivoVeskV3::Write3Document(CQV_MivoData* document, CQV_XmlWriter& w)
{
    // The qualified call matters: an unqualified one would reach an override, and version 2 has
    // its own WriteDocument. Virtual calls made inside the version-5 code still dispatch on this
    // object, which is how the overrides here take part.
    CQV_MivoVeskV5::WriteDocument(document, w);
}

void CQV_MivoVeskV3::Write3Page(CQV_MivoPage* page, CQV_XmlWriter& w) { CQV_MivoVeskV5::WritePage(page, w); }

void CQV_MivoVeskV3::Write3Object(CQV_MivoObject* object, CQV_XmlWriter& w) { CQV_MivoVeskV5::WriteObject(object, w); }

void CQV_MivoVeskV3::Write3ObjectElement(CQV_MivoObject* object, CQV_XmlWriter& w)
{
    CQV_MivoVeskV5::WriteObjectElement(object, w);
}

void CQV_MivoVeskV3::Write3Group(CQV_MivoObject* group, CQV_XmlWriter& w) { CQV_MivoVeskV5::WriteGroup(group, w); }

void CQV_MivoVeskV3::Write3Shape(CQV_MivoObject* shape, CQV_XmlWriter& w)
{
    CQV_MivoVeskV5::WriteObjectShape(shape, w);
}

void CQV_MivoVeskV3::Write3Glyph(CQV_MivoObject* glyph, CQV_XmlWriter& w) { CQV_MivoVeskV5::WriteGlyph(glyph, w); }

// The object must be a text group, as the cast is not checked. Kind 3 is written as kind 0, and
// the object has its own kind back when the call returns; the other kinds are written as they are.
void CQV_MivoVeskV3::Write3Text(CQV_MivoObject* object, CQV_XmlWriter& w)
{
    auto* text = static_cast<CQV_MivoObjectGroupText*>(object);
    const int kind = text->m_TextKind;
    if (kind == 3)
        text->m_TextKind = 0;
    CQV_MivoVeskV5::WriteTextGroup(text, w);
    text->m_TextKind = kind;
}

void CQV_MivoVeskV3::Write3GroupPath(CQV_MivoObject* group, CQV_XmlWriter& w)
{
    CQV_MivoVeskV5::WriteGroupPath(group, w);
}

void CQV_MivoVeskV3::Write3Image(CQV_MivoObject* image, CQV_XmlWriter& w) { CQV_MivoVeskV5::WriteImage(image, w); }

void CQV_MivoVeskV3::Write3PathList(CQV_MivoObject* object, CQV_XmlWriter& w)
{
    // Goes past version 2's WritePathList, which would write the "outlines" form with a element
    // for each point.
    CQV_MivoVeskV5::WritePathList(object, w);
}

// Scales the size on the object itself for the length of the write, then restores the saved value
// instead of dividing, so no rounding creeps in. A shadow size of 0.5 is handed on as 10, and
// ReadStyleAttributes turns 10 back into 0.5.
void CQV_MivoVeskV3::WriteStyleAttributes(CQV_MivoObject* object, CQV_XmlWriter& writer)
{
    const double size = object->m_ShadowSize;
    object->m_ShadowSize = size * kV3ShadowScale;
    CQV_MivoVeskV5::WriteStyleAttributes(object, writer);
    object->m_ShadowSize = size;
}

// The code is the index into the table, so the order of the words must not change: 0 gives
// "arrow", 5 "text_circle", 9 "draw_bezier". A code below 0 or above 9 gives an empty word, not
// null.
const char* CQV_MivoVeskV3::ToolWord(int32_t code) const
{
    return code >= 0 && code < static_cast<int32_t>(std::size(kV3ToolNames)) ? kV3ToolNames[code] : "";
}

// Version 3's own offset: zero for an unmasked list ("emx" 0), otherwise a small whole
// number from mixing constants of its own, so masked coordinates keep their precision.
double CQV_MivoVeskV3::PointMaskOffset(uint32_t listKey, uint32_t subKey, int index, int position, int axis) const
{
    if (listKey == 0)
        return 0.0;
    // Widened to 64 bits before multiplying, so large keys do not wrap. With list key 1, sub-path
    // key 2, index 0 and position 1, axis 0 sums to 13 + 14 + 31 = 58 and axis 1 to 111.
    const uint64_t mix = uint64_t(listKey) * 13u + uint64_t(subKey) * 7u + uint64_t(uint32_t(index)) * 17u +
                         uint64_t(uint32_t(position)) * 31u + uint64_t(axis) * 53u;
    // The remainder is 0 to 82, so the offset is a whole number from -41 to 41. The sums 58 and
    // 111 give 17 and 28 - 41 = -13. Changing a constant here would make masked files already
    // written read back at other coordinates.
    return static_cast<double>(mix % 83u) - 41.0;
}

// ---- readers: the body and its pages

bool CQV_MivoVeskV3::ReadDocument(CQV_MivoData* document, const CQV_XmlElement& element)
{
    if (!Read3Document(document, element))
        return false;
    // Only a plain load leaves this note; inserting into a document or applying a snapshot does
    // not.
    if (m_nElementSet == 0 && !(m_State.m_LoadFlags & (CQV_MivoVeskState::kLoadInsert | CQV_MivoVeskState::kLoadSnapshot)))
        NoteReading("a version-2 body of a version-3 project sets the cutter brand 52");
    return true;
}

// Serves both element sets: the version-5 code reads the document level, and the overridden
// readers pick the grammar below it. A snapshot takes its pages and nothing else from the element.
bool CQV_MivoVeskV3::Read3Document(CQV_MivoData* document, const CQV_XmlElement& element)
{
    if (!document)
        return false;
    if (m_State.m_LoadFlags & CQV_MivoVeskState::kLoadSnapshot) {
        PlaceSnapshotPages(document, element);
        return true;
    }
    // Taken before the version-5 read, which may set a tool by its own words; the saved code is
    // put back when the word is missing or not one of version 3's.
    const int32_t toolBefore = document->m_ToolData.m_nTool;
    if (!CQV_MivoVeskV5::ReadDocument(document, element))
        return false;
    if (m_State.m_LoadFlags & CQV_MivoVeskState::kLoadInsert)
        return true;
    // Only the words version 3 knows set the tool; "text_circle" is one of them.
    std::string word;
    bool known = false;
    if (GetAttr(element, "tool_type", word))
        for (size_t i = 0; i < std::size(kV3ToolNames); ++i)
            if (word == kV3ToolNames[i]) {
                // The index of the matching word is the tool code, the reverse of ToolWord: "hand"
                // sets 8.
                document->SetTool(static_cast<int32_t>(i));
                known = true;
            }
    if (!known)
        document->SetTool(toolBefore);
    return true;
}

// Swaps pages of the document for those in the snapshot, matched by page id. A page that cannot be
// read or placed is skipped and the others still go in.
void CQV_MivoVeskV3::PlaceSnapshotPages(CQV_MivoData* document, const CQV_XmlElement& element)
{
    // Both maxima start again from 0, so that what they hold after the loop comes from this
    // snapshot.
    m_State.m_MaxPageId = 0;
    m_State.m_MaxObjectId = 0;
    ForEachChild(element, "pages", [&](const CQV_XmlElement& pages, const CQV_String&) {
        ForEachChild(pages, "page", [&](const CQV_XmlElement& child, const CQV_String&) {
            auto page = std::make_unique<CQV_MivoPage>(document);
            // The id the new page was given on construction. If it is still the same after the
            // read, the element brought no id of its own to match by, and the page is discarded.
            const int64_t fresh = page->m_PageId;
            if (!ReadPage(page.get(), child) || page->m_PageId == fresh)
                return;
            page->RefreshRootTransform();
            // The document owns the page once ReplacePage succeeds, hence the release; on failure
            // the unique_ptr still holds it and deletes it.
            if (document->ReplacePage(page.get(), page->m_PageId))
                page.release();
        });
    });
    // Only ever raises the counter, so pages added later do not take an id in use: with 7 as the
    // highest id read, the next is at least 8, and a counter already at 12 stays there.
    document->m_NextPageId = std::max(document->m_NextPageId, m_State.m_MaxPageId + 1);
    Mivo_NoteUniqueId(static_cast<uint64_t>(m_State.m_MaxObjectId));
}

bool CQV_MivoVeskV3::ReadPages(CQV_MivoData* document, const CQV_XmlElement& element)
{
    return m_nElementSet == 0 ? CQV_MivoVeskV2::ReadPages(document, element) : Read3Pages(document, element);
}

bool CQV_MivoVeskV3::Read3Pages(CQV_MivoData* document, const CQV_XmlElement& element)
{
    // Inserted pages never merge into the current page: they replace a lone empty page
    // or follow the document's pages.
    const uint32_t before = m_State.m_LoadFlags;
    if (before & CQV_MivoVeskState::kLoadInsert)
        m_State.m_LoadFlags |= CQV_MivoVeskState::kLoadReplaceEmptyPage;
    const bool ok = CQV_MivoVeskV5::ReadPages(document, element);
    // The extra flag holds for this call alone; the steps after the pages see the flags the load
    // was given.
    m_State.m_LoadFlags = before;
    return ok;
}

bool CQV_MivoVeskV3::ReadPage(CQV_MivoPage* page, const CQV_XmlElement& element)
{
    if (m_nElementSet != 0)
        return Read3Page(page, element);
    if (!CQV_MivoVeskV2::ReadPage(page, element))
        return false;
    // Version 3 adds "tiles" to the version-2 page, read last so that the page's own content is
    // already in place.
    ForEachChild(element, "tiles", [&](const CQV_XmlElement& child, const CQV_String&) { ReadTiles(page, child); });
    return true;
}

bool CQV_MivoVeskV3::Read3Page(CQV_MivoPage* page, const CQV_XmlElement& element)
{
    const CQV_Color before = page->m_Color;
    if (!CQV_MivoVeskV5::ReadPage(page, element))
        return false;
    // The packed value gives red, green and blue; the colour keeps the rest.
    unsigned long packed = 0;
    // The version-5 read may have changed the whole colour, so the saved one returns first and
    // only its red, green and blue are then replaced. Without a "color" attribute the page keeps
    // the colour it came with.
    page->m_Color = before;
    if (GetAttrULong(element, "color", packed))
        page->m_Color.SetPackedRgb(static_cast<uint32_t>(packed));
    return true;
}

// ---- readers: objects

bool CQV_MivoVeskV3::ReadObjects(CQV_MivoObject* parent, const CQV_XmlElement& element)
{
    // Answers false for a version-2 body without touching the parent: there the objects come
    // through the layer tree.
    return m_nElementSet != 0 && Read3Objects(parent, element);
}

CQV_MivoObject* CQV_MivoVeskV3::CreateObjectForElement(const char* pName, const CQV_XmlElement& element)
{
    // Only a version-2 body makes a plain group of "object_group" here; other names go to the
    // version-5 factory. The null test must stay first, as a std::string cannot be built from a
    // null pointer.
    if (m_nElementSet == 0 && pName && std::string(pName) == "object_group")
        return new CQV_MivoObjectGroup();
    return CQV_MivoVeskV5::CreateObjectForElement(pName, element);
}

bool CQV_MivoVeskV3::Read3Objects(CQV_MivoObject* parent, const CQV_XmlElement& element)
{
    return CQV_MivoVeskV5::ReadObjects(parent, element);
}

bool CQV_MivoVeskV3::ReadObject(CQV_MivoObject* object, const CQV_XmlElement& element)
{
    return m_nElementSet == 0 ? CQV_MivoVeskV2::ReadObject(object, element) : Read3Object(object, element);
}

bool CQV_MivoVeskV3::Read3Object(CQV_MivoObject* object, const CQV_XmlElement& element)
{
    return CQV_MivoVeskV5::ReadObject(object, element);
}

bool CQV_MivoVeskV3::ReadObjectElement(CQV_MivoObject* object, const CQV_XmlElement& element)
{
    return m_nElementSet == 0 ? CQV_MivoVeskV2::ReadObjectElement(object, element)
                              : Read3ObjectElement(object, element);
}

bool CQV_MivoVeskV3::Read3ObjectElement(CQV_MivoObject* object, const CQV_XmlElement& element)
{
    return CQV_MivoVeskV5::ReadObjectElement(object, element);
}

bool CQV_MivoVeskV3::ReadObjectShape(CQV_MivoObject* shape, const CQV_XmlElement& element)
{
    return m_nElementSet == 0 ? ReadPlainShape(shape, element) : Read3Shape(shape, element);
}

bool CQV_MivoVeskV3::Read3Shape(CQV_MivoObject* shape, const CQV_XmlElement& element)
{
    // An empty path list drops the shape; the file is no less a project for it.
    const int error = m_State.m_nError;
    const bool ok = CQV_MivoVeskV5::ReadObjectShape(shape, element);
    if (!ok)
        m_State.m_nError = error;
    return ok;
}

bool CQV_MivoVeskV3::ReadGroup(CQV_MivoObject* group, const CQV_XmlElement& element)
{
    return m_nElementSet == 0 ? CQV_MivoVeskV2::ReadGroup(group, element) : Read3Group(group, element);
}

bool CQV_MivoVeskV3::Read3Group(CQV_MivoObject* group, const CQV_XmlElement& element)
{
    return CQV_MivoVeskV5::ReadGroup(group, element);
}

bool CQV_MivoVeskV3::ReadGlyph(CQV_MivoObject* glyph, const CQV_XmlElement& element)
{
    return m_nElementSet == 0 ? CQV_MivoVeskV2::ReadGlyph(glyph, element) : Read3Glyph(glyph, element);
}

// The object must be a glyph, as the cast is not checked. The library goes into the font before
// the version-5 read because ReadFont falls back on the name the font already has.
bool CQV_MivoVeskV3::Read3Glyph(CQV_MivoObject* object, const CQV_XmlElement& element)
{
    auto* glyph = static_cast<CQV_MivoObjectGlyph*>(object);
    CQV_String library;
    // The font element names its font against the glyph's library: an empty name keeps it.
    if (GetAttrText(element, "library", library) && library.GetLength() > 0)
        glyph->EditFont().SetName(library);
    // Covers the whole glyph read and is undone on return, whatever the result.
    V3Scoped stored(m_bStoredLines);
    return CQV_MivoVeskV5::ReadGlyph(glyph, element);
}

bool CQV_MivoVeskV3::ReadTextGroup(CQV_MivoObject* text, const CQV_XmlElement& element)
{
    return m_nElementSet == 0 ? CQV_MivoVeskV2::ReadTextGroup(text, element) : Read3Text(text, element);
}

bool CQV_MivoVeskV3::Read3Text(CQV_MivoObject* text, const CQV_XmlElement& element)
{
    // A text without glyphs is dropped, and the file is no less a project for it.
    const int error = m_State.m_nError;
    V3Scoped stored(m_bStoredLines);
    const bool ok = CQV_MivoVeskV5::ReadTextGroup(text, element);
    if (!ok)
        m_State.m_nError = error;
    return ok;
}

bool CQV_MivoVeskV3::ReadGroupPath(CQV_MivoObject* group, const CQV_XmlElement& element)
{
    // For a version-2 body this succeeds without reading anything, where version 2 itself answers
    // false; ReadFolderGroupPath takes the start length and transform there.
    return m_nElementSet == 0 || Read3GroupPath(group, element);
}

bool CQV_MivoVeskV3::Read3GroupPath(CQV_MivoObject* group, const CQV_XmlElement& element)
{
    return CQV_MivoVeskV5::ReadGroupPath(group, element);
}

bool CQV_MivoVeskV3::ReadImage(CQV_MivoObject* image, const CQV_XmlElement& element)
{
    return m_nElementSet == 0 ? CQV_MivoVeskV2::ReadImage(image, element) : Read3Image(image, element);
}

bool CQV_MivoVeskV3::Read3Image(CQV_MivoObject* image, const CQV_XmlElement& element)
{
    return CQV_MivoVeskV5::ReadImage(image, element);
}

bool CQV_MivoVeskV3::ReadPathList(CQV_MivoObject* object, const CQV_XmlElement& element)
{
    return m_nElementSet == 0 ? ReadOutlines(object, element) : Read3PathList(object, element);
}

// The result tells whether the list had a child element of any name, not whether the version-5
// read succeeded. An empty list thus fails, while one with an unreadable entry still counts.
bool CQV_MivoVeskV3::Read3PathList(CQV_MivoObject* object, const CQV_XmlElement& element)
{
    bool any = false;
    ForEachChild(element, nullptr, [&](const CQV_XmlElement&, const CQV_String&) { any = true; });
    CQV_MivoVeskV5::ReadPathList(object, element);
    return any;
}

bool CQV_MivoVeskV3::ReadSubPath(CQV_MivoObject* object, const CQV_XmlElement& element)
{
    return m_nElementSet == 0 ? ReadOutlinePath(object, element) : Read3SubPath(object, element);
}

bool CQV_MivoVeskV3::Read3SubPath(CQV_MivoObject* object, const CQV_XmlElement& element)
{
    return CQV_MivoVeskV5::ReadSubPath(object, element);
}

// Works for both element sets. The shadow size is read again from the attribute itself, so
// whatever the inherited reader made of the unscaled number is overwritten.
bool CQV_MivoVeskV3::ReadStyleAttributes(CQV_MivoObject* object, const CQV_XmlElement& element)
{
    const double before = object->m_ShadowSize;
    const bool ok = m_nElementSet == 0 ? CQV_MivoVeskV2::ReadStyleAttributes(object, element)
                                       : CQV_MivoVeskV5::ReadStyleAttributes(object, element);
    double size = 0.0;
    // A missing, negative, infinite or NaN size leaves the object's earlier size; 0 is accepted.
    if (GetAttrReal(element, "shadow_size", size) && std::isfinite(size) && size >= 0.0)
        object->m_ShadowSize = size / kV3ShadowScale;
    else
        object->m_ShadowSize = before;
    return ok;
}

// Always returns true and does not pass on the version-5 result, so an odd font never fails its
// glyph or text. What varies is the name, which comes from the file, the font list or the
// reference as it was.
bool CQV_MivoVeskV3::ReadFont(CQV_MivoFontRef& font, const CQV_XmlElement& element)
{
    const CQV_String keep = font.m_Name;
    CQV_MivoVeskV5::ReadFont(font, element);
    CQV_String name;
    if (!GetAttrText(element, "name", name) || name.GetLength() == 0) {
        font.SetName(keep);
        return true;
    }
    // A font the list knows is that font; one it does not know leaves the reference.
    // Without a list (no fonts loaded) the name is kept as the file has it.
    if (const CQV_MivoFontList* list = Mivo_GetCurrentFontList()) {
        if (const CQV_MivoFontRef* known = list->FindByName(name, CQV_MivoFontList::kListAll)) {
            // Assign takes over the list's entry, style included, so the bold and italic just read
            // are set aside and put back.
            const bool bold = font.m_Bold, italic = font.m_Italic;
            font.Assign(*known);
            font.m_Bold = bold;
            font.m_Italic = italic;
        } else if (list->GetCount(CQV_MivoFontList::kListAll) > 0) {
            // Reached only when the list has fonts and this name is not among them; an empty list
            // leaves the file's name, as having no list does.
            font.SetName(keep);
        }
    }
    return true;
}

// ---- readers: the layer tree of a version-2 body

bool CQV_MivoVeskV3::ReadLayerFolder(CQV_MivoObject* parent, const CQV_XmlElement& element)
{
    QV_MIVO_LAYER_ATTRIBUTES attributes;
    ReadLayerAttributes(attributes, element);
    std::unique_ptr<CQV_MivoObject> object;
    bool placed = false;
    ForEachChild(element, nullptr, [&](const CQV_XmlElement& child, const CQV_String& name) {
        if (placed)
            return;
        if (NameIs(name, "objects") && !object) {
            object.reset(ReadFolderObjects(child));
        } else if (NameIs(name, "layers") && object) {
            // The folder's layers are its object's members.
            ReadNestedLayers(object.get(), child);
            // The folder's attributes are set before placing, since PlaceLayerObject may drop the
            // object and it must not be touched afterwards.
            object->SetName(attributes.name);
            object->SetLayerColor(ColorFromPacked(attributes.color));
            object->SetLocked(attributes.locked);
            object->SetVisible(attributes.visible);
            object->SetExpanded(attributes.expanded);
            placed = true;
            PlaceLayerObject(parent, object.release());
        }
    });
    // A folder never given its "layers" adds nothing.
    if (object)
        DropReadObject(object.release());
    return true;
}

// Gives the caller a new object to own: the first "group" or "group_path" decides its type, and a
// plain folder stands in when there is neither. Later groups are not built, only noted, once
// however many there are.
CQV_MivoObject* CQV_MivoVeskV3::ReadFolderObjects(const CQV_XmlElement& element)
{
    CQV_MivoObject* found = nullptr;
    bool second = false;
    ForEachChild(element, nullptr, [&](const CQV_XmlElement& child, const CQV_String& name) {
        const bool group = NameIs(name, "group");
        if (!group && !NameIs(name, "group_path"))
            return;
        if (found) {
            second = true;
            return;
        }
        found = group ? ReadFolderGroup(child) : ReadFolderGroupPath(child);
    });
    if (second)
        NoteReading("a layer folder holds a second group");
    return found ? found : new CQV_MivoObjectGroupFolder();
}

// Takes only the transform; the members arrive later, from the "layers" element that
// ReadLayerFolder reads into this object.
CQV_MivoObject* CQV_MivoVeskV3::ReadFolderGroup(const CQV_XmlElement& element)
{
    auto* group = new CQV_MivoObjectGroup();
    ForEachChild(element, "transform", [&](const CQV_XmlElement& child, const CQV_String&) {
        ReadTransform(group, child);
    });
    return group;
}

CQV_MivoObject* CQV_MivoVeskV3::ReadFolderGroupPath(const CQV_XmlElement& element)
{
    auto* group = new CQV_MivoObjectGroupPath();
    double start = 0.0;
    // A start length that is missing, negative or not finite leaves the value the new group was
    // constructed with.
    if (GetAttrReal(element, "start_length", start) && std::isfinite(start) && start >= 0.0)
        group->m_StartLength = start;
    ForEachChild(element, "transform", [&](const CQV_XmlElement& child, const CQV_String&) {
        ReadTransform(group, child);
    });
    return group;
}
