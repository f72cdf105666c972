// The undo item base, its factory, and the items of pages and of whole objects.

#include "app/document/CQV_UndoActionItem_Mivo.h"

#include "app/document/CQV_MivoAutoSave.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoXml_p.h"

// ---------------------------------------------------------------- base and factory

void CQV_UndoActionItem_Mivo::WriteItemStart(CQV_XmlWriter& writer) const
{
    // The tag is left open on purpose: each caller adds its own attributes and then closes it,
    // with " />" for an item without content or " >" when child elements follow.
    writer.WriteText("<item");
    UndoWriteLong(writer, "t", m_nType);
    UndoWriteLong(writer, "pg", m_nPage);
}

CQV_MivoPage* CQV_UndoActionItem_Mivo::FindPage(CQV_MivoData* document) const
{
    // A null document gives no page, so a caller that got a page back may use the document without
    // testing it again.
    return document ? document->FindPageById(m_nPage) : nullptr;
}

CQV_MivoObject* CQV_UndoActionItem_Mivo::FindObject(CQV_MivoData* document, int64_t id) const
{
    CQV_MivoPage* page = FindPage(document);
    // Negative ids mean "no object" and are turned away before the cast: as an unsigned value, -1
    // would become the largest possible id.
    return page && id >= 0 ? page->FindObjectById(static_cast<uint64_t>(id)) : nullptr;
}

// Makes an empty item of the given type, which the caller owns. The null arguments make the
// constructors record nothing; the item's fields are then filled by its ReadXml. A type without a
// case gives nullptr, so the caller has to test the result. The group, ungroup and layer places
// items are among those: they pass their state on through CopyAsWritten and are not built here.
CQV_UndoActionItem_Mivo* Mivo_NewUndoItem(uint32_t type)
{
    using Item = CQV_UndoActionItem_Mivo;
    switch (type) {
    case Item::kAddPage: return new CQV_UndoActionItem_Mivo_AddPage(nullptr);
    case Item::kDeletePage: return new CQV_UndoActionItem_Mivo_DeletePage(nullptr);
    case Item::kEditPage: return new CQV_UndoActionItem_Mivo_EditPage(nullptr);
    case Item::kAddLayer: return new CQV_UndoActionItem_Mivo_AddLayer(nullptr);
    case Item::kEditLayer: return new CQV_UndoActionItem_Mivo_EditLayer(nullptr);
    case Item::kDeleteLayer: return new CQV_UndoActionItem_Mivo_DeleteLayer(nullptr);
    case Item::kEditObject: return new CQV_UndoActionItem_Mivo_EditObject(nullptr);
    case Item::kEditObjectTransform: return new CQV_UndoActionItem_Mivo_EditObjectTransform(nullptr);
    case Item::kEditObjectAppearance: return new CQV_UndoActionItem_Mivo_EditObjectAppearance(nullptr, 0);
    case Item::kEditObjectAppearanceSimple: return new CQV_UndoActionItem_Mivo_EditObjectAppearanceSimple(nullptr, 0);
    case Item::kAddGlyph: return new CQV_UndoActionItem_Mivo_AddGlyph(nullptr);
    case Item::kDeleteGlyph: return new CQV_UndoActionItem_Mivo_DeleteGlyph(nullptr);
    case Item::kEditText: return new CQV_UndoActionItem_Mivo_EditText(nullptr);
    case Item::kEditObjectLayerAttributes: return new CQV_UndoActionItem_Mivo_EditObjectLayerAttributes(nullptr, 0xffff);
    case Item::kEditTextArch: return new CQV_UndoActionItem_Mivo_EditTextArchProperties(nullptr);
    case Item::kDrawBezierPath: return new CQV_UndoActionItem_Mivo_DrawBezierPath(nullptr);
    case Item::kDrawBezierPathEdit: return new CQV_UndoActionItem_Mivo_DrawBezierPathEdit(nullptr);
    default: return nullptr;
    }
}

// The page an object lies on; a glyph's is its text's.
int64_t Mivo_UndoPageIdOf(const CQV_MivoObject* object)
{
    if (!object)
        return -1;
    // For a glyph with a parent the parent's page replaces the glyph's own pointer, even when the
    // parent's is null. The result is then -1, as for an object on no page.
    const CQV_MivoPage* page = object->m_pPage;
    if (object->m_Type == kMivoTypeGlyph && object->m_pParent)
        page = object->m_pParent->m_pPage;
    return page ? page->m_PageId : -1;
}

