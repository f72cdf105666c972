#pragma once
// Version 3 of the project file ("vesk3"), and the reader of every extension no other
// version claims. It has two element sets, chosen by m_nElementSet:
//  1  the version-3 set ("mivo3_data"): version 5's grammar less the features later
//     versions added, with its own sub-path name and masking offset; all it writes;
//  0  the version-2-compatible set ("mivo2_data"): version 2's elements, read with
//     version 3's own rules (mat in thousandths, tiles, members nested in their
//     folders, shadow sizes in twentieths).
// Publishing writes single objects with WriteObject and reads them back with
// ReadObjectShape or ReadGroup in either set.

#include "app/files/project/CQV_MivoVeskV2.h"

class CQV_MivoVeskV3 : public CQV_MivoVeskV2 {
public:
    explicit CQV_MivoVeskV3(int nVersionId = -1);
    bool Load(const CQV_Path& path, CQV_MivoData* document, uint32_t flags) override;
    bool Save(const CQV_Path& path, CQV_MivoData* document, uint32_t flags) override;

    // ---- writers: always the version-3 set
    void WriteProjectHelp(const CQV_MivoProjectInfo& info, CQV_XmlWriter& writer) override
    {
        CQV_MivoVeskV5::WriteProjectHelp(info, writer);
    }
    void WriteDocument(CQV_MivoData* document, CQV_XmlWriter& writer) override { Write3Document(document, writer); }
    void WritePage(CQV_MivoPage* page, CQV_XmlWriter& writer) override { Write3Page(page, writer); }
    void WriteSelection(CQV_MivoPage* page, CQV_XmlWriter& writer) override
    {
        CQV_MivoVeskV5::WriteSelection(page, writer);
    }
    void WriteObject(CQV_MivoObject* object, CQV_XmlWriter& writer) override { Write3Object(object, writer); }
    void WriteObjectElement(CQV_MivoObject* object, CQV_XmlWriter& writer) override
    {
        Write3ObjectElement(object, writer);
    }
    void WriteGroup(CQV_MivoObject* group, CQV_XmlWriter& writer) override { Write3Group(group, writer); }
    void WriteObjectShape(CQV_MivoObject* shape, CQV_XmlWriter& writer) override { Write3Shape(shape, writer); }
    void WriteGlyph(CQV_MivoObject* glyph, CQV_XmlWriter& writer) override { Write3Glyph(glyph, writer); }
    void WriteTextGroup(CQV_MivoObject* text, CQV_XmlWriter& writer) override { Write3Text(text, writer); }
    void WriteGroupPath(CQV_MivoObject* group, CQV_XmlWriter& writer) override { Write3GroupPath(group, writer); }
    void WriteImage(CQV_MivoObject* image, CQV_XmlWriter& writer) override { Write3Image(image, writer); }
    void WritePathList(CQV_MivoObject* object, CQV_XmlWriter& writer) override { Write3PathList(object, writer); }
    // The shadow size twenty times the object's, as the format's other readers expect.
    void WriteStyleAttributes(CQV_MivoObject* object, CQV_XmlWriter& writer) override;
    void WriteLineFill(CQV_MivoObject*, CQV_XmlWriter&) override {}
    void WritePierce(CQV_MivoObject*, CQV_XmlWriter&) override {}
    void WriteMaterialPreset(CQV_MivoObject*, CQV_XmlWriter&) override {}

    void Write3Document(CQV_MivoData* document, CQV_XmlWriter& writer);
    void Write3Page(CQV_MivoPage* page, CQV_XmlWriter& writer);
    void Write3Object(CQV_MivoObject* object, CQV_XmlWriter& writer);
    void Write3ObjectElement(CQV_MivoObject* object, CQV_XmlWriter& writer);
    void Write3Group(CQV_MivoObject* group, CQV_XmlWriter& writer);
    void Write3Shape(CQV_MivoObject* shape, CQV_XmlWriter& writer);
    void Write3Glyph(CQV_MivoObject* glyph, CQV_XmlWriter& writer);
    // An arch text goes out as a plain text group: version 3 has no arch element.
    void Write3Text(CQV_MivoObject* text, CQV_XmlWriter& writer);
    void Write3GroupPath(CQV_MivoObject* group, CQV_XmlWriter& writer);
    void Write3Image(CQV_MivoObject* image, CQV_XmlWriter& writer);
    void Write3PathList(CQV_MivoObject* object, CQV_XmlWriter& writer);

