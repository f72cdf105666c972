#pragma once
// The native project file (XML, versions 1 to 5): one class per version over a common
// base. Documents, pages and objects write and read themselves through the per-element
// operations, so the undo manager and the auto-save can use single elements on their
// own files. The facades pick the version by the file's extension.

#include <cstdint>
#include <memory>

#include "app/files/project/CQV_MivoVeskState.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_XmlReader.h"

class CQV_MivoData;
class CQV_MivoPage;
class CQV_MivoObject;
class CQV_MivoProjectInfo;
class CQV_MivoFontRef;
class CQV_MivoSubPath;
class CQV_ImagePng;
class CQV_XmlWriter;

// Load flags.
// Snapshot: the file's pages take the places of the document's pages of the same ids.
enum : uint32_t { kMivoVeskLoadInsert = 1, kMivoVeskLoadSnapshot = 2, kMivoVeskLoadPagesApart = 8 };
// Save flags.
enum : uint32_t {
    kMivoVeskSavePagePreview = 1,
    kMivoVeskSaveBare = 2,
    kMivoVeskSaveNoPreview = 4,
    kMivoVeskSaveImageReferences = 8,
};
// Error codes of m_nError.
enum : int {
    kMivoVeskErrorNone = 0,
    kMivoVeskErrorNotProject = 1,
    kMivoVeskErrorPreview = 5,
    kMivoVeskErrorCreate = 6,
    kMivoVeskErrorDamaged = 7,  // not well-formed, and nothing of a project could be read
    kMivoVeskErrorOldVersion = 8,  // a project of versions 1 to 4, which are not read here
    kMivoVeskErrorOtherVersion = 9,  // a current project under another version's extension
    kMivoVeskErrorTiles = 10,  // a page laid out in more tiles than a layout holds
};

// The text id of the message for an error code; 0 for none.
unsigned long Mivo_VeskErrorTextId(int error);
// The text id of what a read that succeeded has to tell (parts left out), or 0.
unsigned long Mivo_VeskWarningTextId(const CQV_MivoVeskState& state);

class CQV_MivoVesk {
public:
    explicit CQV_MivoVesk(int nVersionId = -1);
    CQV_MivoVesk(const CQV_MivoVesk&) = delete;
    CQV_MivoVesk& operator=(const CQV_MivoVesk&) = delete;
    virtual ~CQV_MivoVesk();

    // True when the file holds the root element "mivora".
    virtual bool DetectVersion(const CQV_Path& path);
    virtual bool Load(const CQV_Path& path, CQV_MivoData* document, uint32_t flags);
    // The embedded preview picture decoded into the image.
    virtual bool ReadPreview(const CQV_Path& path, CQV_ImagePng& image);
    // The PNG bytes of the file's first "preview", undecoded; false when it has none.
    static bool ReadPreviewBytes(const CQV_Path& path, std::string& png);
    // The project's help into the record, its files extracted into the folder.
    virtual bool ReadProjectHelp(const CQV_Path& path, const CQV_Path& folder, CQV_MivoProjectInfo& info);
    virtual bool Save(const CQV_Path& path, CQV_MivoData* document, uint32_t flags);
    virtual void OnStartElement(const char* pName, const char** ppAttributes);
    virtual void OnEndElement(const char* pName);
    // Repairs the broken second line of an older edition in the parsed copy only: the
    // user's file is never rewritten by opening it. The repaired text is in m_Repaired.
    virtual bool UpgradeOldFile(const CQV_Path& path);