// ---------------------------------------------------------------- pages (1, 2)

CQV_UndoActionItem_Mivo_AddPage::CQV_UndoActionItem_Mivo_AddPage(CQV_MivoPage* page, uint32_t type)
    : CQV_UndoActionItem_Mivo(type), m_pPage(page)
{
    // The item only points at an added page and does not own it. An index of -1, for a page
    // without a document, makes InsertPage leave the page at the end.
    if (page) {
        m_nPage = page->m_PageId;
        m_nIndex = page->m_pDocument ? page->m_pDocument->GetPageIndex(page) : -1;
    }
}

CQV_UndoActionItem_Mivo_DeletePage::CQV_UndoActionItem_Mivo_DeletePage(CQV_MivoPage* page)
    : CQV_UndoActionItem_Mivo_AddPage(page, kDeletePage)
{
    // A deletion owns its page from the moment it is recorded, so the page must be taken out of
    // the document without being freed there. An item made with null owns nothing.
    m_bOwnsPage = page != nullptr;
}

CQV_UndoActionItem_Mivo_AddPage::~CQV_UndoActionItem_Mivo_AddPage()
{
    // Only an owned page is freed. For a plain addition the page belongs to the document, and
    // deleting it here would leave the document with a dangling pointer.
    if (m_bOwnsPage)
        delete m_pPage;
}

void CQV_UndoActionItem_Mivo_AddPage::Undo(CQV_MivoData* document, CQV_MivoUndoFormat&) { RemovePage(document); }
void CQV_UndoActionItem_Mivo_AddPage::Redo(CQV_MivoData* document, CQV_MivoUndoFormat&) { InsertPage(document); }

// The page is destroyed by the document and not kept in the item. A later InsertPage therefore
// needs a page that ReadXml has rebuilt from the written record.
void CQV_UndoActionItem_Mivo_AddPage::RemovePage(CQV_MivoData* document)
{
    // By id: the page may no longer stand at the index it had when it was recorded.
    CQV_MivoPage* page = FindPage(document);
    if (page)
        document->DeletePageAt(document->GetPageIndex(page));
}

// Works only while the item owns a page, and hands that page to the document. A second call in a
// row does nothing, because the first one gave the page away.
void CQV_UndoActionItem_Mivo_AddPage::InsertPage(CQV_MivoData* document)
{
    if (!document || !m_pPage || !m_bOwnsPage)
        return;
    CQV_MivoPage* page = m_pPage;
    // Ownership is given up before the page is added, so that the destructor cannot free a page
    // the document now holds.
    m_pPage = nullptr;
    m_bOwnsPage = false;
    document->AddPage(page);
    // Back where it was, so that undo gives the document it had.
    const int64_t last = document->GetPageCount() - 1;
    // AddPage puts the page last, so it has to be moved only if it stood earlier. With 5 pages
    // after the addition, last is 4: a recorded index of 2 gives MovePage(4, 2), while 4 or -1
    // leaves the page where it is.
    if (m_nIndex >= 0 && m_nIndex < last)
        document->MovePage(last, m_nIndex);
    document->SetCurrentPageObject(page);
}

// Writing uses the item up: an owned page is freed and the pointer cleared, so afterwards only the
// written text holds the page. If no page is found, nothing is written and the item stays as it
// was.
void CQV_UndoActionItem_Mivo_AddPage::WriteXml(CQV_XmlWriter& writer, CQV_MivoUndoFormat& format)
{
    // A recorded addition writes the page as it is now; a deletion the page it holds.
    CQV_MivoPage* page = m_bOwnsPage ? m_pPage : FindPage(format.m_pDocument);
    if (!page)
        return;
    WriteItemStart(writer);
    UndoWriteLong(writer, "i", m_nIndex);
    writer.WriteText(" >\n");
    format.WritePage(page, writer);
    writer.WriteText("</item>\n");
    if (m_bOwnsPage)
        delete m_pPage;
    // Cleared for a borrowed page too: the live page may be deleted later, and undo finds it by id
    // and not through this pointer.
    m_pPage = nullptr;
    m_bOwnsPage = false;
}

