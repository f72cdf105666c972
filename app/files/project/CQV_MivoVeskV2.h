#pragma once
// Version 2 of the project file ("vesk2"): the element grammar version 5 grew from.
// Outlines hold their points as elements, pages lay their objects out in layers, and
// groups name their members by id. Two bodies exist: "mivo2_data", the layered body
// this version writes, and "mivo_data", the oldest, read only.

#include <string>
#include <vector>

#include "app/files/project/CQV_MivoVeskV5.h"

class CQV_MivoPoint;

class CQV_MivoVeskV2 : public CQV_MivoVeskV5 {
public:
    explicit CQV_MivoVeskV2(int nVersionId = -1);

    bool Load(const CQV_Path& path, CQV_MivoData* document, uint32_t flags) override;
    bool Save(const CQV_Path& path, CQV_MivoData* document, uint32_t flags) override;

    // ---- writers
    void WriteProjectHelp(const CQV_MivoProjectInfo&, CQV_XmlWriter&) override {}
    void WriteDocument(CQV_MivoData* document, CQV_XmlWriter& writer) override;
    void WritePage(CQV_MivoPage* page, CQV_XmlWriter& writer) override;
    void WriteSelection(CQV_MivoPage* page, CQV_XmlWriter& writer) override;
    void WriteObject(CQV_MivoObject* object, CQV_XmlWriter& writer) override;
    void WriteBasicObject(CQV_MivoObject* object, CQV_XmlWriter& writer);
    void WriteObjectElement(CQV_MivoObject* object, CQV_XmlWriter& writer) override { WriteBasicObject(object, writer); }
    void WriteGroup(CQV_MivoObject* group, CQV_XmlWriter& writer) override;
    void WritePlainShape(CQV_MivoObject* shape, CQV_XmlWriter& writer);
    void WriteObjectShape(CQV_MivoObject* shape, CQV_XmlWriter& writer) override { WritePlainShape(shape, writer); }
    void WriteGlyph(CQV_MivoObject* glyph, CQV_XmlWriter& writer) override;
    void WriteTextGroup(CQV_MivoObject* text, CQV_XmlWriter& writer) override;
    void WriteObjectAttributes(CQV_MivoObject* object, CQV_XmlWriter& writer);
    void WriteStyleAttributes(CQV_MivoObject* object, CQV_XmlWriter& writer) override
    {
        WriteObjectAttributes(object, writer);
    }
    void WriteOutlines(CQV_MivoObject* object, CQV_XmlWriter& writer);
    void WritePathList(CQV_MivoObject* object, CQV_XmlWriter& writer) override { WriteOutlines(object, writer); }
    // One entry of a page's layer tree: a layer, or a layer folder for a folder or a
    // group, whose members follow it as entries of their own.
    void WriteLayerEntry(CQV_MivoObject* object, CQV_XmlWriter& writer);

    // ---- readers
    // The body by its element's name: "mivo2_data" or "mivo_data".
    bool ReadDocument(CQV_MivoData* document, const CQV_XmlElement& element) override;
    virtual bool ReadOldDocument(CQV_MivoData* document, const CQV_XmlElement& element);
    bool ReadPages(CQV_MivoData* document, const CQV_XmlElement& element) override;
    bool ReadPage(CQV_MivoPage* page, const CQV_XmlElement& element) override;
    bool ReadPageLayers(CQV_MivoPage* page, const CQV_XmlElement& element) override;
    bool ReadLayers(CQV_MivoPage* page, const CQV_XmlElement& element);
    bool ReadLayer(CQV_MivoObject* parent, const CQV_XmlElement& element);
    virtual bool ReadLayerObjects(CQV_MivoObject* parent, const CQV_XmlElement& element,
                                  const QV_MIVO_LAYER_ATTRIBUTES& attributes);
    virtual bool ReadLayerFolder(CQV_MivoObject* parent, const CQV_XmlElement& element);
    virtual CQV_MivoObject* ReadFolderObjects(const CQV_XmlElement& element);
    virtual CQV_MivoObject* ReadFolderGroup(const CQV_XmlElement& element);
    virtual CQV_MivoObject* ReadFolderGroupPath(const CQV_XmlElement& element);
    bool ReadNestedLayers(CQV_MivoObject* folder, const CQV_XmlElement& element);
    // The "groups" of a "mivo_data" page: objects of the page moved into groups.
    bool ReadGroups(CQV_MivoPage* page, const CQV_XmlElement& element);

