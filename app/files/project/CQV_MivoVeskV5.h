#pragma once
// Version 5 of the project file, the one every save writes, and the older versions
// the reader facade chooses by extension.

#include <string>
#include <vector>

#include "app/files/project/CQV_MivoVesk.h"

class CQV_MivoGuideline;
class CQV_MivoObjectGlyph;
class CQV_MivoTilingData;

// The attributes of a layer of the layered page layout of older files.
struct QV_MIVO_LAYER_ATTRIBUTES {
    CQV_String name;
    uint32_t color = 0xff000000u;
    bool visible = true;
    bool locked = false;
    bool expanded = false;
};

class CQV_MivoVeskV5 : public CQV_MivoVesk {
public:
    explicit CQV_MivoVeskV5(int nVersionId = -1);

    bool Load(const CQV_Path& path, CQV_MivoData* document, uint32_t flags) override;
    bool Save(const CQV_Path& path, CQV_MivoData* document, uint32_t flags) override;

    void WriteProjectNotes(const CQV_MivoProjectInfo& info, CQV_XmlWriter& writer) override;
    bool ReadProjectNotes(CQV_MivoProjectInfo& info, const CQV_XmlElement& element) override;
    void WriteProjectHelp(const CQV_MivoProjectInfo& info, CQV_XmlWriter& writer) override;
    bool ReadProjectHelpElement(CQV_MivoProjectInfo& info, const CQV_XmlElement& element) override;
    void WriteDocument(CQV_MivoData* document, CQV_XmlWriter& writer) override;
    bool ReadDocument(CQV_MivoData* document, const CQV_XmlElement& element) override;
    bool ReadPages(CQV_MivoData* document, const CQV_XmlElement& element) override;
    void WritePage(CQV_MivoPage* page, CQV_XmlWriter& writer) override;
    void WriteSelection(CQV_MivoPage* page, CQV_XmlWriter& writer) override;
    bool ReadPage(CQV_MivoPage* page, const CQV_XmlElement& element) override;
    bool ReadSelection(CQV_MivoPage* page, const CQV_XmlElement& element) override;