bool CQV_UndoActionItem_Mivo_AddPage::ReadXml(const CQV_XmlElement& element, CQV_MivoUndoFormat& format)
{
    m_nPage = UndoAttrLong(element, "pg", -1);
    m_nIndex = UndoAttrLong(element, "i", -1);
    bool ok = true;
    UndoForEachChild(element, [&](const CQV_XmlElement& child) {
        if (!UndoNameIs(child, "page"))
            return true;
        // A second page element replaces the first, which has to be freed or it would leak.
        if (m_bOwnsPage)
            delete m_pPage;
        m_pPage = new CQV_MivoPage(format.m_pDocument);
        m_bOwnsPage = true;
        // A page that was only partly read is dropped, and the pointer and the flag are reset
        // together. Otherwise the destructor would free it a second time.
        if (!format.ReadPage(m_pPage, child)) {
            delete m_pPage;
            m_pPage = nullptr;
            m_bOwnsPage = false;
            ok = false;
        }
        return ok;
    });
    return ok;
}

// ---------------------------------------------------------------- page attributes (3)

CQV_UndoActionItem_Mivo_EditPage::CQV_UndoActionItem_Mivo_EditPage(CQV_MivoPage* page)
    : CQV_UndoActionItem_Mivo(kEditPage), m_pPage(page)
{
    // Only the state before the edit is taken here. The state after it is read from the live page
    // when the item is written.
    if (page) {
        m_nPage = page->m_PageId;
        m_nIndex = page->m_pDocument ? page->m_pDocument->GetPageIndex(page) : -1;
        m_NameBefore = page->m_Name;
        m_ColorBefore = page->m_Color;
    }
}

void CQV_UndoActionItem_Mivo_EditPage::Undo(CQV_MivoData* document, CQV_MivoUndoFormat&)
{
    if (CQV_MivoPage* page = FindPage(document)) {
        page->SetName(m_NameBefore);
        page->SetColor(m_ColorBefore);
    }
}

void CQV_UndoActionItem_Mivo_EditPage::Redo(CQV_MivoData* document, CQV_MivoUndoFormat&)
{
    if (CQV_MivoPage* page = FindPage(document)) {
        // The after values are filled by ReadXml from the attr1 element, so redo depends on the
        // record having been written and read back.
        page->SetName(m_NameAfter);
        page->SetColor(m_ColorAfter);
    }
}

void CQV_UndoActionItem_Mivo_EditPage::WriteXml(CQV_XmlWriter& writer, CQV_MivoUndoFormat& format)
{
    // The live page supplies the second half of the record, so this has to run after the edit is
    // done and before any later edit changes the page again.
    CQV_MivoPage* page = FindPage(format.m_pDocument);
    if (!page)
        return;
    WriteItemStart(writer);
    UndoWriteLong(writer, "i", m_nIndex);
    writer.WriteText(" >\n");
    // Side 0 is the recorded state and side 1 the page as it is now. They become attr0 and attr1,
    // which ReadXml sorts back into the before and after members.
    const CQV_String* names[] = {&m_NameBefore, &page->m_Name};
    const CQV_Color* colours[] = {&m_ColorBefore, &page->m_Color};
    for (int side = 0; side < 2; ++side) {
        writer.WriteText(side == 0 ? "<attr0 name=\"" : "<attr1 name=\"");
        writer.WriteEscapedText(*names[side]);
        writer.WriteText("\" color=\"");
        writer.WriteColor(*colours[side]);
        writer.WriteText("\" />\n");
    }
    writer.WriteText("</item>\n");
}

bool CQV_UndoActionItem_Mivo_EditPage::ReadXml(const CQV_XmlElement& element, CQV_MivoUndoFormat&)
{
    m_nPage = UndoAttrLong(element, "pg", -1);
    m_nIndex = UndoAttrLong(element, "i", -1);
    UndoForEachChild(element, [&](const CQV_XmlElement& child) {
        const bool before = UndoNameIs(child, "attr0");
        if (!before && !UndoNameIs(child, "attr1"))
            return true;
        CQV_XmlAttribute name, colour;
        // A missing attribute leaves the member as it was, and the read still succeeds.
        if (child.GetAttribute("name", name))
            name.GetValueDecoded(before ? m_NameBefore : m_NameAfter);
        if (child.GetAttribute("color", colour))
            colour.GetValueColor(before ? m_ColorBefore : m_ColorAfter);
        return true;
    });
    return true;
}

// ---------------------------------------------------------------- objects added and removed (4, 6)