    // ---- per-element operations: writers write one element, readers answer whether
    // the element was read. The base writes nothing and reads nothing.
    virtual void WriteFont(const CQV_MivoFontRef& font, CQV_XmlWriter& writer);
    virtual bool ReadFont(CQV_MivoFontRef& font, const CQV_XmlElement& element);
    virtual void WriteProjectNotes(const CQV_MivoProjectInfo& info, CQV_XmlWriter& writer);
    virtual bool ReadProjectNotes(CQV_MivoProjectInfo& info, const CQV_XmlElement& element);
    virtual void WriteProjectHelp(const CQV_MivoProjectInfo& info, CQV_XmlWriter& writer);
    virtual bool ReadProjectHelpElement(CQV_MivoProjectInfo& info, const CQV_XmlElement& element);
    virtual void WriteDocument(CQV_MivoData* document, CQV_XmlWriter& writer);
    virtual bool ReadDocument(CQV_MivoData* document, const CQV_XmlElement& element);
    virtual bool ReadPages(CQV_MivoData* document, const CQV_XmlElement& element);
    virtual void WritePage(CQV_MivoPage* page, CQV_XmlWriter& writer);
    virtual void WriteSelection(CQV_MivoPage* page, CQV_XmlWriter& writer);
    virtual bool ReadPage(CQV_MivoPage* page, const CQV_XmlElement& element);
    virtual bool ReadSelection(CQV_MivoPage* page, const CQV_XmlElement& element);
    virtual bool ReadPageLayers(CQV_MivoPage* page, const CQV_XmlElement& element);
    virtual bool ReadObjects(CQV_MivoObject* parent, const CQV_XmlElement& element);
    virtual CQV_MivoObject* CreateObjectForElement(const char* pName, const CQV_XmlElement& element);
    virtual void WriteObject(CQV_MivoObject* object, CQV_XmlWriter& writer);
    virtual bool ReadObject(CQV_MivoObject* object, const CQV_XmlElement& element);
    virtual void WriteObjectElement(CQV_MivoObject* object, CQV_XmlWriter& writer);
    virtual bool ReadObjectElement(CQV_MivoObject* object, const CQV_XmlElement& element);
    virtual void WriteGroup(CQV_MivoObject* group, CQV_XmlWriter& writer);
    virtual bool ReadGroup(CQV_MivoObject* group, const CQV_XmlElement& element);
    virtual bool ReadObjectId(CQV_MivoObject* object, const CQV_XmlElement& element);
    virtual void WriteObjectShape(CQV_MivoObject* shape, CQV_XmlWriter& writer);
    virtual bool ReadObjectShape(CQV_MivoObject* shape, const CQV_XmlElement& element);
    virtual void WriteGlyph(CQV_MivoObject* glyph, CQV_XmlWriter& writer);
    virtual bool ReadGlyph(CQV_MivoObject* glyph, const CQV_XmlElement& element);
    virtual bool ReadGlyphTransform(CQV_MivoObject* glyph, const CQV_XmlElement& element);
    virtual bool ReadHiliteBox(CQV_MivoObject* glyph, const CQV_XmlElement& element);
    virtual void WriteTextGroup(CQV_MivoObject* text, CQV_XmlWriter& writer);
    virtual bool ReadTextGroup(CQV_MivoObject* text, const CQV_XmlElement& element);
    virtual void WriteGroupPath(CQV_MivoObject* group, CQV_XmlWriter& writer);
    virtual bool ReadGroupPath(CQV_MivoObject* group, const CQV_XmlElement& element);
    virtual void WriteImage(CQV_MivoObject* image, CQV_XmlWriter& writer);
    virtual bool ReadImage(CQV_MivoObject* image, const CQV_XmlElement& element);
    virtual bool ReadImageLegacy(CQV_MivoObject* image, const CQV_XmlElement& element);
    virtual void WriteStyleAttributes(CQV_MivoObject* object, CQV_XmlWriter& writer);
    virtual bool ReadStyleAttributes(CQV_MivoObject* object, const CQV_XmlElement& element);
    virtual void WriteNameAttributes(CQV_MivoObject* object, CQV_XmlWriter& writer);
    virtual bool ReadNameAttributes(CQV_MivoObject* object, const CQV_XmlElement& element);
    virtual void WriteTransform(CQV_MivoObject* object, CQV_XmlWriter& writer);
    virtual bool ReadTransform(CQV_MivoObject* object, const CQV_XmlElement& element);
    virtual void WritePathList(CQV_MivoObject* object, CQV_XmlWriter& writer);
    virtual bool ReadPathList(CQV_MivoObject* object, const CQV_XmlElement& element);
    virtual bool ReadSubPath(CQV_MivoObject* object, const CQV_XmlElement& element);
    virtual CQV_MivoSubPath* ReadPathPoint(CQV_MivoSubPath* subPath, const CQV_XmlElement& element);
    virtual void WriteRhinestone(CQV_MivoObject* object, CQV_XmlWriter& writer);
    virtual bool ReadRhinestone(CQV_MivoObject* object, const CQV_XmlElement& element);
    virtual void WriteLattice(CQV_MivoObject* object, CQV_XmlWriter& writer);
    virtual bool ReadLattice(CQV_MivoObject* object, const CQV_XmlElement& element);
    virtual void WriteLineFill(CQV_MivoObject* object, CQV_XmlWriter& writer);
    virtual bool ReadLineFill(CQV_MivoObject* object, const CQV_XmlElement& element);
    virtual void WritePierce(CQV_MivoObject* object, CQV_XmlWriter& writer);
    virtual bool ReadPierce(CQV_MivoObject* object, const CQV_XmlElement& element);
    virtual void WritePatternFill(CQV_MivoObject* object, CQV_XmlWriter& writer);
    virtual bool ReadPatternFill(CQV_MivoObject* object, const CQV_XmlElement& element);
    virtual bool ReadPatternFillLegacy(CQV_MivoObject* object, const CQV_XmlElement& element);
    virtual void WriteGradientFill(CQV_MivoObject* object, CQV_XmlWriter& writer);
    virtual bool ReadGradientFill(CQV_MivoObject* object, const CQV_XmlElement& element);
    virtual void WriteMaterialPreset(CQV_MivoObject* object, CQV_XmlWriter& writer);
    virtual bool ReadMaterialPreset(CQV_MivoObject* object, const CQV_XmlElement& element);

