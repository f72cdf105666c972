#pragma once
// Undo items: one recorded change of an item-mode action. An item captures the before
// state when it is made and writes it, with the after state taken from the live
// document, when its action is committed; undo and redo read the record back into a
// fresh item. Items find pages and objects by id, never by pointer.

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/core/CQV_Color.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/CQV_XmlReader.h"

class CQV_MivoData;
class CQV_MivoObject;
class CQV_MivoObjectGlyph;
class CQV_MivoPage;
class CQV_MivoSubPath;
class CQV_UndoAction_Mivo;
class CQV_XmlWriter;

// The project-file elements the undo files are made of. The document model sits below
// the project-file code, which installs the factory at start-up (and tests do).
class CQV_MivoUndoFormat {
public:
    virtual ~CQV_MivoUndoFormat() = default;
    virtual void WritePage(CQV_MivoPage* page, CQV_XmlWriter& writer) = 0;
    virtual bool ReadPage(CQV_MivoPage* page, const CQV_XmlElement& element) = 0;
    virtual void WriteObject(CQV_MivoObject* object, CQV_XmlWriter& writer) = 0;
    virtual CQV_MivoObject* CreateObjectForElement(const char* pName, const CQV_XmlElement& element) = 0;
    virtual bool ReadObject(CQV_MivoObject* object, const CQV_XmlElement& element) = 0;
    // Appearance attributes (from "id" on) and the pattern, gradient and preset elements.
    virtual void WriteStyleAttributes(CQV_MivoObject* object, CQV_XmlWriter& writer) = 0;
    virtual bool ReadStyleAttributes(CQV_MivoObject* object, const CQV_XmlElement& element) = 0;
    virtual void WriteAppearanceElements(CQV_MivoObject* object, CQV_XmlWriter& writer) = 0;
    virtual bool ReadAppearanceElement(CQV_MivoObject* object, const char* pName, const CQV_XmlElement& element) = 0;
    // Name and layer state.
    virtual void WriteNameAttributes(CQV_MivoObject* object, CQV_XmlWriter& writer) = 0;
    virtual bool ReadNameAttributes(CQV_MivoObject* object, const CQV_XmlElement& element) = 0;
    virtual void WriteGlyph(CQV_MivoObject* glyph, CQV_XmlWriter& writer) = 0;
    virtual bool ReadGlyph(CQV_MivoObject* glyph, const CQV_XmlElement& element) = 0;
    virtual void SetKeepEmptyTexts(bool keep) = 0;

    CQV_MivoData* m_pDocument = nullptr;
    CQV_UndoAction_Mivo* m_pAction = nullptr;
};
using Mivo_NewUndoFormatFn = CQV_MivoUndoFormat* (*)(CQV_MivoData* document);
extern Mivo_NewUndoFormatFn g_MivoNewUndoFormat;

class CQV_UndoActionItem_Mivo {
public:
    enum Type : uint32_t {
        kAddPage = 1, kDeletePage, kEditPage, kAddLayer, kEditLayer, kDeleteLayer, kEditObject,
        kEditObjectTransform, kEditObjectAppearance, kEditObjectAppearanceSimple, kAddGlyph, kDeleteGlyph,
        kEditText, kEditObjectLayerAttributes, kEditTextArch, kDrawBezierPath, kDrawBezierPathEdit,
        // Held by its action only, never read from a file (the factory makes none).
        kUngroup, kLayerPlaces, kGroup
    };
    explicit CQV_UndoActionItem_Mivo(uint32_t type) : m_nType(type) {}
    CQV_UndoActionItem_Mivo(const CQV_UndoActionItem_Mivo&) = delete;
    CQV_UndoActionItem_Mivo& operator=(const CQV_UndoActionItem_Mivo&) = delete;
    virtual ~CQV_UndoActionItem_Mivo() = default;
    virtual void Undo(CQV_MivoData*, CQV_MivoUndoFormat&) {}
    virtual void Redo(CQV_MivoData*, CQV_MivoUndoFormat&) {}
    virtual void WriteXml(CQV_XmlWriter&, CQV_MivoUndoFormat&) {}
    virtual bool ReadXml(const CQV_XmlElement&, CQV_MivoUndoFormat&) { return true; }
    // A new item holding what WriteXml has just written, as ReadXml would give it back,
    // or null when the record must be read back from the file (items that own objects).
    // The action keeps such copies so that undo and redo need not parse its file.
    virtual CQV_UndoActionItem_Mivo* CopyAsWritten(CQV_MivoUndoFormat&) { return nullptr; }
    // Whether the record can be kept as the names of what it changes: the action then
    // writes only those names to its file, and undo and redo never read it back (an
    // added tree of many objects took as long to write as the file it came from).
    virtual bool CanKeepAsNamed() const { return false; }
    // From now on the record is written as names and CopyAsWritten gives the kept copy.
    virtual void KeepAsNamed() {}
    // Adds the ids of the objects the record changes (the auto-save writes those again);
    // false when it cannot tell, and every object counts as changed.
    virtual bool ChangedObjectIds(std::vector<uint64_t>&) const { return false; }