    // Objects: the element of each kind, its identity and layer attributes and its
    // children.
    bool ReadObjects(CQV_MivoObject* parent, const CQV_XmlElement& element) override;
    CQV_MivoObject* CreateObjectForElement(const char* pName, const CQV_XmlElement& element) override;
    void WriteObject(CQV_MivoObject* object, CQV_XmlWriter& writer) override;
    bool ReadObject(CQV_MivoObject* object, const CQV_XmlElement& element) override;
    void WriteObjectElement(CQV_MivoObject* object, CQV_XmlWriter& writer) override;
    void WriteGroup(CQV_MivoObject* group, CQV_XmlWriter& writer) override;
    bool ReadGroup(CQV_MivoObject* group, const CQV_XmlElement& element) override;
    void WriteObjectShape(CQV_MivoObject* shape, CQV_XmlWriter& writer) override;
    bool ReadObjectShape(CQV_MivoObject* shape, const CQV_XmlElement& element) override;
    void WriteStyleAttributes(CQV_MivoObject* object, CQV_XmlWriter& writer) override;
    bool ReadStyleAttributes(CQV_MivoObject* object, const CQV_XmlElement& element) override;
    void WriteNameAttributes(CQV_MivoObject* object, CQV_XmlWriter& writer) override;
    bool ReadNameAttributes(CQV_MivoObject* object, const CQV_XmlElement& element) override;
    // The pen named by colour, name and set in the default pen sets, or none.
    void ReadPenAttributes(CQV_MivoObject* object, const CQV_XmlElement& element);
    // The dash style, found among the registered styles or registered.
    void ReadLineStyleAttributes(CQV_MivoObject* object, const CQV_XmlElement& element);
    void WriteTransform(CQV_MivoObject* object, CQV_XmlWriter& writer) override;
    bool ReadTransform(CQV_MivoObject* object, const CQV_XmlElement& element) override;
    void WritePathList(CQV_MivoObject* object, CQV_XmlWriter& writer) override;
    bool ReadPathList(CQV_MivoObject* object, const CQV_XmlElement& element) override;
    bool ReadSubPath(CQV_MivoObject* object, const CQV_XmlElement& element) override;
    bool ReadObjectElement(CQV_MivoObject* object, const CQV_XmlElement& element) override;
    void WriteFont(const CQV_MivoFontRef& font, CQV_XmlWriter& writer) override;
    bool ReadFont(CQV_MivoFontRef& font, const CQV_XmlElement& element) override;
    void WriteGlyph(CQV_MivoObject* glyph, CQV_XmlWriter& writer) override;
    bool ReadGlyph(CQV_MivoObject* glyph, const CQV_XmlElement& element) override;
    bool ReadGlyphTransform(CQV_MivoObject* glyph, const CQV_XmlElement& element) override;
    bool ReadPathTransform(CQV_MivoObject* glyph, const CQV_XmlElement& element);
    bool ReadHiliteBox(CQV_MivoObject* glyph, const CQV_XmlElement& element) override;
    void WriteTextGroup(CQV_MivoObject* text, CQV_XmlWriter& writer) override;
    bool ReadTextGroup(CQV_MivoObject* text, const CQV_XmlElement& element) override;
    void WriteGroupPath(CQV_MivoObject* group, CQV_XmlWriter& writer) override;
    bool ReadGroupPath(CQV_MivoObject* group, const CQV_XmlElement& element) override;
    void WriteImage(CQV_MivoObject* image, CQV_XmlWriter& writer) override;
    bool ReadImage(CQV_MivoObject* image, const CQV_XmlElement& element) override;
    bool ReadImageLegacy(CQV_MivoObject* image, const CQV_XmlElement& element) override;
    // The effect companions of an object, each only when the object has it.
    void WriteEffects(CQV_MivoObject* object, CQV_XmlWriter& writer);
    // Reads a companion element into the object; false for any other name.
    bool ReadEffect(CQV_MivoObject* object, const CQV_XmlElement& child, const CQV_String& name);
    void WriteRhinestone(CQV_MivoObject* object, CQV_XmlWriter& writer) override;
    bool ReadRhinestone(CQV_MivoObject* object, const CQV_XmlElement& element) override;
    void WriteLattice(CQV_MivoObject* object, CQV_XmlWriter& writer) override;
    bool ReadLattice(CQV_MivoObject* object, const CQV_XmlElement& element) override;
    void WriteLineFill(CQV_MivoObject* object, CQV_XmlWriter& writer) override;
    bool ReadLineFill(CQV_MivoObject* object, const CQV_XmlElement& element) override;
    void WritePierce(CQV_MivoObject* object, CQV_XmlWriter& writer) override;
    bool ReadPierce(CQV_MivoObject* object, const CQV_XmlElement& element) override;
    void WritePatternFill(CQV_MivoObject* object, CQV_XmlWriter& writer) override;
    bool ReadPatternFill(CQV_MivoObject* object, const CQV_XmlElement& element) override;
    bool ReadPatternFillLegacy(CQV_MivoObject* object, const CQV_XmlElement& element) override;
    void WriteGradientFill(CQV_MivoObject* object, CQV_XmlWriter& writer) override;
    bool ReadGradientFill(CQV_MivoObject* object, const CQV_XmlElement& element) override;
    void WriteMaterialPreset(CQV_MivoObject* object, CQV_XmlWriter& writer) override;
    bool ReadMaterialPreset(CQV_MivoObject* object, const CQV_XmlElement& element) override;
    // The root with its transform and children; no reader reads it back.
    void WriteRoot(CQV_MivoObject* root, CQV_XmlWriter& writer);
    // Adds the element's "id" to the object's id list.
    bool ReadObjectId(CQV_MivoObject* object, const CQV_XmlElement& element) override;
    // The name of the path-list child the object readers take.
    virtual const char* PathListElement() const { return "path_list"; }
    // One point string into one sub-path of the object; null when the string is broken.
    // The keys undo the masking the writer added to every coordinate.
    CQV_MivoSubPath* ParsePoints(CQV_MivoObject* object, const char* pText, uint32_t listKey, uint32_t subKey,
                                 int index);
    // The point string's tokens. Each moves the cursor past what it read.
    static void SkipSpaces(const char*& p);
    // The node type of a kind letter and its ":"; -1 when either is wrong.
    static int ReadPointKind(const char*& p);
    // Two coordinates, each ended by "," or white space, unmasked with their offsets.
    static bool ReadCoordinatePair(const char*& p, double offsetX, double offsetY, double& x, double& y);