CQV_UndoActionItem_Mivo_AddLayer::CQV_UndoActionItem_Mivo_AddLayer(CQV_MivoObject* object, uint32_t type)
    : CQV_UndoActionItem_Mivo(type), m_pObject(object)
{
    if (!object)
        return;
    // The id is kept beside the pointer because a named record finds its object by id alone, after
    // WriteXml has cleared the pointer.
    m_nObjectId = static_cast<int64_t>(object->m_UniqueId);
    m_nPage = Mivo_UndoPageIdOf(object);
    // The text insert point is recorded with the object, since both RemoveObject and InsertObject
    // set it again when they finish.
    if (object->m_pPage && object->m_pPage->m_pDocument)
        object->m_pPage->m_pDocument->GetTextInsertPoint(&m_fTextX, &m_fTextY);
    if (object->m_pParent) {
        m_nParent = static_cast<int64_t>(object->m_pParent->m_UniqueId);
        // The index is the place among the parent's children at this moment, so a deletion has to
        // be recorded before the object is detached.
        m_nIndex = object->m_pParent->IndexOf(object);
    }
}

CQV_UndoActionItem_Mivo_DeleteLayer::CQV_UndoActionItem_Mivo_DeleteLayer(CQV_MivoObject* object)
    : CQV_UndoActionItem_Mivo_AddLayer(object, kDeleteLayer)
{
    // Ownership is claimed while the object may still hang in its tree. DeleteObject allows for
    // that by looking at the parent before it frees anything.
    m_bOwnsObject = object != nullptr;
}

CQV_UndoActionItem_Mivo_AddLayer::~CQV_UndoActionItem_Mivo_AddLayer() { DeleteObject(); }

void CQV_UndoActionItem_Mivo_AddLayer::DeleteObject()
{
    // A removed object may still hang in its tree when the item is dropped before the
    // deletion detached it.
    if (m_bOwnsObject && m_pObject && !m_pObject->m_pParent)
        delete m_pObject;
    // The pointer is dropped in every case. An object that still has a parent belongs to its tree
    // and is freed with it, not by the item.
    m_pObject = nullptr;
    m_bOwnsObject = false;
}

void CQV_UndoActionItem_Mivo_AddLayer::Undo(CQV_MivoData* document, CQV_MivoUndoFormat&) { RemoveObject(document); }
void CQV_UndoActionItem_Mivo_AddLayer::Redo(CQV_MivoData* document, CQV_MivoUndoFormat&) { InsertObject(document); }

// Takes the object out of the page. A named record keeps the detached object for redo; otherwise
// the object is destroyed, and redo needs one rebuilt by ReadXml.
void CQV_UndoActionItem_Mivo_AddLayer::RemoveObject(CQV_MivoData* document)
{
    CQV_MivoPage* page = FindPage(document);
    // A named record needs a valid id, the other kind a pointer. A named copy whose id is -1 stops
    // here and leaves the document alone.
    if (!page || (m_bNamed ? m_nObjectId < 0 : !m_pObject))
        return;
    // The id is read before DeleteObject below clears the pointer.
    const uint64_t id = m_bNamed ? static_cast<uint64_t>(m_nObjectId) : m_pObject->m_UniqueId;
    CQV_MivoObject* live = page->FindObjectById(id);
    if (live) {
        // The drawing tool may still point at this object. Its pointer is cleared and the removal
        // flagged, so that the tool does not go on with an object that has left the page.
        if (document->m_ToolData.m_pDrawObject == live) {
            document->m_ToolData.m_pDrawObject = nullptr;
            document->m_ToolData.m_bDrawObjectRemoved = true;
        }
        // The selection forgets the object and its descendants while they are still attached,
        // before they are detached and perhaps deleted.
        page->m_Selection.ForgetSubtree(live);
        live->RemoveFromParent();
    }
    // Whatever the item held before is let go first, so that taking over the live object below
    // cannot leak an earlier one.
    DeleteObject();
    if (live && m_bNamed) {
        // Held for redo as the record would have given it back: unselected.
        live->SetSelected(false, true);
        m_pObject = live;
        m_bOwnsObject = true;
    } else {
        // The object may not have been found, in which case live is null and the delete does
        // nothing.
        delete live;
    }
    document->SetTextInsertPoint(m_fTextX, m_fTextY);
}