    uint32_t m_nType;
    int64_t m_nPage = -1;

protected:
    static bool NoteId(std::vector<uint64_t>& ids, int64_t id)
    {
        if (id < 0)
            return false;
        ids.push_back(static_cast<uint64_t>(id));
        return true;
    }
    // "<item t=.. pg=.." with no end of the start tag.
    void WriteItemStart(CQV_XmlWriter& writer) const;
    CQV_MivoPage* FindPage(CQV_MivoData* document) const;
    CQV_MivoObject* FindObject(CQV_MivoData* document, int64_t id) const;
};

// Null for a type outside 1-17.
CQV_UndoActionItem_Mivo* Mivo_NewUndoItem(uint32_t type);

// ---- pages (1-3)

class CQV_UndoActionItem_Mivo_AddPage : public CQV_UndoActionItem_Mivo {
public:
    explicit CQV_UndoActionItem_Mivo_AddPage(CQV_MivoPage* page, uint32_t type = kAddPage);
    ~CQV_UndoActionItem_Mivo_AddPage() override;
    void Undo(CQV_MivoData* document, CQV_MivoUndoFormat& format) override;
    void Redo(CQV_MivoData* document, CQV_MivoUndoFormat& format) override;
    void WriteXml(CQV_XmlWriter& writer, CQV_MivoUndoFormat& format) override;
    bool ReadXml(const CQV_XmlElement& element, CQV_MivoUndoFormat& format) override;

    CQV_MivoPage* m_pPage = nullptr;
    int64_t m_nIndex = -1;
    bool m_bOwnsPage = false;

protected:
    void RemovePage(CQV_MivoData* document);
    void InsertPage(CQV_MivoData* document);
};

// Owns the page a recorded deletion removed.
class CQV_UndoActionItem_Mivo_DeletePage : public CQV_UndoActionItem_Mivo_AddPage {
public:
    explicit CQV_UndoActionItem_Mivo_DeletePage(CQV_MivoPage* page);
    void Undo(CQV_MivoData* document, CQV_MivoUndoFormat&) override { InsertPage(document); }
    void Redo(CQV_MivoData* document, CQV_MivoUndoFormat&) override { RemovePage(document); }
};

class CQV_UndoActionItem_Mivo_EditPage : public CQV_UndoActionItem_Mivo {
public:
    explicit CQV_UndoActionItem_Mivo_EditPage(CQV_MivoPage* page);
    void Undo(CQV_MivoData* document, CQV_MivoUndoFormat& format) override;
    void Redo(CQV_MivoData* document, CQV_MivoUndoFormat& format) override;
    void WriteXml(CQV_XmlWriter& writer, CQV_MivoUndoFormat& format) override;
    bool ReadXml(const CQV_XmlElement& element, CQV_MivoUndoFormat& format) override;

    CQV_MivoPage* m_pPage = nullptr;
    CQV_String m_NameBefore, m_NameAfter;
    CQV_Color m_ColorBefore, m_ColorAfter;
    int64_t m_nIndex = -1;
};

// ---- objects added and removed (4, 6), layer attributes (5)

