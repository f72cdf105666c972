// Undo items of text edits: glyphs typed and deleted, text properties, arch settings.

#include <memory>

#include "app/document/CQV_MivoData.h"
#include "app/records/Mivo_HookLog.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoObjectPath.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoObjectTextArch.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoActionItem_Mivo.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/document/CQV_UndoXml_p.h"

// Each edit is kept as an item that names its text by page id and object id and looks it up again
// through FindText whenever it is undone, redone or written. Glyph items hold a glyph plus its
// index, and ownership of that glyph moves between the item and the text. Property and arch items
// take the old state in their constructor, so they must be created before the edit. They pick up
// the new state from the live text in WriteXml, which therefore has to run after it. ReadXml
// refills an item from its record so that the change can be applied to the document again.
int64_t Mivo_UndoPageIdOf(const CQV_MivoObject* object);

namespace {

// Returns null for a missing document, page or object, and for an object that is not a text, so
// callers need only one check before using the result.
CQV_MivoObjectGroupText* FindText(CQV_MivoData* document, int64_t pageId, int64_t textId)
{
    CQV_MivoPage* page = document ? document->FindPageById(pageId) : nullptr;
    // The sign test must come before the cast: an unset id of -1 would turn into
    // 18446744073709551615 and be searched for as if it were real.
    CQV_MivoObject* object = page && textId >= 0 ? page->FindObjectById(static_cast<uint64_t>(textId)) : nullptr;
    return object && object->IsText() ? static_cast<CQV_MivoObjectGroupText*>(object) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- glyphs (11, 12)

CQV_UndoActionItem_Mivo_AddGlyph::CQV_UndoActionItem_Mivo_AddGlyph(CQV_MivoObjectGlyph* glyph, uint32_t type)
    : CQV_UndoActionItem_Mivo(type), m_pGlyph(glyph)
{
    // Without a parent there is no text to take ids or an index from, so the fields keep their
    // initial values. The delete constructor below relies on this for a glyph that is already
    // detached.
    if (!glyph || !glyph->m_pParent)
        return;
    CQV_MivoObject* text = glyph->m_pParent;
    m_nPageId = text->m_pPage ? text->m_pPage->m_PageId : -1;
    m_nTextId = static_cast<int64_t>(text->m_UniqueId);
    m_nIndex = text->IndexOf(glyph);
}

CQV_UndoActionItem_Mivo_DeleteGlyph::CQV_UndoActionItem_Mivo_DeleteGlyph(CQV_MivoObjectGlyph* glyph,
                                                                         CQV_MivoObject* text, int64_t index)
    : CQV_UndoActionItem_Mivo_AddGlyph(glyph, kDeleteGlyph)
{
    // A glyph the text already took out names its text and place here.
    if (text) {
        m_nPageId = text->m_pPage ? text->m_pPage->m_PageId : -1;
        m_nTextId = static_cast<int64_t>(text->m_UniqueId);
        m_nIndex = index;
    }
    m_nPage = m_nPageId;
    // From here the item is responsible for freeing the glyph, until InsertGlyph gives it to a
    // text or ReleaseGlyph drops it.
    m_bOwnsGlyph = glyph != nullptr;
}

CQV_UndoActionItem_Mivo_AddGlyph::~CQV_UndoActionItem_Mivo_AddGlyph()
{
    // A glyph that has a parent belongs to that text, so only an owned and detached one is freed
    // here.
    if (m_bOwnsGlyph && m_pGlyph && !m_pGlyph->m_pParent)
        delete m_pGlyph;
}

// Called at the end of WriteXml, once the glyph is in the record. Afterwards InsertGlyph does
// nothing until ReadXml has built a new glyph. Clearing both fields also keeps the destructor from
// freeing it twice.
void CQV_UndoActionItem_Mivo_DeleteGlyph::ReleaseGlyph()
{
    if (m_bOwnsGlyph)
        delete m_pGlyph;
    m_pGlyph = nullptr;
    m_bOwnsGlyph = false;
}

void CQV_UndoActionItem_Mivo_AddGlyph::Undo(CQV_MivoData* document, CQV_MivoUndoFormat&)
{
    // RemoveGlyph ends with UpdateName, so the recorded name is put back after it and has the last
    // word. Redo keeps the same order.
    RemoveGlyph(document);
    if (CQV_MivoObjectGroupText* text = m_bNames ? FindText(document, m_nPageId, m_nTextId) : nullptr)
        text->m_Name = m_NameBefore;
}

void CQV_UndoActionItem_Mivo_AddGlyph::Redo(CQV_MivoData* document, CQV_MivoUndoFormat&)
{
    InsertGlyph(document);
    if (CQV_MivoObjectGroupText* text = m_bNames ? FindText(document, m_nPageId, m_nTextId) : nullptr)
        text->m_Name = m_NameAfter;
}

void CQV_UndoActionItem_Mivo_AddGlyph::RemoveGlyph(CQV_MivoData* document)
{
    CQV_MivoObjectGroupText* text = FindText(document, m_nPageId, m_nTextId);
    // Unlike insertion, removal does not clamp: with 5 glyphs only indexes 0 to 4 are accepted,
    // since a clamped index would delete a neighbouring glyph.
    if (!text || m_nIndex < 0 || m_nIndex >= text->GetGlyphCount())
        return;
    text->SetCursor(m_nIndex);
    text->DeleteAtCursor(2, nullptr);
    text->UpdateName();
}

void CQV_UndoActionItem_Mivo_AddGlyph::InsertGlyph(CQV_MivoData* document)
{
    CQV_MivoObjectGroupText* text = FindText(document, m_nPageId, m_nTextId);
    // Only an owned glyph can be inserted. A second call without a fresh ReadXml stops here,
    // because the first one gave the glyph away.
    if (!text || !m_pGlyph || !m_bOwnsGlyph)
        return;
    // The index is clamped to the valid cursor range. In a text of 5 glyphs, 7 becomes 5 and
    // appends, while -1 becomes 0 and inserts at the front.
    text->SetCursor(std::min<int64_t>(std::max<int64_t>(m_nIndex, 0), text->GetGlyphCount()));
    CQV_MivoObjectGlyph* glyph = m_pGlyph;
    text->InsertGlyph(glyph);
    // The text holds the glyph now. Both fields are cleared so the item cannot free or insert it
    // again, and the local pointer serves for the remaining steps.
    m_pGlyph = nullptr;
    m_bOwnsGlyph = false;
    // A glyph inside a selected text is flagged as selected like the rest of it.
    glyph->SetSelected(text->m_Selected, true);
    // Kind 2 is text on a path, the same kind that Restore casts to CQV_MivoObjectGroupTextPath.
    if (text->m_TextKind == 2)
        text->Relayout();
    text->UpdateName();
}

void CQV_UndoActionItem_Mivo_AddGlyph::WriteXml(CQV_XmlWriter& writer, CQV_MivoUndoFormat& format)
{
    CQV_MivoObject* glyph = m_pGlyph;
    // An owned glyph is written directly. Otherwise the pointer is used only while the text still
    // lists it. If it does not, the glyph now standing at m_nIndex is written instead, and if the
    // text is gone or the index is out of range the item gets no glyph element.
    if (!m_bOwnsGlyph) {
        // A typed glyph lives in its text: found there again, it may have moved since.
        CQV_MivoObjectGroupText* text = FindText(format.m_pDocument, m_nPageId, m_nTextId);
        if (!text || !m_pGlyph || text->IndexOf(m_pGlyph) < 0)
            glyph = text && m_nIndex >= 0 && m_nIndex < text->GetGlyphCount() ? text->GetGlyph(m_nIndex) : nullptr;
    }
    writer.WriteText("<item");
    UndoWriteLong(writer, "t", m_nType);
    UndoWriteLong(writer, "pg", m_nPageId);
    UndoWriteLong(writer, "p", m_nTextId);
    UndoWriteLong(writer, "i", m_nIndex);
    if (m_bNames) {
        writer.WriteText(" n0=\"");
        writer.WriteEscapedText(m_NameBefore);
        writer.WriteText("\" n1=\"");
        writer.WriteEscapedText(m_NameAfter);
        writer.WriteText("\"");
    }
    writer.WriteText(" >\n");
    if (glyph)
        format.WriteGlyph(glyph, writer);
    writer.WriteText("</item>\n");
    ReleaseGlyph();
}

bool CQV_UndoActionItem_Mivo_AddGlyph::ReadXml(const CQV_XmlElement& element, CQV_MivoUndoFormat& format)
{
    // Missing attributes become -1, which FindText and RemoveGlyph reject, so an incomplete record
    // changes nothing in the document.
    m_nPageId = UndoAttrLong(element, "pg", -1);
    m_nTextId = UndoAttrLong(element, "p", -1);
    m_nIndex = UndoAttrLong(element, "i", -1);
    if (m_nType == kDeleteGlyph)
        m_nPage = m_nPageId;
    CQV_XmlAttribute before, after;
    // The names count only as a pair. With just one of them present, m_bNames stays false and Undo
    // and Redo leave the name that UpdateName produced.
    m_bNames = element.GetAttribute("n0", before) && element.GetAttribute("n1", after);
    if (m_bNames) {
        before.GetValue(m_NameBefore);
        after.GetValue(m_NameAfter);
    }
    bool ok = true;
    const bool listed = UndoForEachChild(element, [&](const CQV_XmlElement& child) {
        if (!UndoNameIs(child, "glyph"))
            return true;
        auto* glyph = new CQV_MivoObjectGlyph();
        // A glyph that fails to read is freed at once and never reaches m_pGlyph. The ok flag then
        // makes the whole ReadXml report failure.
        if (!format.ReadGlyph(glyph, child)) {
            delete glyph;
            ok = false;
            return false;
        }
        // If a record holds several glyph elements the last one wins, and the earlier ones are
        // freed here. A glyph the item does not own is left alone and only the pointer is
        // replaced.
        if (m_bOwnsGlyph)
            delete m_pGlyph;
        m_pGlyph = glyph;
        m_bOwnsGlyph = true;
        return true;
    });
    return listed && ok;
}

// Takes over the glyph in either case: without an action it is freed at once, otherwise the new
// item owns it. The text must have let go of it already, and because it is detached by then, the
// text and index have to be passed in.
void Mivo_RecordDeletedGlyphInAction(CQV_UndoAction_Mivo* undo, CQV_MivoObject* text, CQV_MivoObjectGlyph* glyph,
                                     int64_t index)
{
    if (!undo) {
        delete glyph;
        return;
    }
    undo->AddItem(new CQV_UndoActionItem_Mivo_DeleteGlyph(glyph, text, index));
}

// ---------------------------------------------------------------- text properties (13)

CQV_UndoActionItem_Mivo_EditText::CQV_UndoActionItem_Mivo_EditText(CQV_MivoObject* text)
    : CQV_UndoActionItem_Mivo(kEditText), m_pText(text)
{
    if (!text)
        return;
    m_nPage = Mivo_UndoPageIdOf(text);
    m_nTextId = static_cast<int64_t>(text->m_UniqueId);
    // The old state is kept in two forms: this clone and the XML made below. WriteXml prefers the
    // XML and falls back to the clone when no format could be created here.
    m_pBefore = text->Clone(3, 0xffff);
    if (!g_MivoNewUndoFormat) {
        Mivo_HookEmpty("undo format");
        return;
    }
    std::unique_ptr<CQV_MivoUndoFormat> format(g_MivoNewUndoFormat(text->m_pPage ? text->m_pPage->m_pDocument : nullptr));
    if (!format)
        return;
    CQV_FileWriterSettings settings;
    // The fragment is later placed inside an attr0 element, where an XML declaration would not be
    // allowed.
    settings.bWriteDeclaration = false;
    CQV_XmlWriterMemory writer;
    writer.Open(settings);
    format->WriteObject(text, writer);
    writer.Close();
    m_BeforeElement.assign(reinterpret_cast<const char*>(writer.m_pBuffer), static_cast<size_t>(writer.GetLength()));
}

CQV_UndoActionItem_Mivo_EditText::~CQV_UndoActionItem_Mivo_EditText() { delete m_pBefore; }

void CQV_UndoActionItem_Mivo_EditText::WriteXml(CQV_XmlWriter& writer, CQV_MivoUndoFormat& format)
{
    CQV_MivoObjectGroupText* text = FindText(format.m_pDocument, m_nPage, m_nTextId);
    WriteItemStart(writer);
    UndoWriteLong(writer, "i", m_nTextId);
    writer.WriteText(" >\n<attr0>\n");
    // The stored string is already markup, so it goes out unescaped.
    if (!m_BeforeElement.empty())
        writer.WriteText(m_BeforeElement.c_str());
    else if (m_pBefore)
        format.WriteObject(m_pBefore, writer);
    writer.WriteText("</attr0>\n<attr1>\n");
    // The new state is whatever the text holds at this moment. If the text is no longer found,
    // attr1 stays empty.
    if (text)
        format.WriteObject(text, writer);
    writer.WriteText("</attr1>\n</item>\n");
}

bool CQV_UndoActionItem_Mivo_EditText::ReadXml(const CQV_XmlElement& element, CQV_MivoUndoFormat&)
{
    m_nPage = UndoAttrLong(element, "pg", -1);
    m_nTextId = UndoAttrLong(element, "i", -1);
    // The records are applied by Undo and Redo, once every record of the action read.
    return UndoForEachChild(element, [&](const CQV_XmlElement& child) {
        if (UndoNameIs(child, "attr0"))
            m_bHasBefore = child.CopyTo(m_Before);
        else if (UndoNameIs(child, "attr1"))
            m_bHasAfter = child.CopyTo(m_After);
        return true;
    });
}

void CQV_UndoActionItem_Mivo_EditText::Restore(CQV_MivoData* document, CQV_MivoUndoFormat& format,
                                               const CQV_XmlElement& record)
{
    // This has to be tested before the glyphs are deleted, otherwise an absent record would empty
    // the text.
    if (!record.m_pNode)
        return;
    CQV_MivoObjectGroupText* text = FindText(document, m_nPage, m_nTextId);
    if (!text)
        return;
    // The current glyphs are cleared first so that those read from the record replace them instead
    // of being added to them.
    text->SelectAllGlyphs();
    text->DeleteAtCursor(1, nullptr);
    UndoForEachChild(record, [&](const CQV_XmlElement& child) {
        format.ReadObject(text, child);
        return true;
    });
    // For path text the glyphs are attached only after the entire record has been read.
    if (text->m_TextKind == 2)
        static_cast<CQV_MivoObjectGroupTextPath*>(text)->AttachPendingGlyphs();
}

// ---------------------------------------------------------------- arch settings (15)

CQV_UndoActionItem_Mivo_EditTextArchProperties::CQV_UndoActionItem_Mivo_EditTextArchProperties(CQV_MivoObject* text)
    : CQV_UndoActionItem_Mivo(kEditTextArch), m_pText(text)
{
    if (!text)
        return;
    m_nPage = Mivo_UndoPageIdOf(text);
    m_nTextId = static_cast<int64_t>(text->m_UniqueId);
    // For a text that is not an arch the three values keep their initial state, and Apply later
    // ignores such a text.
    if (const auto* arch = dynamic_cast<const CQV_MivoObjectGroupTextArch*>(text)) {
        m_fRadiusBefore = arch->GetRadius();
        m_nAngleBefore = arch->GetAngle();
        m_nTypeBefore = arch->GetArchType();
    }
}

void CQV_UndoActionItem_Mivo_EditTextArchProperties::Apply(CQV_MivoData* document, double radius, int64_t angle,
                                                           int64_t type)
{
    CQV_MivoObjectGroupText* text = FindText(document, m_nPage, m_nTextId);
    auto* arch = dynamic_cast<CQV_MivoObjectGroupTextArch*>(text);
    if (!arch || arch->m_TextKind != 3)
        return;
    // The first two setters get false and only the last gets true, so radius and angle are already
    // in place when that final call runs. Keep the call with true last.
    arch->SetRadius(radius, false);
    arch->SetAngle(angle, false);
    arch->SetArchType(static_cast<int32_t>(type), true);
}

void CQV_UndoActionItem_Mivo_EditTextArchProperties::Undo(CQV_MivoData* document, CQV_MivoUndoFormat&)
{
    Apply(document, m_fRadiusBefore, m_nAngleBefore, m_nTypeBefore);
}

void CQV_UndoActionItem_Mivo_EditTextArchProperties::Redo(CQV_MivoData* document, CQV_MivoUndoFormat&)
{
    // The after values are not known at construction. They come from WriteXml or ReadXml, so one
    // of these must have run before a redo.
    Apply(document, m_fRadiusAfter, m_nAngleAfter, m_nTypeAfter);
}

void CQV_UndoActionItem_Mivo_EditTextArchProperties::WriteXml(CQV_XmlWriter& writer, CQV_MivoUndoFormat& format)
{
    // If the arch cannot be found, the after values already held are written unchanged.
    if (auto* arch = dynamic_cast<CQV_MivoObjectGroupTextArch*>(FindText(format.m_pDocument, m_nPage, m_nTextId))) {
        m_fRadiusAfter = arch->GetRadius();
        m_nAngleAfter = arch->GetAngle();
        m_nTypeAfter = arch->GetArchType();
    }
    WriteItemStart(writer);
    UndoWriteLong(writer, "i", m_nTextId);
    writer.WriteText(" >\n");
    for (int side = 0; side < 2; ++side) {
        writer.WriteText(side == 0 ? "<attr0" : "<attr1");
        UndoWriteDouble(writer, "r", side == 0 ? m_fRadiusBefore : m_fRadiusAfter);
        UndoWriteLong(writer, "a", side == 0 ? m_nAngleBefore : m_nAngleAfter);
        UndoWriteLong(writer, "p", side == 0 ? m_nTypeBefore : m_nTypeAfter);
        writer.WriteText(" />\n");
    }
    writer.WriteText("</item>\n");
}

bool CQV_UndoActionItem_Mivo_EditTextArchProperties::ReadXml(const CQV_XmlElement& element, CQV_MivoUndoFormat&)
{
    m_nPage = UndoAttrLong(element, "pg", -1);
    m_nTextId = UndoAttrLong(element, "i", -1);
    return UndoForEachChild(element, [&](const CQV_XmlElement& child) {
        const bool before = UndoNameIs(child, "attr0");
        if (!before && !UndoNameIs(child, "attr1"))
            return true;
        // The current value serves as the default, so a missing attribute leaves its field alone.
        // For example, attr1 with a="30" and no p sets m_nAngleAfter to 30 and keeps m_nTypeAfter.
        UndoAttrDouble(child, "r", before ? m_fRadiusBefore : m_fRadiusAfter);
        int64_t& angle = before ? m_nAngleBefore : m_nAngleAfter;
        int64_t& type = before ? m_nTypeBefore : m_nTypeAfter;
        angle = UndoAttrLong(child, "a", angle);
        type = UndoAttrLong(child, "p", type);
        return true;
    });
}