    CQV_MivoVeskState m_State;
    // Set before Load: the parsed file is kept in m_pParseTree after the read instead
    // of being freed there, for a caller that frees it where it costs no waiting.
    bool m_bKeepParseTree = false;
    std::unique_ptr<CQV_XmlReader> m_pParseTree;
    bool m_bRootSeen = false;
    int m_nElementSet = 0;
    int m_nError = kMivoVeskErrorNone;

protected:
    // The state's options from Load's flags, the error cleared.
    void PrepareLoad(const CQV_Path& path, CQV_MivoData* document, uint32_t flags);
    // After the parse: the page-name suffix of an insert and the root's children; false
    // (the error set) when the file did not parse or holds no element.
    bool TakeParsedRoot(bool parsed, const CQV_Path& path, CQV_MivoData* document, uint32_t flags,
                        CQV_XmlReader& reader, CQV_XmlElementList& children);
    // The frame of Load shared by versions 3 to 5: parse (repairing an old header once),
    // then walk "mivora" and hand its body element to ReadDocument.
    bool LoadFrame(const CQV_Path& path, CQV_MivoData* document, uint32_t flags, const char* pBodyElement,
                   bool bLayerPresets);
    // The frame of Save shared by versions 3 to 5: preview, notes, help and the body,
    // written to a temporary file that replaces the target only when all went well.
    bool SaveFrame(const CQV_Path& path, CQV_MivoData* document, uint32_t flags, uint32_t saveOptionMask);
    virtual void WriteLayerPresetsHook(CQV_MivoProjectInfo&, CQV_XmlWriter&) {}
    virtual bool ReadLayerPresetsHook(const CQV_XmlElement&) { return true; }

    std::string m_Repaired;  // the repaired text of an old file, parsed in place of it
};

// The embedded preview of a saved project: 240 x 240 pixels.
enum : int { kMivoVeskPreviewSize = 240 };
// Renders the preview PNG of a document; empty when rendering failed.
std::string Mivo_RenderProjectPreviewPng(CQV_MivoData* document, uint32_t flags);

class CQV_MivoVeskReader {
public:
    virtual ~CQV_MivoVeskReader();
    bool DetectVersion(const CQV_Path& path);
    bool Load(const CQV_Path& path, CQV_MivoData* document, uint32_t flags);
    bool ReadPreview(const CQV_Path& path, CQV_ImagePng& image);
    // The parsed file of the last Load, when m_bKeepParseTree asked for it to be kept.
    std::unique_ptr<CQV_XmlReader> TakeParseTree();
    // A new version object for the path's extension (never null).
    static CQV_MivoVesk* CreateForExtension(const CQV_Path& path);

    std::unique_ptr<CQV_MivoVesk> m_pVesk;
    bool m_bKeepParseTree = false;
};

class CQV_MivoVeskWriter {
public:
    virtual ~CQV_MivoVeskWriter();
    // False without writing when no version writes the path's extension.
    bool Save(const CQV_Path& path, CQV_MivoData* document, uint32_t flags);
    // Null for an extension no version writes.
    static CQV_MivoVesk* CreateForExtension(const CQV_Path& path);
    // The error of the last Save: the version object's, or 6 when none was made.
    int GetError() const;

    std::unique_ptr<CQV_MivoVesk> m_pVesk;
};