class CQV_UndoActionItem_Mivo_AddLayer : public CQV_UndoActionItem_Mivo {
public:
    explicit CQV_UndoActionItem_Mivo_AddLayer(CQV_MivoObject* object, uint32_t type = kAddLayer);
    ~CQV_UndoActionItem_Mivo_AddLayer() override;
    void Undo(CQV_MivoData* document, CQV_MivoUndoFormat& format) override;
    void Redo(CQV_MivoData* document, CQV_MivoUndoFormat& format) override;
    void WriteXml(CQV_XmlWriter& writer, CQV_MivoUndoFormat& format) override;
    bool ReadXml(const CQV_XmlElement& element, CQV_MivoUndoFormat& format) override;
    bool ChangedObjectIds(std::vector<uint64_t>& ids) const override;
    bool CanKeepAsNamed() const override;
    void KeepAsNamed() override { m_bNamed = true; }
    CQV_UndoActionItem_Mivo* CopyAsWritten(CQV_MivoUndoFormat& format) override;
    void DeleteObject();

    CQV_MivoObject* m_pObject = nullptr;
    int64_t m_nObjectId = -1;
    int64_t m_nParent = 0;
    int64_t m_nIndex = -1;
    double m_fTextX = 0.0, m_fTextY = 0.0;
    bool m_bOwnsObject = false;
    // Kept by its action, naming the object: undo takes the object out of the page and
    // holds it, redo puts the same object back (m_nObjectId -1: the object was gone when
    // the step was recorded, and the record changes nothing).
    bool m_bNamed = false;

protected:
    void RemoveObject(CQV_MivoData* document);
    void InsertObject(CQV_MivoData* document);
    // The record's start: where the object goes and the text point, taken now.
    void WritePlace(CQV_XmlWriter& writer, CQV_MivoUndoFormat& format);
};

// Owns the object a recorded deletion removed.
class CQV_UndoActionItem_Mivo_DeleteLayer : public CQV_UndoActionItem_Mivo_AddLayer {
public:
    explicit CQV_UndoActionItem_Mivo_DeleteLayer(CQV_MivoObject* object);
    void Undo(CQV_MivoData* document, CQV_MivoUndoFormat&) override { InsertObject(document); }
    void Redo(CQV_MivoData* document, CQV_MivoUndoFormat&) override { RemoveObject(document); }
};

class CQV_UndoActionItem_Mivo_EditLayer : public CQV_UndoActionItem_Mivo {
public:
    explicit CQV_UndoActionItem_Mivo_EditLayer(CQV_MivoObject* object);
    ~CQV_UndoActionItem_Mivo_EditLayer() override;
    void Undo(CQV_MivoData* document, CQV_MivoUndoFormat& format) override;
    void Redo(CQV_MivoData* document, CQV_MivoUndoFormat& format) override;
    void WriteXml(CQV_XmlWriter& writer, CQV_MivoUndoFormat& format) override;
    bool ReadXml(const CQV_XmlElement& element, CQV_MivoUndoFormat& format) override;
    bool ChangedObjectIds(std::vector<uint64_t>& ids) const override;

    CQV_MivoObject* m_pObject = nullptr;
    CQV_MivoObject* m_pBefore = nullptr;
    CQV_MivoObject* m_pAfter = nullptr;
    int64_t m_nObjectId = -1;
    int64_t m_nParent = 0;
};

// ---- objects changed in place (7-10, 14, 16, 17)

struct UNDO_TRANSFORM_NODE {
    UNDO_TRANSFORM_NODE();
    ~UNDO_TRANSFORM_NODE();
    double m_Before[9];
    double m_After[9];
    double m_GradientBefore[9];
    double m_GradientAfter[9];
    std::vector<UNDO_TRANSFORM_NODE*> m_vChildren;
};

class CQV_UndoActionItem_Mivo_EditObjectTransform : public CQV_UndoActionItem_Mivo {
public:
    explicit CQV_UndoActionItem_Mivo_EditObjectTransform(CQV_MivoObject* object);
    void Undo(CQV_MivoData* document, CQV_MivoUndoFormat& format) override;
    void Redo(CQV_MivoData* document, CQV_MivoUndoFormat& format) override;
    void WriteXml(CQV_XmlWriter& writer, CQV_MivoUndoFormat& format) override;
    bool ReadXml(const CQV_XmlElement& element, CQV_MivoUndoFormat& format) override;
    bool ChangedObjectIds(std::vector<uint64_t>& ids) const override;
    CQV_UndoActionItem_Mivo* CopyAsWritten(CQV_MivoUndoFormat& format) override;

    CQV_MivoObject* m_pObject = nullptr;
    int64_t m_nObjectId = -1;
    UNDO_TRANSFORM_NODE m_Root;

private:
    void Apply(CQV_MivoData* document, bool bAfter);
};