// Puts the held object back under its recorded parent. Ownership passes to the tree only if
// InsertChild accepts the object; if the parent is gone or refuses it, the item keeps it and a
// later call can try again.
void CQV_UndoActionItem_Mivo_AddLayer::InsertObject(CQV_MivoData* document)
{
    CQV_MivoPage* page = FindPage(document);
    if (!page || !m_pObject || !m_bOwnsObject)
        return;
    // The whole subtree gets its page before it is inserted, so that the objects already know
    // their page when they join the tree.
    m_pObject->SetPageRecursive(page);
    CQV_MivoObject* parent = nullptr;
    // The page's root is compared directly and any other parent is looked up by id. A negative
    // parent id leaves parent null, and nothing is inserted.
    if (m_nParent >= 0)
        parent = m_nParent == static_cast<int64_t>(page->m_pRoot->m_UniqueId)
                     ? page->m_pRoot
                     : page->FindObjectById(static_cast<uint64_t>(m_nParent));
    const int64_t count = parent ? static_cast<int64_t>(parent->m_Children.size()) : 0;
    // A parent that cannot hold the object leaves it with the item, which frees it.
    if (parent && parent->InsertChild(m_pObject, m_nIndex >= 0 && m_nIndex <= count ? m_nIndex : count)) {
        m_pObject = nullptr;
        m_bOwnsObject = false;
    }
    document->SetTextInsertPoint(m_fTextX, m_fTextY);
}

// Tells whether the item can refer to its object by id instead of writing it out in full. The type
// has to be tested because deletions derive from this class and share its fields.
bool CQV_UndoActionItem_Mivo_AddLayer::CanKeepAsNamed() const
{
    // A deletion's record holds the object it removed; an addition's names the live one.
    return m_nType == kAddLayer && m_pObject && !m_bOwnsObject && m_nObjectId >= 0;
}

// Gives a second item with the same place and id, or nullptr if the record is not a named one and
// has to go through the written text. The copy holds no object until its first undo takes the live
// one out of the page.
CQV_UndoActionItem_Mivo* CQV_UndoActionItem_Mivo_AddLayer::CopyAsWritten(CQV_MivoUndoFormat& format)
{
    if (!m_bNamed)
        return nullptr;
    auto* copy = new CQV_UndoActionItem_Mivo_AddLayer(nullptr);
    copy->m_bNamed = true;
    copy->m_nPage = m_nPage;
    copy->m_nParent = m_nParent;
    copy->m_nIndex = m_nIndex;
    copy->m_fTextX = m_fTextX;
    copy->m_fTextY = m_fTextY;
    // An object gone by the end of the step left no record: the copy changes nothing.
    copy->m_nObjectId = FindObject(format.m_pDocument, m_nObjectId) ? m_nObjectId : -1;
    return copy;
}

// Writes the start of the item and leaves the tag open. The text point is read again into the
// members, so a copy taken after this call carries the same values as the text.
void CQV_UndoActionItem_Mivo_AddLayer::WritePlace(CQV_XmlWriter& writer, CQV_MivoUndoFormat& format)
{
    if (format.m_pDocument)
        format.m_pDocument->GetTextStartPoint(&m_fTextX, &m_fTextY);
    WriteItemStart(writer);
    UndoWriteLong(writer, "p", m_nParent);
    UndoWriteDouble(writer, "cx", m_fTextX);
    UndoWriteDouble(writer, "cy", m_fTextY);
    UndoWriteLong(writer, "i", m_nIndex);
}

void CQV_UndoActionItem_Mivo_AddLayer::WriteXml(CQV_XmlWriter& writer, CQV_MivoUndoFormat& format)
{
    if (m_bNamed) {
        // The object stays in the page; the action keeps the record and reads no file.
        if (!FindObject(format.m_pDocument, m_nObjectId))
            return;
        WritePlace(writer, format);
        UndoWriteLong(writer, "o", m_nObjectId);
        writer.WriteText(" />\n");
        // The borrowed pointer is dropped because the object can be replaced or freed later. From
        // here on the id alone stands for it.
        m_pObject = nullptr;
        return;
    }
    if (!m_pObject)
        return;
    // An added object is written as it is now, found by id: the same action may have
    // replaced or removed it since.
    CQV_MivoObject* object = m_bOwnsObject ? m_pObject : FindObject(format.m_pDocument, m_pObject->m_UniqueId);
    if (object) {
        WritePlace(writer, format);
        writer.WriteText(" >\n");
        format.WriteObject(object, writer);
        writer.WriteText("</item>\n");
    }
    // An owned object now lives on in the text only, and the item is empty until ReadXml fills it
    // again.
    if (m_bOwnsObject)
        DeleteObject();
    m_pObject = nullptr;
}