    bool ReadObject(CQV_MivoObject* object, const CQV_XmlElement& element) override;
    bool ReadBasicObject(CQV_MivoObject* object, const CQV_XmlElement& element);
    bool ReadObjectElement(CQV_MivoObject* object, const CQV_XmlElement& element) override
    {
        return ReadBasicObject(object, element);
    }
    bool ReadPlainShape(CQV_MivoObject* shape, const CQV_XmlElement& element);
    bool ReadObjectShape(CQV_MivoObject* shape, const CQV_XmlElement& element) override
    {
        return ReadPlainShape(shape, element);
    }
    bool ReadGroup(CQV_MivoObject* group, const CQV_XmlElement& element) override;
    bool ReadGroupPath(CQV_MivoObject*, const CQV_XmlElement&) override { return false; }
    bool ReadObjectAttributes(CQV_MivoObject* object, const CQV_XmlElement& element);
    bool ReadStyleAttributes(CQV_MivoObject* object, const CQV_XmlElement& element) override
    {
        return ReadObjectAttributes(object, element);
    }
    bool ReadOutlines(CQV_MivoObject* object, const CQV_XmlElement& element);
    bool ReadPathList(CQV_MivoObject* object, const CQV_XmlElement& element) override
    {
        return ReadOutlines(object, element);
    }
    bool ReadOutlinePath(CQV_MivoObject* object, const CQV_XmlElement& element);
    bool ReadSubPath(CQV_MivoObject* object, const CQV_XmlElement& element) override
    {
        return ReadOutlinePath(object, element);
    }
    // One "pt" into a new node, unmasked with the sub-path's keys; null without
    // attributes.
    CQV_MivoPoint* ReadOutlinePoint(const CQV_XmlElement& element, uint32_t subKey, uint32_t pathIndex);
    const char* PathListElement() const override { return "outlines"; }

    // The raw-pixel forms of images and pattern fills ("img_src" with "img_w", "img_h"
    // and "img_d"): the element fails when its sizes are beyond what a picture may be.
    bool ReadImageLegacy(CQV_MivoObject* image, const CQV_XmlElement& element) override
    {
        return ReadImageRaw(image, element);
    }
    virtual bool ReadImageRaw(CQV_MivoObject* image, const CQV_XmlElement& element);
    // An element without attributes fails, and so does a raw-pixel one out of bounds.
    bool ReadPatternFill(CQV_MivoObject* object, const CQV_XmlElement& element) override;
    bool ReadPatternFillLegacy(CQV_MivoObject* object, const CQV_XmlElement& element) override
    {
        return ReadPatternFillRaw(object, element);
    }
    virtual bool ReadPatternFillRaw(CQV_MivoObject* object, const CQV_XmlElement& element);

    // The masking offsets of node j of sub-path p, from the list's "emx" E and the
    // sub-path's "s" S. Unsigned and reduced to the masks' width whatever the file holds.
    static void MaskOffsets(uint32_t listKey, uint32_t subKey, uint32_t pathIndex, uint32_t pointIndex, long long& dx,
                            long long& dy);

    // What a read kept as the format has it though a user might expect otherwise, one
    // line each (a layer's objects ended early, a folder's second group ...).
    std::vector<std::string> m_ReadNotes;

protected:
    // Keeps a note of the read and writes it to the log.
    void NoteReading(const char* note);

    // Reading a version-2 body for version 3: members stay where the layer tree puts
    // them (no claims), groups take "object" and "object_group" children too, and
    // coordinates are unmasked only when the list's "emx" is not 0 either.
    virtual bool IsVersion3Body() const { return false; }
    // A layer folder's object into its parent, a text on a path tied to its path first;
    // dropped when the parent refuses it.
    void PlaceLayerObject(CQV_MivoObject* parent, CQV_MivoObject* object);

private:
    // An element with the common attributes, transform, outlines and effects, then its
    // children.
    void WriteOutlinedElement(const char* pName, CQV_MivoObject* object, CQV_XmlWriter& writer);
    bool m_bOldBody = false;  // reading "mivo_data" rather than "mivo2_data"
    int64_t m_nCurrentLayer = 0;  // the layers' "current", kept and not applied
};