// Types 7 and 9: whole object trees.
class CQV_UndoActionItem_Mivo_EditObject : public CQV_UndoActionItem_Mivo {
public:
    explicit CQV_UndoActionItem_Mivo_EditObject(CQV_MivoObject* object, uint32_t type = kEditObject, int32_t mode = 0);
    ~CQV_UndoActionItem_Mivo_EditObject() override;
    void Undo(CQV_MivoData* document, CQV_MivoUndoFormat& format) override;
    void Redo(CQV_MivoData* document, CQV_MivoUndoFormat& format) override;
    void WriteXml(CQV_XmlWriter& writer, CQV_MivoUndoFormat& format) override;
    bool ReadXml(const CQV_XmlElement& element, CQV_MivoUndoFormat& format) override;
    bool ChangedObjectIds(std::vector<uint64_t>& ids) const override;
    void DeleteObjects();

    CQV_MivoObject* m_pObject = nullptr;
    int64_t m_nObjectId = -1;
    int32_t m_nMode = 0;
    CQV_MivoObject* m_pBefore = nullptr;
    CQV_MivoObject* m_pAfter = nullptr;
    CQV_MivoObject* m_pClone = nullptr;

private:
    void Apply(CQV_MivoData* document, CQV_MivoObject* stored);
};

class CQV_UndoActionItem_Mivo_EditObjectAppearance : public CQV_UndoActionItem_Mivo_EditObject {
public:
    explicit CQV_UndoActionItem_Mivo_EditObjectAppearance(CQV_MivoObject* object, int32_t mode = 0)
        : CQV_UndoActionItem_Mivo_EditObject(object, kEditObjectAppearance, mode)
    {
    }
};

// Types 10 and 14: one group of attributes, chosen by the mode.
class CQV_UndoActionItem_Mivo_EditObjectAppearanceSimple : public CQV_UndoActionItem_Mivo {
public:
    explicit CQV_UndoActionItem_Mivo_EditObjectAppearanceSimple(CQV_MivoObject* object, uint64_t mode = 0,
                                                                 uint32_t type = kEditObjectAppearanceSimple);
    ~CQV_UndoActionItem_Mivo_EditObjectAppearanceSimple() override;
    void Undo(CQV_MivoData* document, CQV_MivoUndoFormat& format) override;
    void Redo(CQV_MivoData* document, CQV_MivoUndoFormat& format) override;
    void WriteXml(CQV_XmlWriter& writer, CQV_MivoUndoFormat& format) override;
    bool ReadXml(const CQV_XmlElement& element, CQV_MivoUndoFormat& format) override;
    bool ChangedObjectIds(std::vector<uint64_t>& ids) const override;
    void DeleteObjects();
    // The attribute groups the mode restores.
    int GetGroups() const;

    CQV_MivoObject* m_pObject = nullptr;
    int64_t m_nObjectId = -1;
    uint64_t m_nMode = 0;
    CQV_MivoObject* m_pBefore = nullptr;
    CQV_MivoObject* m_pAfter = nullptr;
    CQV_MivoObject* m_pClone = nullptr;

private:
    void WriteAttributes(const char* pName, CQV_MivoObject* object, CQV_XmlWriter& writer,
                         CQV_MivoUndoFormat& format) const;
    void Apply(CQV_MivoData* document, CQV_MivoObject* stored);
};

class CQV_UndoActionItem_Mivo_EditObjectLayerAttributes : public CQV_UndoActionItem_Mivo_EditObjectAppearanceSimple {
public:
    explicit CQV_UndoActionItem_Mivo_EditObjectLayerAttributes(CQV_MivoObject* object, uint64_t mode = 0xffff)
        : CQV_UndoActionItem_Mivo_EditObjectAppearanceSimple(object, mode, kEditObjectLayerAttributes)
    {
    }
};