// Rebuilds the item from its element. The first child gives the object and the walk ends there;
// the result is true only if that object was made and read completely.
bool CQV_UndoActionItem_Mivo_AddLayer::ReadXml(const CQV_XmlElement& element, CQV_MivoUndoFormat& format)
{
    m_nPage = UndoAttrLong(element, "pg", -1);
    m_nParent = UndoAttrLong(element, "p", -1);
    m_nIndex = UndoAttrLong(element, "i", -1);
    UndoAttrDouble(element, "cx", m_fTextX);
    UndoAttrDouble(element, "cy", m_fTextY);
    format.SetKeepEmptyTexts(true);
    bool made = false;
    UndoForEachChild(element, [&](const CQV_XmlElement& child) {
        CQV_String name;
        child.GetName(name);
        CQV_MivoObject* object = format.CreateObjectForElement(name.GetString(), child);
        if (!object)
            return false;
        if (!format.ReadObject(object, child)) {
            // The item does not hold the new object yet, so a failed read has to free it here.
            delete object;
            return false;
        }
        // Frees an object left from an earlier read before the new one takes its place.
        DeleteObject();
        m_pObject = object;
        m_bOwnsObject = true;
        object->RefreshTransform(0);
        made = true;
        return false;
    });
    return made;
}

// ---------------------------------------------------------------- layer attributes (5)

CQV_UndoActionItem_Mivo_EditLayer::CQV_UndoActionItem_Mivo_EditLayer(CQV_MivoObject* object)
    : CQV_UndoActionItem_Mivo(kEditLayer), m_pObject(object)
{
    // For a null object both attribute holders stay empty, which is what the factory needs:
    // ReadXml makes them as it meets attr0 and attr1.
    if (!object)
        return;
    m_nObjectId = static_cast<int64_t>(object->m_UniqueId);
    m_nPage = Mivo_UndoPageIdOf(object);
    // This id is only written to the record; undo and redo of this item find the object by its own
    // id and never look up the parent.
    m_nParent = object->m_pParent ? static_cast<int64_t>(object->m_pParent->m_UniqueId) : 0;
    // The state before the edit is held in a detached object that belongs to the item. The same
    // mask is used here and in Undo and Redo, so what is put back matches what was taken.
    m_pBefore = object->NewInstance();
    object->CopyAttributesTo(m_pBefore, 0x110);
    // The attribute copy takes the expanded flag only from a group with children, and the
    // empty copy has none: the flag is kept and restored here, whatever the object holds.
    m_pBefore->m_Expanded = object->m_Expanded;
}

CQV_UndoActionItem_Mivo_EditLayer::~CQV_UndoActionItem_Mivo_EditLayer()
{
    // Both holders belong to the item and never join a tree, so they are freed without looking for
    // a parent. Either may be null.
    delete m_pBefore;
    delete m_pAfter;
}

void CQV_UndoActionItem_Mivo_EditLayer::Undo(CQV_MivoData* document, CQV_MivoUndoFormat&)
{
    CQV_MivoObject* object = FindObject(document, m_nObjectId);
    // Does nothing if the object is gone or no earlier state was recorded.
    if (object && m_pBefore) {
        m_pBefore->CopyAttributesTo(object, 0x110);
        object->SetExpanded(m_pBefore->m_Expanded);
    }
}

void CQV_UndoActionItem_Mivo_EditLayer::Redo(CQV_MivoData* document, CQV_MivoUndoFormat&)
{
    CQV_MivoObject* object = FindObject(document, m_nObjectId);
    // The later state exists only once ReadXml has met an attr1 element. Without it redo changes
    // nothing.
    if (object && m_pAfter) {
        m_pAfter->CopyAttributesTo(object, 0x110);
        object->SetExpanded(m_pAfter->m_Expanded);
    }
}