    // ---- readers: each slot by the element set
    // Either body: the mat, the tool words of version 3, the pages.
    bool ReadDocument(CQV_MivoData* document, const CQV_XmlElement& element) override;
    bool ReadPages(CQV_MivoData* document, const CQV_XmlElement& element) override;
    bool ReadPage(CQV_MivoPage* page, const CQV_XmlElement& element) override;
    bool ReadObjects(CQV_MivoObject* parent, const CQV_XmlElement& element) override;
    // The version-2-compatible set also makes a group of "object_group".
    CQV_MivoObject* CreateObjectForElement(const char* pName, const CQV_XmlElement& element) override;
    bool ReadObject(CQV_MivoObject* object, const CQV_XmlElement& element) override;
    bool ReadObjectElement(CQV_MivoObject* object, const CQV_XmlElement& element) override;
    bool ReadObjectShape(CQV_MivoObject* shape, const CQV_XmlElement& element) override;
    bool ReadGroup(CQV_MivoObject* group, const CQV_XmlElement& element) override;
    bool ReadGlyph(CQV_MivoObject* glyph, const CQV_XmlElement& element) override;
    bool ReadTextGroup(CQV_MivoObject* text, const CQV_XmlElement& element) override;
    // Without the version-3 set a group path reads nothing and answers true.
    bool ReadGroupPath(CQV_MivoObject* group, const CQV_XmlElement& element) override;
    bool ReadImage(CQV_MivoObject* image, const CQV_XmlElement& element) override;
    bool ReadPathList(CQV_MivoObject* object, const CQV_XmlElement& element) override;
    bool ReadSubPath(CQV_MivoObject* object, const CQV_XmlElement& element) override;
    // Both sets: shadow sizes divided by twenty.
    bool ReadStyleAttributes(CQV_MivoObject* object, const CQV_XmlElement& element) override;
    // Both sets: an empty name keeps the reference's name, and a name the font list
    // does not know leaves the reference as it was.
    bool ReadFont(CQV_MivoFontRef& font, const CQV_XmlElement& element) override;
    bool ReadLineFill(CQV_MivoObject*, const CQV_XmlElement&) override { return false; }
    bool ReadPierce(CQV_MivoObject*, const CQV_XmlElement&) override { return false; }
    bool ReadMaterialPreset(CQV_MivoObject*, const CQV_XmlElement&) override { return false; }
    const char* PathListElement() const override { return m_nElementSet == 0 ? "outlines" : "path_list"; }

    bool Read3Document(CQV_MivoData* document, const CQV_XmlElement& element);
    // Pages inserted into an open document replace its lone empty page or follow it.
    bool Read3Pages(CQV_MivoData* document, const CQV_XmlElement& element);
    // Only the red, green and blue of the page colour, and no registration marks.
    bool Read3Page(CQV_MivoPage* page, const CQV_XmlElement& element);
    bool Read3Objects(CQV_MivoObject* parent, const CQV_XmlElement& element);
    bool Read3Object(CQV_MivoObject* object, const CQV_XmlElement& element);
    bool Read3ObjectElement(CQV_MivoObject* object, const CQV_XmlElement& element);
    bool Read3Group(CQV_MivoObject* group, const CQV_XmlElement& element);
    // A shape whose "path_list" holds no element is not restored.
    bool Read3Shape(CQV_MivoObject* shape, const CQV_XmlElement& element);
    // The name whatever its length, the stored "line", and the glyph's "library" as the
    // font's name before its "font" is read.
    bool Read3Glyph(CQV_MivoObject* glyph, const CQV_XmlElement& element);
    bool Read3Text(CQV_MivoObject* text, const CQV_XmlElement& element);
    // Fails when one of its objects fails.
    bool Read3GroupPath(CQV_MivoObject* group, const CQV_XmlElement& element);
    bool Read3Image(CQV_MivoObject* image, const CQV_XmlElement& element);
    // Fails for a "path_list" without any element.
    bool Read3PathList(CQV_MivoObject* object, const CQV_XmlElement& element);
    bool Read3SubPath(CQV_MivoObject* object, const CQV_XmlElement& element);

    // ---- the layer tree of the version-2-compatible set: a folder's group holds the
    // objects of the folder's layers, with no claims by id.
    bool ReadLayerFolder(CQV_MivoObject* parent, const CQV_XmlElement& element) override;
    // The folder's first "group" or "group_path", or a new empty folder.
    CQV_MivoObject* ReadFolderObjects(const CQV_XmlElement& element) override;
    CQV_MivoObject* ReadFolderGroup(const CQV_XmlElement& element) override;
    CQV_MivoObject* ReadFolderGroupPath(const CQV_XmlElement& element) override;

protected:
    bool IsVersion3Body() const override { return m_nElementSet == 0; }
    const char* BodyElement() const override { return "mivo3_data"; }
    const char* SubPathElement() const override { return "path"; }
    double PointMaskOffset(uint32_t listKey, uint32_t subKey, int index, int position, int axis) const override;
    const char* ToolWord(int32_t code) const override;
    void WriteLayerPresetsHook(CQV_MivoProjectInfo&, CQV_XmlWriter&) override {}
    bool ReadLayerPresetsHook(const CQV_XmlElement&) override { return true; }

private:
    // Restoring an undo snapshot: each page read takes the place of the page with its
    // id, and one whose id the document does not hold is dropped.
    void PlaceSnapshotPages(CQV_MivoData* document, const CQV_XmlElement& element);
};