class CQV_UndoActionItem_Mivo_DrawBezierPath : public CQV_UndoActionItem_Mivo {
public:
    explicit CQV_UndoActionItem_Mivo_DrawBezierPath(CQV_MivoObject* object, uint32_t type = kDrawBezierPath);
    ~CQV_UndoActionItem_Mivo_DrawBezierPath() override;
    void Undo(CQV_MivoData* document, CQV_MivoUndoFormat& format) override;
    void Redo(CQV_MivoData* document, CQV_MivoUndoFormat& format) override;
    void WriteXml(CQV_XmlWriter& writer, CQV_MivoUndoFormat& format) override;
    bool ReadXml(const CQV_XmlElement& element, CQV_MivoUndoFormat& format) override;
    bool ChangedObjectIds(std::vector<uint64_t>& ids) const override;
    static CQV_MivoSubPath* ReadPath(const CQV_XmlElement& element);
    static std::string WritePoints(const CQV_MivoSubPath* path);
    static CQV_MivoSubPath* ParsePoints(const char* pText);

    CQV_MivoObject* m_pObject = nullptr;
    int64_t m_nObjectId = 0;
    CQV_MivoSubPath* m_pPathBefore = nullptr;
    CQV_MivoSubPath* m_pPathAfter = nullptr;

private:
    void Apply(CQV_MivoData* document, CQV_MivoSubPath*& path);
};

class CQV_UndoActionItem_Mivo_DrawBezierPathEdit : public CQV_UndoActionItem_Mivo_DrawBezierPath {
public:
    explicit CQV_UndoActionItem_Mivo_DrawBezierPathEdit(CQV_MivoObject* object)
        : CQV_UndoActionItem_Mivo_DrawBezierPath(object, kDrawBezierPathEdit)
    {
    }
};

// ---- a group taken apart (Ungroup)

// The records that keep a group while it is out of the page, so that neither undo nor
// redo writes or reads the objects: their records in the action's file name the ids
// only, and do not read back.
// Ungroup names the group, its parent, its place and its children: undo puts the
// emptied group back around the same children, redo takes it apart again.
class CQV_UndoActionItem_Mivo_KeptGroup : public CQV_UndoActionItem_Mivo {
public:
    ~CQV_UndoActionItem_Mivo_KeptGroup() override;
    void WriteXml(CQV_XmlWriter& writer, CQV_MivoUndoFormat& format) override;
    bool ReadXml(const CQV_XmlElement&, CQV_MivoUndoFormat&) override { return false; }

    int64_t m_nGroupId = -1;
    int64_t m_nParent = -1;  // the group's
    int64_t m_nIndex = -1;   // the group's place in its parent
    CQV_MivoObject* m_pGroup = nullptr;  // owned while out of the page

protected:
    using CQV_UndoActionItem_Mivo::CQV_UndoActionItem_Mivo;
    // How many objects the record names besides the group (its file gives the count).
    virtual size_t CountNamed() const = 0;
    // The copy the action keeps takes the page, the group's place and the group.
    void HandTo(CQV_UndoActionItem_Mivo_KeptGroup& copy);
};

class CQV_UndoActionItem_Mivo_Ungroup : public CQV_UndoActionItem_Mivo_KeptGroup {
public:
    // Made before the group is taken apart.
    explicit CQV_UndoActionItem_Mivo_Ungroup(CQV_MivoObject* group);
    // The emptied group, once out of the page: the item owns it from then on.
    void KeepGroup(CQV_MivoObject* group);
    void Undo(CQV_MivoData* document, CQV_MivoUndoFormat& format) override;
    void Redo(CQV_MivoData* document, CQV_MivoUndoFormat& format) override;
    CQV_UndoActionItem_Mivo* CopyAsWritten(CQV_MivoUndoFormat& format) override;
    bool ChangedObjectIds(std::vector<uint64_t>& ids) const override;

    std::vector<int64_t> m_vChildIds;

private:
    CQV_UndoActionItem_Mivo_Ungroup() : CQV_UndoActionItem_Mivo_KeptGroup(kUngroup) {}
    size_t CountNamed() const override { return m_vChildIds.size(); }
};

// ---- objects made into a group (Group)

// Names the objects, where each stood and the layer colours of them and their
// descendants, and keeps the group while it is out of the page: undo puts the objects
// back in their places and takes the group out, redo makes the same group of them
// again, so that neither writes or reads the objects. Only for objects whose parents
// hold no move (taking them out then leaves their points as they are).
class CQV_UndoActionItem_Mivo_Group : public CQV_UndoActionItem_Mivo_KeptGroup {
public:
    // Whether grouping the objects can be recorded so.
    static bool CanRecord(const std::vector<CQV_MivoObject*>& objects);
    // Made before the objects are grouped, of the objects in the order grouping takes them.
    explicit CQV_UndoActionItem_Mivo_Group(const std::vector<CQV_MivoObject*>& objects);
    // The group just made of the objects and put on the page.
    void NoteGroup(CQV_MivoObject* group);
    void Undo(CQV_MivoData* document, CQV_MivoUndoFormat& format) override;
    void Redo(CQV_MivoData* document, CQV_MivoUndoFormat& format) override;
    CQV_UndoActionItem_Mivo* CopyAsWritten(CQV_MivoUndoFormat& format) override;
    bool ChangedObjectIds(std::vector<uint64_t>& ids) const override;