    // ---- added by version 5
    void WriteLayerPresets(CQV_MivoProjectInfo& info, CQV_XmlWriter& writer);
    bool ReadLayerPresets(const CQV_XmlElement& element);
    bool ReadTiles(CQV_MivoPage* page, const CQV_XmlElement& element);
    void WriteTiles(CQV_MivoPage* page, CQV_XmlWriter& writer);
    bool ReadTile(CQV_MivoTilingData& layout, const CQV_XmlElement& element);
    bool ReadCanvas(CQV_MivoPage* page, const CQV_XmlElement& element);
    void WriteCanvas(CQV_MivoPage* page, CQV_XmlWriter& writer);
    bool ReadGuides(CQV_MivoPage* page, const CQV_XmlElement& element);
    bool ReadGuide(CQV_MivoGuideline& guide, const CQV_XmlElement& element);
    void WriteGuides(CQV_MivoPage* page, CQV_XmlWriter& writer);
    void WriteGroupCanvas(CQV_MivoObject* canvas, CQV_XmlWriter& writer);
    bool ReadGroupCanvas(CQV_MivoObject* canvas, const CQV_XmlElement& element);
    // The layered page layout of older files, read only.
    bool ReadPageLayers(CQV_MivoPage* page, const CQV_XmlElement& element) override;
    bool ReadLayers(CQV_MivoObject* parent, const CQV_XmlElement& element);
    bool ReadLayer(CQV_MivoObject* parent, const CQV_XmlElement& element);
    bool ReadLayerAttributes(QV_MIVO_LAYER_ATTRIBUTES& attributes, const CQV_XmlElement& element);
    bool ReadLayerObjects(CQV_MivoObject* parent, const CQV_XmlElement& element,
                          const QV_MIVO_LAYER_ATTRIBUTES& attributes);
    bool ReadLayerFolder(CQV_MivoObject* parent, const CQV_XmlElement& element);
    // The folder object of a folder's "objects": its first "group" or "group_path", or
    // null. The member ids of such a group are listed, not resolved.
    CQV_MivoObject* ReadLayerFolderObjects(const CQV_XmlElement& element);
    CQV_MivoObject* ReadLayerGroup(const CQV_XmlElement& element, std::vector<int64_t>& memberIds);
    CQV_MivoObject* ReadLayerGroupPath(const CQV_XmlElement& element, std::vector<int64_t>& memberIds);

    void WriteGroupFolder(CQV_MivoObject* folder, CQV_XmlWriter& writer);
    bool ReadGroupFolder(CQV_MivoObject* folder, const CQV_XmlElement& element);

protected:
    void WriteLayerPresetsHook(CQV_MivoProjectInfo& info, CQV_XmlWriter& writer) override
    {
        WriteLayerPresets(info, writer);
    }
    bool ReadLayerPresetsHook(const CQV_XmlElement& element) override { return ReadLayerPresets(element); }
    // An element with the shared attributes and, for containers, the children.
    void WriteContainer(const char* pName, CQV_MivoObject* object, CQV_XmlWriter& writer);
    void WriteChildren(CQV_MivoObject* object, CQV_XmlWriter& writer);
    // The children a version writes: one without clip modes reads a clip group as a
    // plain group, which would draw its clip outline as a shape, so the outline stays
    // out and the content comes back unclipped.
    std::vector<CQV_MivoObject*> WrittenChildren(const CQV_MivoObject* object) const;
    void AttachReadChildren(CQV_MivoObject* parent, const std::vector<CQV_MivoObject*>& children);
    // Deletes an object read but not kept, and every reference the read holds to it.
    void DropReadObject(CQV_MivoObject* object);
    // False (and noted in the state) when one more level of nesting is beyond the cap.
    bool NoteDepth();