void CQV_UndoActionItem_Mivo_EditLayer::WriteXml(CQV_XmlWriter& writer, CQV_MivoUndoFormat& format)
{
    CQV_MivoObject* object = FindObject(format.m_pDocument, m_nObjectId);
    if (!object || !m_pBefore)
        return;
    WriteItemStart(writer);
    UndoWriteLong(writer, "p", m_nParent);
    // In this item "i" carries the object's id, unlike the page and add or delete items, where the
    // same attribute is an index.
    UndoWriteLong(writer, "i", m_nObjectId);
    writer.WriteText(" >\n<attr0");
    format.WriteNameAttributes(m_pBefore, writer);
    writer.WriteText(" />\n<attr1");
    // The live object gives the second half, so the item must be written once the edit is done.
    format.WriteNameAttributes(object, writer);
    writer.WriteText(" />\n</item>\n");
}

bool CQV_UndoActionItem_Mivo_EditLayer::ReadXml(const CQV_XmlElement& element, CQV_MivoUndoFormat& format)
{
    m_nPage = UndoAttrLong(element, "pg", -1);
    m_nParent = UndoAttrLong(element, "p", -1);
    m_nObjectId = UndoAttrLong(element, "i", -1);
    UndoForEachChild(element, [&](const CQV_XmlElement& child) {
        const bool before = UndoNameIs(child, "attr0");
        if (!before && !UndoNameIs(child, "attr1"))
            return true;
        // A reference to the pointer itself, so that the holder made below is stored in the right
        // member. A repeated element is read into the same holder instead of leaking it.
        CQV_MivoObject*& holder = before ? m_pBefore : m_pAfter;
        if (!holder)
            holder = new CQV_MivoObject();
        format.ReadNameAttributes(holder, child);
        return true;
    });
    return true;
}

// ---------------------------------------------------------------- the objects a record changes

bool CQV_UndoActionItem_Mivo_AddLayer::ChangedObjectIds(std::vector<uint64_t>& ids) const
{
    // The object and the parent it goes into or leaves.
    if (m_bNamed && m_nObjectId < 0)
        return true;
    // False means that the item cannot name what it changes. An item that is not named gets here
    // once WriteXml has cleared its pointer, so the ids have to be asked for before it is written.
    if (!m_pObject && !m_bNamed)
        return false;
    ids.push_back(m_bNamed ? static_cast<uint64_t>(m_nObjectId) : m_pObject->m_UniqueId);
    // The flag marks an entry of which only the list of children changed. For object 42 under
    // parent 7 the entries are 42 and 7 with the flag set, so the parent's own attributes are not
    // counted as changed.
    if (m_nParent >= 0)
        ids.push_back(static_cast<uint64_t>(m_nParent) | CQV_MivoAutoSave::kChildrenOnly);
    return true;
}

bool CQV_UndoActionItem_Mivo_EditLayer::ChangedObjectIds(std::vector<uint64_t>& ids) const
{
    return NoteId(ids, m_nObjectId);
}

bool CQV_UndoActionItem_Mivo_EditObjectTransform::ChangedObjectIds(std::vector<uint64_t>& ids) const
{
    return NoteId(ids, m_nObjectId);
}

bool CQV_UndoActionItem_Mivo_EditObject::ChangedObjectIds(std::vector<uint64_t>& ids) const
{
    // The recorded id comes first, then the id of the object still pointed at; -1 is passed on
    // when there is neither.
    return NoteId(ids, m_nObjectId >= 0 ? m_nObjectId : m_pObject ? static_cast<int64_t>(m_pObject->m_UniqueId) : -1);
}

bool CQV_UndoActionItem_Mivo_EditObjectAppearanceSimple::ChangedObjectIds(std::vector<uint64_t>& ids) const
{
    return NoteId(ids, m_nObjectId);
}

bool CQV_UndoActionItem_Mivo_DrawBezierPath::ChangedObjectIds(std::vector<uint64_t>& ids) const
{
    return NoteId(ids, m_nObjectId);
}

bool CQV_UndoActionItem_Mivo_AddGlyph::ChangedObjectIds(std::vector<uint64_t>& ids) const
{
    // A glyph is reported through the text that holds it, so the whole text counts as changed and
    // not the single glyph.
    return NoteId(ids, m_nTextId);
}

bool CQV_UndoActionItem_Mivo_EditText::ChangedObjectIds(std::vector<uint64_t>& ids) const
{
    return NoteId(ids, m_nTextId);
}

bool CQV_UndoActionItem_Mivo_EditTextArchProperties::ChangedObjectIds(std::vector<uint64_t>& ids) const
{
    return NoteId(ids, m_nTextId);
}