    struct Place {
        int64_t id = -1;
        int64_t parent = -1;
        int64_t index = -1;
    };
    std::vector<Place> m_vPlaces;         // in the objects' order
    std::vector<CQV_Color> m_vColours;    // each object's and its descendants', depth first
    bool m_bColoursKept = false;          // the group gave none of them another colour

private:
    CQV_UndoActionItem_Mivo_Group() : CQV_UndoActionItem_Mivo_KeptGroup(kGroup) {}
    size_t CountNamed() const override { return m_vPlaces.size(); }
    // The parent of the id, the last one found kept for the next place (within one
    // undo or redo, which changes no parent's id).
    CQV_MivoObject* FindParent(CQV_MivoData* document, int64_t id);
    int64_t m_nLastParentId = -1;
    CQV_MivoObject* m_pLastParent = nullptr;
};

// ---- the matrices a layer's refresh hands down (before Ungroup)

// The transform of every object under a layer (the layer itself first, then its
// descendants in order), with an image's own matrix and a gradient's matrix and points,
// as they were before the layer's pending transforms were handed down to its shapes.
// Undo puts them back once the groups are back; redo puts back the ones the refresh
// gave. Neither touches the shapes' points: the handing down moves nothing.
class CQV_UndoActionItem_Mivo_LayerPlaces : public CQV_UndoActionItem_Mivo {
public:
    // Made before the layer is refreshed.
    explicit CQV_UndoActionItem_Mivo_LayerPlaces(CQV_MivoObject* layer);
    // After the refresh: notes which objects it changed.
    void NoteChanged(CQV_MivoObject* layer);
    void Undo(CQV_MivoData* document, CQV_MivoUndoFormat& format) override;
    void Redo(CQV_MivoData* document, CQV_MivoUndoFormat& format) override;
    void WriteXml(CQV_XmlWriter& writer, CQV_MivoUndoFormat& format) override;
    bool ReadXml(const CQV_XmlElement&, CQV_MivoUndoFormat&) override { return false; }
    CQV_UndoActionItem_Mivo* CopyAsWritten(CQV_MivoUndoFormat& format) override;
    bool ChangedObjectIds(std::vector<uint64_t>& ids) const override;

    int64_t m_nLayerId = -1;
    std::vector<uint64_t> m_vIds;       // the objects, in order
    std::vector<double> m_vPlaces;      // their values, in the same order
    std::vector<uint64_t> m_vChanged;   // those the refresh changed
    std::vector<size_t> m_vChangedAt;   // their places in m_vIds
    std::vector<double> m_vAfter;       // their values after the refresh, in that order
    bool m_bAfterKept = false;          // the refresh kept the layer's objects and order

private:
    // The layer's objects in order, when it holds the recorded ones in the recorded order.
    bool FindObjects(CQV_MivoData* document, std::vector<CQV_MivoObject*>& objects) const;
    CQV_UndoActionItem_Mivo_LayerPlaces() : CQV_UndoActionItem_Mivo(kLayerPlaces) {}
};

// ---- text (11-13, 15)

class CQV_UndoActionItem_Mivo_AddGlyph : public CQV_UndoActionItem_Mivo {
public:
    explicit CQV_UndoActionItem_Mivo_AddGlyph(CQV_MivoObjectGlyph* glyph, uint32_t type = kAddGlyph);
    ~CQV_UndoActionItem_Mivo_AddGlyph() override;
    void Undo(CQV_MivoData* document, CQV_MivoUndoFormat& format) override;
    void Redo(CQV_MivoData* document, CQV_MivoUndoFormat& format) override;
    void WriteXml(CQV_XmlWriter& writer, CQV_MivoUndoFormat& format) override;
    bool ReadXml(const CQV_XmlElement& element, CQV_MivoUndoFormat& format) override;
    bool ChangedObjectIds(std::vector<uint64_t>& ids) const override;
    virtual void ReleaseGlyph() {}