    // The point string of one sub-path, its coordinates masked with the two keys.
    void WritePoints(const CQV_MivoSubPath* subPath, uint32_t listKey, uint32_t subKey, int index,
                     CQV_XmlWriter& writer);

public:
    // Keeps texts without glyphs: undo records hold them (a text the text tool emptied
    // and then removed must come back as it was).
    bool m_bKeepEmptyTexts = false;
    // Undo records name a font file by its path: a step must give back the very font,
    // and its file stays on this machine.
    bool m_bFontPaths = false;
    // Undo records keep a dash's phase ("stroke_phase"); project files have no place
    // for it and are written without it.
    bool m_bDashPhase = false;

protected:
    // The pen's attributes when the object has a pen, the dash's when it has a line style.
    void WritePenAttributes(CQV_MivoObject* object, CQV_XmlWriter& writer);
    void WriteLineStyleAttributes(CQV_MivoObject* object, CQV_XmlWriter& writer);
    void WriteIdAttributes(CQV_MivoObject* object, CQV_XmlWriter& writer);
    // A page read for insertion: the import suffix on its name and a fresh id.
    void PrepareInsertedPage(CQV_MivoData* document, CQV_MivoPage* page);
    // A path list's em size and masking key.
    void ReadPathListHead(CQV_MivoObject* object, const CQV_XmlElement& element);
    // The font metrics of a glyph, "ascent" to "em_ymax", as every version writes them.
    void WriteGlyphMetrics(CQV_MivoObjectGlyph* glyph, CQV_XmlWriter& writer);
    bool m_bStoneAutoAdjust = true;  // "aa" of "rhinestone", which versions 2 and 4 lack
    // Page guides and canvases, image crops, clip modes and glyph fit modes: the
    // features versions 2 and 4 lack.
    bool m_bLaterFeatures = true;
    // The attributes versions 2 and 3 lack: alphas, stroke width, miter, caps and joins,
    // the tool, "flexcut", the applied and defined radial gradient points, glyph
    // justification and arch glyphs, the page's registration marks and images named
    // relative to the project.
    bool m_bVersion5Attributes = true;
    // A group path fails when one of its objects fails, where version 5 skips it.
    bool m_bStrictGroupPath = false;
    // Glyphs keep the "line" of the file; otherwise a plain text numbers its lines.
    bool m_bStoredLines = false;
    // The body and sub-path element names, and the masking offset of one coordinate.
    virtual const char* BodyElement() const { return "mivo5_data"; }
    virtual const char* SubPathElement() const { return "pth"; }
    virtual double PointMaskOffset(uint32_t listKey, uint32_t subKey, int index, int position, int axis) const;
    // The "tool_type" word of a tool code; empty for a code the version has no word for.
    virtual const char* ToolWord(int32_t code) const;
    uint32_t m_nListKey = 0;  // the masking key of the path list being read
    int m_nDepth = 0;  // object nesting while reading, bounded against hostile files
};

// Version 1: read only. Its body "cricut_data" holds a cartridge design, which opens
// as one new page of ordinary shapes and groups.
class CQV_MivoVeskV1 : public CQV_MivoVesk {
public:
    using CQV_MivoVesk::CQV_MivoVesk;
    bool Load(const CQV_Path& path, CQV_MivoData* document, uint32_t flags) override;
    // No version-1 file is ever written: saving fails rather than report a file it did
    // not write.
    bool Save(const CQV_Path&, CQV_MivoData*, uint32_t) override
    {
        m_nError = kMivoVeskErrorCreate;
        return false;
    }
    bool ReadDocument(CQV_MivoData* document, const CQV_XmlElement& element) override;
    // The design of the "cricut_data" element as one more page of the document.
    virtual bool ReadCricutData(CQV_MivoData* document, const CQV_XmlElement& element);
};