    CQV_MivoObjectGlyph* m_pGlyph = nullptr;
    int64_t m_nPageId = -1;
    int64_t m_nTextId = -1;
    int64_t m_nIndex = -1;
    bool m_bOwnsGlyph = false;
    // The text's name before and after the typing (a name the user gave is replaced by
    // the typed text): undo and redo put each back. Unset, the name follows the glyphs.
    bool m_bNames = false;
    CQV_String m_NameBefore;
    CQV_String m_NameAfter;

protected:
    void RemoveGlyph(CQV_MivoData* document);
    void InsertGlyph(CQV_MivoData* document);
};

// Owns the glyph a recorded deletion removed.
class CQV_UndoActionItem_Mivo_DeleteGlyph : public CQV_UndoActionItem_Mivo_AddGlyph {
public:
    explicit CQV_UndoActionItem_Mivo_DeleteGlyph(CQV_MivoObjectGlyph* glyph, CQV_MivoObject* text = nullptr,
                                                 int64_t index = -1);
    void Undo(CQV_MivoData* document, CQV_MivoUndoFormat&) override { InsertGlyph(document); }
    void Redo(CQV_MivoData* document, CQV_MivoUndoFormat&) override { RemoveGlyph(document); }
    void ReleaseGlyph() override;
};

class CQV_UndoActionItem_Mivo_EditText : public CQV_UndoActionItem_Mivo {
public:
    explicit CQV_UndoActionItem_Mivo_EditText(CQV_MivoObject* text);
    ~CQV_UndoActionItem_Mivo_EditText() override;
    void Undo(CQV_MivoData* document, CQV_MivoUndoFormat& format) override { Restore(document, format, m_Before); }
    void Redo(CQV_MivoData* document, CQV_MivoUndoFormat& format) override { Restore(document, format, m_After); }
    void WriteXml(CQV_XmlWriter& writer, CQV_MivoUndoFormat& format) override;
    bool ReadXml(const CQV_XmlElement& element, CQV_MivoUndoFormat& format) override;
    bool ChangedObjectIds(std::vector<uint64_t>& ids) const override;

    CQV_MivoObject* m_pText = nullptr;
    int64_t m_nTextId = -1;
    CQV_MivoObject* m_pBefore = nullptr;  // owned copy that keeps the id
    // The text's element as it was, written when the item was made: a copy of a text
    // does not carry everything its glyphs hold.
    std::string m_BeforeElement;
    // The records read back; they stay valid while the action's file is open.
    CQV_XmlElement m_Before, m_After;
    bool m_bHasBefore = false, m_bHasAfter = false;

private:
    void Restore(CQV_MivoData* document, CQV_MivoUndoFormat& format, const CQV_XmlElement& record);
};

class CQV_UndoActionItem_Mivo_EditTextArchProperties : public CQV_UndoActionItem_Mivo {
public:
    explicit CQV_UndoActionItem_Mivo_EditTextArchProperties(CQV_MivoObject* text);
    void Undo(CQV_MivoData* document, CQV_MivoUndoFormat& format) override;
    void Redo(CQV_MivoData* document, CQV_MivoUndoFormat& format) override;
    void WriteXml(CQV_XmlWriter& writer, CQV_MivoUndoFormat& format) override;
    bool ReadXml(const CQV_XmlElement& element, CQV_MivoUndoFormat& format) override;
    bool ChangedObjectIds(std::vector<uint64_t>& ids) const override;

    CQV_MivoObject* m_pText = nullptr;
    int64_t m_nTextId = -1;
    double m_fRadiusBefore = 1.0;
    int64_t m_nAngleBefore = 0;
    int64_t m_nTypeBefore = 0;
    double m_fRadiusAfter = 1.0;
    int64_t m_nAngleAfter = 0;
    int64_t m_nTypeAfter = 0;

private:
    void Apply(CQV_MivoData* document, double radius, int64_t angle, int64_t type);
};

// Records a glyph the text code removed into the action (installed by the undo code).
void Mivo_RecordDeletedGlyphInAction(CQV_UndoAction_Mivo* undo, CQV_MivoObject* text, CQV_MivoObjectGlyph* glyph,
                                     int64_t index);
