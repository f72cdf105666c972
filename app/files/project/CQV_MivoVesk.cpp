/*
 * Loads and saves project files through a frame shared by the format versions. The facades at the
 * end pick a version class by file extension; LoadFrame and SaveFrame handle the outer elements
 * and leave the body to the virtual ReadDocument and WriteDocument. Results are kept in m_nError
 * and m_State, which stay readable because a facade holds its object until its next call. A load
 * tries a plain parse first, then a repair of an old header, then a recovering parse.
 */
#include "app/files/project/CQV_MivoVesk.h"

#include <expat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectCanvas.h"
#include "app/document/CQV_MivoPage.h"
#include "app/records/CQV_MivoProjectInfo.h"
#include "app/files/project/CQV_MivoVeskV2.h"
#include "app/files/project/CQV_MivoVeskV3.h"
#include "app/files/project/CQV_MivoVeskV4.h"
#include "app/files/project/CQV_MivoVeskV5.h"
#include "app/files/common/CQV_MivoVesk_p.h"
#include "toolkit/core/CQV_BitReader.h"
#include "toolkit/core/CQV_XmlReaderSAX.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "toolkit/core/QV_SafeWrite.h"
#include "toolkit/graphics/CQV_ImagePng.h"

namespace {

// Expat hands back the pointer given to XML_SetUserData. It was stored as a CQV_MivoVesk pointer,
// and the cast has to name that same type.
void VeskStartElement(void* user, const char* name, const char** attributes)
{
    static_cast<CQV_MivoVesk*>(user)->OnStartElement(name, attributes);
}

void VeskEndElement(void* user, const char* name) { static_cast<CQV_MivoVesk*>(user)->OnEndElement(name); }

bool ReadWholeFile(const CQV_Path& path, std::string& out)
{
    std::ifstream in(path.GetPathString(), std::ios::binary);
    if (!in)
        return false;
    // In blocks: byte by byte through stream iterators was a tenth of a small file's load.
    out.clear();
    char block[16384];
    // The last, short block sets the fail state but still has bytes to take. A file of 20000 bytes
    // gives 16384 and then 3616, after which the stream has failed and the loop ends.
    while (in.read(block, sizeof block) || in.gcount() > 0) {
        out.append(block, static_cast<size_t>(in.gcount()));
        if (!in)
            break;
    }
    // Reaching the end also sets the fail bit, so the test is for bad, a real read error. An empty
    // file succeeds with an empty text.
    return !in.bad();
}

// The objects of a document, glyphs and page canvases included.
int64_t CountObjects(const CQV_MivoData* document)
{
    int64_t count = 0;
    // A list of pending objects instead of recursion, so deeply nested groups cannot exhaust the
    // call stack.
    std::vector<const CQV_MivoObject*> todo;
    for (const CQV_MivoPage* page : document->m_Pages) {
        todo.push_back(page->m_pRoot);
        if (page->m_pCanvas)
            todo.push_back(page->m_pCanvas);
        // The root is pushed like any object and taken off again here. A page with a canvas and
        // three plain objects under its root counts -1 + 5 = 4.
        count -= 1;  // the root is no object of the file
    }
    while (!todo.empty()) {
        const CQV_MivoObject* object = todo.back();
        todo.pop_back();
        ++count;
        for (const CQV_MivoObject* child : object->m_Children)
            todo.push_back(child);
    }
    return count;
}

// The object elements a project file's bytes hold.
int64_t CountObjectTags(const CQV_Path& path)
{
    // Scans the raw bytes, because this is needed for files the parser could not read in full. An
    // unreadable file counts as 0.
    std::string text;
    if (!ReadWholeFile(path, text))
        return 0;
    static const char* const kNames[] = {"shape", "group", "group_text", "group_text_vert", "group_text_arch",
                                          "group_text_path", "group_path", "group_folder", "group_canvas",
                                          "image", "glyph"};
    int64_t count = 0;
    for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        // The name runs to the first character that is neither alphanumeric nor an underscore, so
        // "group_text" is not mistaken for "group". After the '<' of an end tag comes a slash,
        // which leaves an empty name; an element with an end tag is therefore counted once.
        size_t end = at + 1;
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
            ++end;
        const std::string_view name(text.data() + at + 1, end - at - 1);
        for (const char* known : kNames)
            if (name == known) {
                ++count;
                break;
            }
    }
    return count;
}

// Whether the file's last tag is the end of a project file's root.
bool EndsAsProject(const CQV_Path& path)
{
    // Opening at the end makes tellg give the file's size.
    std::ifstream in(path.GetPathString(), std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff size = in.tellg();
    // The two end tags take 9 + 6 = 15 bytes, which leaves 49 of the 64 for white space around
    // them. With more than that the file does not pass as complete.
    const std::streamoff take = std::min<std::streamoff>(size, 64);
    std::string tail(static_cast<size_t>(take), '\0');
    in.seekg(size - take);
    if (!in.read(tail.data(), take))
        return false;
    while (!tail.empty() && std::isspace(static_cast<unsigned char>(tail.back())))
        tail.pop_back();
    auto endsWith = [&tail](const std::string& end) {
        return tail.size() >= end.size() && tail.compare(tail.size() - end.size(), end.size(), end) == 0;
    };
    // The writer's wrapper ends after the root; without the wrapper the root ends last.
    std::string head(5, '\0');
    in.seekg(0);
    // A file shorter than five bytes fails this read and counts as unwrapped; it is too short for
    // the end tag as well.
    const bool wrapped = in.read(head.data(), 5) && head == "<xml ";
    if (!wrapped)
        return endsWith("</mivora>");
    if (!endsWith("</xml>"))
        return false;
    // Six characters are the length of "</xml>". With them and the white space before them gone,
    // the text must end with the project's own end tag.
    tail.resize(tail.size() - 6);
    while (!tail.empty() && std::isspace(static_cast<unsigned char>(tail.back())))
        tail.pop_back();
    return endsWith("</mivora>");
}

}  // namespace

CQV_MivoVesk::CQV_MivoVesk(int nVersionId) : m_nElementSet(nVersionId) {}

CQV_MivoVesk::~CQV_MivoVesk() = default;

// Tells whether a mivora element turns up; no version number is read. The file goes to expat in
// small blocks, so a large project is left after its first few hundred bytes when the element
// stands near the top.
bool CQV_MivoVesk::DetectVersion(const CQV_Path& path)
{
    m_bRootSeen = false;
    FILE* file = std::fopen(path.GetPathString().c_str(), "rb");
    if (!file)
        return false;
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser) {
        std::fclose(file);
        return false;
    }
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, &VeskStartElement, &VeskEndElement);
    char block[256];
    for (;;) {
        const size_t n = std::fread(block, 1, sizeof(block), file);
        // A short block marks the end. When the size is a multiple of 256, one more read returns 0
        // bytes and expat gets an empty final block.
        const bool last = n < sizeof(block);
        // An error stops the search but does not take back an element already seen in the same
        // block.
        if (XML_Parse(parser, block, static_cast<int>(n), last) == XML_STATUS_ERROR)
            break;
        if (m_bRootSeen || last)
            break;
    }
    XML_ParserFree(parser);
    std::fclose(file);
    return m_bRootSeen;
}

void CQV_MivoVesk::OnStartElement(const char* pName, const char**)
{
    // The depth is not looked at, because the project element can stand inside an outer xml
    // element.
    if (pName && !std::strcmp(pName, "mivora"))
        m_bRootSeen = true;
}

void CQV_MivoVesk::OnEndElement(const char*) {}

// The base class has no format: loading through it fails, and saving reports success without
// touching the file.
bool CQV_MivoVesk::Load(const CQV_Path&, CQV_MivoData*, uint32_t) { return false; }

bool CQV_MivoVesk::Save(const CQV_Path&, CQV_MivoData*, uint32_t) { return true; }

// Looks for the one element through the SAX reader instead of building the tree of the whole
// project. A missing element, a missing attribute and empty data all come back as false with png
// empty.
bool CQV_MivoVesk::ReadPreviewBytes(const CQV_Path& path, std::string& png)
{
    png.clear();
    CQV_XmlReaderSAX reader;
    if (!reader.Open(path))
        return false;
    QV_SAX_ELEMENT* element = reader.FindElement("preview");
    if (!element)
        return false;
    unsigned long length = 0;
    char* bytes = QV_SaxGetAttributeBase64(element, "data", &length);
    if (bytes && length > 0)
        png.assign(bytes, length);
    // The decoded buffer belongs to this method and has been copied by now; delete[] on null does
    // nothing.
    delete[] bytes;
    return !png.empty();
}

bool CQV_MivoVesk::ReadPreview(const CQV_Path& path, CQV_ImagePng& image)
{
    std::string png;
    if (!ReadPreviewBytes(path, png))
        return false;
    // Tried on a scratch image first: a broken picture leaves the caller's as it was.
    CQV_ImagePng scratch;
    const auto* data = reinterpret_cast<const uint8_t*>(png.data());
    return scratch.LoadFromMemory(data, png.size(), 0) && image.LoadFromMemory(data, png.size(), 0);
}

// Takes the help out of a project file without loading a document. The result says that the
// element was found: an unknown type or empty data still gives true.
bool CQV_MivoVesk::ReadProjectHelp(const CQV_Path& path, const CQV_Path& folder, CQV_MivoProjectInfo& info)
{
    CQV_XmlReaderSAX reader;
    if (!reader.Open(path))
        return false;
    QV_SAX_ELEMENT* element = reader.FindElement("project_help");
    if (!element)
        return false;
    const char* type = QV_SaxGetAttribute(element, "type");
    if (type && !std::strcmp(type, "text")) {
        info.m_HelpType = 1;
        if (const char* txt = QV_SaxGetAttribute(element, "txt")) {
            info.m_HelpText = txt;
            info.WriteHelpPage(folder);
        }
    } else if (type && !std::strcmp(type, "html")) {
        info.m_HelpType = 2;
        unsigned long length = 0;
        char* bytes = QV_SaxGetAttributeBase64(element, "data", &length);
        if (bytes && length > 0) {
            CQV_BitReaderLittleEndian stream;
            // The stream works on the decoded buffer without owning it. Its block ends before the
            // delete[] below, so it is gone before its memory is.
            if (stream.OpenMemory(reinterpret_cast<uint8_t*>(bytes), static_cast<int64_t>(length), kQV_BitReaderBorrowed))
                info.ReadHelpFiles(stream, folder);
        }
        delete[] bytes;
    }
    return true;
}

// Rebuilds the start of an old file whose second line closes the product attribute with two
// quotes, which no XML parser accepts. The result is left in m_Repaired for LoadFrame to parse; a
// file that does not fit the pattern leaves it empty.
bool CQV_MivoVesk::UpgradeOldFile(const CQV_Path& path)
{
    m_Repaired.clear();
    std::string text;
    if (!ReadWholeFile(path, text))
        return false;
    const size_t first = text.find('\n');
    // The position of the first line break is also the length of the first line, so both lines are
    // held to 511 characters and a file of another kind is turned down early.
    if (first == std::string::npos || first > 511)
        return false;
    const size_t second = text.find('\n', first + 1);
    if (second == std::string::npos || second - first - 1 > 511)
        return false;
    if (text.substr(first + 1, second - first - 1).find("\"pexa\"\"") == std::string::npos)
        return false;
    m_Repaired = "<xml version=\"1.0\">\n<mivora version_major=\"1\" version_minor=\"0\" product=\"pexa\">\n";
    // Both header lines are replaced by well-formed ones and everything after the second line
    // break is copied unchanged.
    m_Repaired.append(text, second + 1, std::string::npos);
    return true;
}

// Translates the caller's flags into those of the state and must run before any parsing. It does
// not clear m_bRecovered, m_nBodyVersion or the loss count, so an object serves one load; the
// reader facade makes a new one each time.
void CQV_MivoVesk::PrepareLoad(const CQV_Path& path, CQV_MivoData* document, uint32_t flags)
{
    m_State.m_FilePath = path;
    m_nError = kMivoVeskErrorNone;
    m_State.m_LoadFlags = 0;
    if (flags & kMivoVeskLoadInsert)
        m_State.m_LoadFlags |= CQV_MivoVeskState::kLoadInsert;
    if (flags & kMivoVeskLoadSnapshot)
        m_State.m_LoadFlags |= CQV_MivoVeskState::kLoadSnapshot;
    // Pages apart has a meaning for inserting alone; without the insert flag it is ignored.
    if ((flags & kMivoVeskLoadInsert) && (flags & kMivoVeskLoadPagesApart))
        m_State.m_LoadFlags |= CQV_MivoVeskState::kLoadReplaceEmptyPage;
    m_State.m_pDocument = document;
    // A whole file read: its picture names are checked (the program's own undo and
    // auto-save records are read element by element and name its own files).
    m_State.m_bWholeFile = true;
}

bool CQV_MivoVesk::TakeParsedRoot(bool parsed, const CQV_Path& path, CQV_MivoData* document, uint32_t flags,
                                  CQV_XmlReader& reader, CQV_XmlElementList& children)
{
    if (!parsed || !document) {
        // A file that exists but could not be parsed is reported as damaged, one that is not there
        // as no project.
        m_nError = path.FileExists() ? kMivoVeskErrorDamaged : kMivoVeskErrorNotProject;
        return false;
    }
    // Set before the body is read, so that the suffix is in place when the pages arrive.
    if (flags & kMivoVeskLoadInsert) {
        CQV_String suffix;
        suffix.Format(" (%s)", path.GetFilenameString(true).c_str());
        document->SetPageNameSuffix(suffix);
    }
    CQV_XmlElement root;
    if (!reader.GetRootElement(root) || !root.GetChildElements(children) || children.GetCount() == 0) {
        m_nError = kMivoVeskErrorNotProject;
        return false;
    }
    return true;
}

// Reads a project in stages: parse, repair or recover if that fails, find the project element,
// then pass the element named by pBodyElement to ReadDocument. Any false return leaves a reason in
// m_nError, and nothing in the document is read before the tree stands.
bool CQV_MivoVesk::LoadFrame(const CQV_Path& path, CQV_MivoData* document, uint32_t flags, const char* pBodyElement,
                             bool bLayerPresets)
{
    PrepareLoad(path, document, flags);

    auto parseTree = std::make_unique<CQV_XmlReader>();
    CQV_XmlReader& reader = *parseTree;
    // Outlives the element handles below, which are gone before it hands the tree on.
    struct KeptTree {
        CQV_MivoVesk& vesk;
        std::unique_ptr<CQV_XmlReader>& tree;
        ~KeptTree()
        {
            // Declared after parseTree, kept is destroyed before it and can still move the tree
            // out. As a destructor it covers the early returns too, so a failed load also hands
            // over its tree when that was asked for.
            if (vesk.m_bKeepParseTree)
                vesk.m_pParseTree = std::move(tree);
        }
    } kept{*this, parseTree};
    bool parsed = reader.OpenFile(path);
    // The file is read again for the repair only after the plain parse has failed. With either of
    // the two lowest flag bits set, neither the repair nor the recovery below is tried.
    if (!parsed && !(flags & 3) && UpgradeOldFile(path))
        parsed = reader.OpenMemory(m_Repaired.data(), static_cast<int>(m_Repaired.size()), true);
    m_Repaired.clear();
    // Damage inside a file that still ends as a project ends (one object's bytes): what
    // stands around it is read and the user is told. A file cut short is refused.
    if (!parsed && document && !(flags & 3) && EndsAsProject(path) &&
        reader.OpenFileRecovering(path, &m_State.m_nDamageLine)) {
        parsed = true;
        // Remembered for three later uses: counting the lost objects, choosing the error when no
        // body is found, and the warning for the user.
        m_State.m_bRecovered = true;
    }
    CQV_XmlElementList children;
    if (!TakeParsedRoot(parsed, path, document, flags, reader, children))
        return false;

    bool rootSeen = false;
    bool undoWithoutPage = false;
    for (int64_t i = 0; i < children.GetCount(); ++i) {
        CQV_XmlElement child;
        CQV_String name;
        if (!children.GetElement(i, child) || !child.GetName(name))
            continue;
        if (mivo_vesk::NameIs(name, "mivora")) {
            rootSeen = true;
            CQV_XmlAttribute major, minor;
            // A missing version attribute counts as 0.
            m_State.m_nVersionMajor = child.GetAttribute("version_major", major) ? major.GetValueLong(0) : 0;
            m_State.m_nVersionMinor = child.GetAttribute("version_minor", minor) ? minor.GetValueLong(0) : 0;
            // Only the first body element is read; what follows it is left alone.
            bool bodyDone = false, bodyRead = false;
            mivo_vesk::ForEachChild(child, nullptr, [&](const CQV_XmlElement& element, const CQV_String& innerName) {
                // The visit cannot be broken off, so a flag makes it pass over the rest. Notes,
                // help and presets are therefore read only when they stand before the body, which
                // is where SaveFrame puts them.
                if (bodyDone)
                    return;
                if (mivo_vesk::NameIs(innerName, "project_notes")) {
                    ReadProjectNotes(document->m_ProjectInfo, element);
                } else if (mivo_vesk::NameIs(innerName, "project_help")) {
                    // Read back what Save writes: the help text would be lost otherwise.
                    ReadProjectHelpElement(document->m_ProjectInfo, element);
                } else if (bLayerPresets && mivo_vesk::NameIs(innerName, "layer_presets")) {
                    ReadLayerPresetsHook(element);
                } else if (mivo_vesk::NameIs(innerName, pBodyElement)) {
                    bodyDone = true;
                    m_State.m_nBodyVersion = mivo_vesk::BodyVersion(innerName);
                    // An insert starts from a document that already has objects, so the gain is
                    // measured. With 40 before, 50 after and 12 object tags in the file, 10 were
                    // read and 2 are lost. The lower bound of 0 covers a reader that makes more
                    // objects than there are tags.
                    const int64_t objectsBefore = CountObjects(document);
                    bodyRead = ReadDocument(document, element);
                    // What the damage took: the objects the bytes name, less those read.
                    if (bodyRead && m_State.m_bRecovered)
                        m_State.m_nLostObjects =
                            std::max<int64_t>(0, CountObjectTags(path) - (CountObjects(document) - objectsBefore));
                } else if (!m_State.m_nBodyVersion) {
                    // Remembers the first sibling that BodyVersion knows as a body, so that a file
                    // of another version gets a fitting error below.
                    m_State.m_nBodyVersion = mivo_vesk::BodyVersion(innerName);
                }
            });
            // The reader's own error comes first. Failing that, a body version below 5 is reported
            // as an old version and version 5 as no project.
            if (bodyDone) {
                // A reader that failed without saying why still failed.
                if (!bodyRead)
                    m_nError = m_State.m_nError                ? m_State.m_nError
                               : m_State.m_nBodyVersion < 5 ? kMivoVeskErrorOldVersion
                                                            : kMivoVeskErrorNotProject;
                return bodyRead;
            }
            // The body of another version, or none: never an empty project in its place.
            if (m_State.m_nBodyVersion == 5)
                m_nError = kMivoVeskErrorOtherVersion;
            else if (m_State.m_nBodyVersion)
                m_nError = kMivoVeskErrorOldVersion;
            else
                m_nError = m_State.m_bRecovered ? kMivoVeskErrorDamaged : kMivoVeskErrorNotProject;
            // The first project element decides the outcome: both ways out of this branch return,
            // and later siblings are not looked at.
            return false;
        } else if (mivo_vesk::NameIs(name, "mivo_undo")) {
            CQV_XmlAttribute page;
            undoWithoutPage = !child.GetAttribute("page", page);
        } else if (mivo_vesk::NameIs(name, "mivo2_data")) {
            // Pages are deleted only when a mivo_undo element without a page attribute came
            // earlier among the siblings, so the order of the two elements matters.
            if (undoWithoutPage)
                document->DeletePages();
            rootSeen = true;
        }
    }
    // A file without the project root is not a project: say so.
    if (!rootSeen)
        m_nError = kMivoVeskErrorNotProject;
    // The mivora branch has returned by now, so true here means that a mivo2_data element was
    // found.
    return rootSeen;
}

// Writes the header, the side information and the preview, then lets WriteDocument add the body of
// the version at hand. The preview is rendered before the file is opened.
bool CQV_MivoVesk::SaveFrame(const CQV_Path& path, CQV_MivoData* document, uint32_t flags, uint32_t saveOptionMask)
{
    m_nError = kMivoVeskErrorNone;
    if (!document) {
        m_nError = kMivoVeskErrorCreate;
        return false;
    }
    // The preview is kept in memory: no fixed-name file in a shared folder.
    std::string preview;
    if (!(flags & kMivoVeskSaveNoPreview)) {
        // A failed preview does not stop the save. The method can return true with
        // kMivoVeskErrorPreview set, so a caller who cares has to look at the error as well.
        preview = Mivo_RenderProjectPreviewPng(document, flags);
        if (preview.empty())
            m_nError = kMivoVeskErrorPreview;
    }
    CQV_XmlWriter writer;
    CQV_FileWriterSettings settings;
    if (!writer.Open(path, settings, true)) {
        m_nError = kMivoVeskErrorCreate;
        return false;
    }
    writer.WriteText("<mivora version_major=\"");
    // The header carries 3.3 whichever version class is saving. LoadFrame takes the body's version
    // from the name of the body element, not from these numbers.
    writer << 3u;
    writer.WriteText("\" version_minor=\"");
    writer << 3u;
    writer.WriteText("\" product=\"pexa3\">\n");
    if (!(flags & kMivoVeskSaveBare)) {
        WriteProjectNotes(document->m_ProjectInfo, writer);
        WriteLayerPresetsHook(document->m_ProjectInfo, writer);
    }
    if (!preview.empty()) {
        writer.WriteText("<preview data=\"");
        // This is the attribute that ReadPreviewBytes looks up and decodes again.
        writer.WriteBase64(preview.data(), static_cast<long>(preview.size()));
        writer.WriteText("\" />\n");
    }
    // Help has to precede the body, since LoadFrame stops reading at the body element.
    if (!(flags & kMivoVeskSaveBare))
        WriteProjectHelp(document->m_ProjectInfo, writer);
    // Moves the caller's flags up three bits and keeps those the version allows: flag 1 becomes 8
    // and flag 2 becomes 16, and each survives only if saveOptionMask contains it.
    m_State.m_SaveFlags = (flags * 8) & saveOptionMask;
    // A whole file for the user: it names no temporary folder.
    m_State.m_bWholeFile = true;
    // Relative image references lead from the file being written.
    m_State.m_FilePath = path;
    WriteDocument(document, writer);
    writer.WriteText("</mivora>\n");
    // Only a complete, flushed file replaces the earlier one.
    const bool written = writer.Close();
    // An earlier save that was killed left its temporary file; this one has its own.
    qv_safe::RemoveLeftovers(path.GetPathString());
    // A failed close replaces an earlier preview error, as the lost save matters more.
    if (!written) {
        m_nError = kMivoVeskErrorCreate;
        return false;
    }
    return true;
}

// Maps an error to the number of its text, with 0 for no error. Codes without a text of their own,
// such as a failed create or preview, share the general one.
unsigned long Mivo_VeskErrorTextId(int error)
{
    switch (error) {
    case kMivoVeskErrorNone: return 0;
    case kMivoVeskErrorDamaged: return 10530;
    case kMivoVeskErrorOldVersion: return 10531;
    case kMivoVeskErrorOtherVersion: return 10532;
    case kMivoVeskErrorTiles: return 10539;
    default: return 10505;
    }
}

// One warning at most: a recovered file takes precedence over one that was nested too deeply, and
// 0 means there is nothing to tell.
unsigned long Mivo_VeskWarningTextId(const CQV_MivoVeskState& state)
{
    if (state.m_bRecovered)
        return 10533;
    return state.m_bTooDeep ? 10534 : 0;
}

// ---- the base protocol: write nothing, read nothing

void CQV_MivoVesk::WriteFont(const CQV_MivoFontRef&, CQV_XmlWriter&) {}
bool CQV_MivoVesk::ReadFont(CQV_MivoFontRef&, const CQV_XmlElement&) { return false; }
void CQV_MivoVesk::WriteProjectNotes(const CQV_MivoProjectInfo&, CQV_XmlWriter&) {}
// LoadFrame ignores this result, so a version without notes still loads; the same holds for the
// help element.
bool CQV_MivoVesk::ReadProjectNotes(CQV_MivoProjectInfo&, const CQV_XmlElement&) { return false; }
void CQV_MivoVesk::WriteProjectHelp(const CQV_MivoProjectInfo&, CQV_XmlWriter&) {}
bool CQV_MivoVesk::ReadProjectHelpElement(CQV_MivoProjectInfo&, const CQV_XmlElement&) { return false; }
void CQV_MivoVesk::WriteDocument(CQV_MivoData*, CQV_XmlWriter&) {}
// LoadFrame treats false as a failed load, so a version that loads through it has to override this
// one.
bool CQV_MivoVesk::ReadDocument(CQV_MivoData*, const CQV_XmlElement&) { return false; }
bool CQV_MivoVesk::ReadPages(CQV_MivoData*, const CQV_XmlElement&) { return false; }
void CQV_MivoVesk::WritePage(CQV_MivoPage*, CQV_XmlWriter&) {}
void CQV_MivoVesk::WriteSelection(CQV_MivoPage*, CQV_XmlWriter&) {}
bool CQV_MivoVesk::ReadPage(CQV_MivoPage*, const CQV_XmlElement&) { return false; }
bool CQV_MivoVesk::ReadSelection(CQV_MivoPage*, const CQV_XmlElement&) { return false; }
bool CQV_MivoVesk::ReadPageLayers(CQV_MivoPage*, const CQV_XmlElement&) { return false; }
bool CQV_MivoVesk::ReadObjects(CQV_MivoObject*, const CQV_XmlElement&) { return false; }
CQV_MivoObject* CQV_MivoVesk::CreateObjectForElement(const char*, const CQV_XmlElement&) { return nullptr; }
void CQV_MivoVesk::WriteObject(CQV_MivoObject*, CQV_XmlWriter&) {}
bool CQV_MivoVesk::ReadObject(CQV_MivoObject*, const CQV_XmlElement&) { return false; }
void CQV_MivoVesk::WriteObjectElement(CQV_MivoObject*, CQV_XmlWriter&) {}
bool CQV_MivoVesk::ReadObjectElement(CQV_MivoObject*, const CQV_XmlElement&) { return false; }
void CQV_MivoVesk::WriteGroup(CQV_MivoObject*, CQV_XmlWriter&) {}
bool CQV_MivoVesk::ReadGroup(CQV_MivoObject*, const CQV_XmlElement&) { return false; }
bool CQV_MivoVesk::ReadObjectId(CQV_MivoObject*, const CQV_XmlElement&) { return false; }
void CQV_MivoVesk::WriteObjectShape(CQV_MivoObject*, CQV_XmlWriter&) {}
bool CQV_MivoVesk::ReadObjectShape(CQV_MivoObject*, const CQV_XmlElement&) { return false; }
void CQV_MivoVesk::WriteGlyph(CQV_MivoObject*, CQV_XmlWriter&) {}
bool CQV_MivoVesk::ReadGlyph(CQV_MivoObject*, const CQV_XmlElement&) { return false; }
bool CQV_MivoVesk::ReadGlyphTransform(CQV_MivoObject*, const CQV_XmlElement&) { return false; }
bool CQV_MivoVesk::ReadHiliteBox(CQV_MivoObject*, const CQV_XmlElement&) { return false; }
void CQV_MivoVesk::WriteTextGroup(CQV_MivoObject*, CQV_XmlWriter&) {}
bool CQV_MivoVesk::ReadTextGroup(CQV_MivoObject*, const CQV_XmlElement&) { return false; }
void CQV_MivoVesk::WriteGroupPath(CQV_MivoObject*, CQV_XmlWriter&) {}
bool CQV_MivoVesk::ReadGroupPath(CQV_MivoObject*, const CQV_XmlElement&) { return false; }
void CQV_MivoVesk::WriteImage(CQV_MivoObject*, CQV_XmlWriter&) {}
bool CQV_MivoVesk::ReadImage(CQV_MivoObject*, const CQV_XmlElement&) { return false; }
bool CQV_MivoVesk::ReadImageLegacy(CQV_MivoObject*, const CQV_XmlElement&) { return false; }
void CQV_MivoVesk::WriteStyleAttributes(CQV_MivoObject*, CQV_XmlWriter&) {}
bool CQV_MivoVesk::ReadStyleAttributes(CQV_MivoObject*, const CQV_XmlElement&) { return false; }
void CQV_MivoVesk::WriteNameAttributes(CQV_MivoObject*, CQV_XmlWriter&) {}
bool CQV_MivoVesk::ReadNameAttributes(CQV_MivoObject*, const CQV_XmlElement&) { return false; }
void CQV_MivoVesk::WriteTransform(CQV_MivoObject*, CQV_XmlWriter&) {}
bool CQV_MivoVesk::ReadTransform(CQV_MivoObject*, const CQV_XmlElement&) { return false; }
void CQV_MivoVesk::WritePathList(CQV_MivoObject*, CQV_XmlWriter&) {}
bool CQV_MivoVesk::ReadPathList(CQV_MivoObject*, const CQV_XmlElement&) { return false; }
bool CQV_MivoVesk::ReadSubPath(CQV_MivoObject*, const CQV_XmlElement&) { return false; }
CQV_MivoSubPath* CQV_MivoVesk::ReadPathPoint(CQV_MivoSubPath*, const CQV_XmlElement&) { return nullptr; }
void CQV_MivoVesk::WriteRhinestone(CQV_MivoObject*, CQV_XmlWriter&) {}
bool CQV_MivoVesk::ReadRhinestone(CQV_MivoObject*, const CQV_XmlElement&) { return false; }
void CQV_MivoVesk::WriteLattice(CQV_MivoObject*, CQV_XmlWriter&) {}
bool CQV_MivoVesk::ReadLattice(CQV_MivoObject*, const CQV_XmlElement&) { return false; }
void CQV_MivoVesk::WriteLineFill(CQV_MivoObject*, CQV_XmlWriter&) {}
bool CQV_MivoVesk::ReadLineFill(CQV_MivoObject*, const CQV_XmlElement&) { return false; }
void CQV_MivoVesk::WritePierce(CQV_MivoObject*, CQV_XmlWriter&) {}
bool CQV_MivoVesk::ReadPierce(CQV_MivoObject*, const CQV_XmlElement&) { return false; }
void CQV_MivoVesk::WritePatternFill(CQV_MivoObject*, CQV_XmlWriter&) {}
bool CQV_MivoVesk::ReadPatternFill(CQV_MivoObject*, const CQV_XmlElement&) { return false; }
bool CQV_MivoVesk::ReadPatternFillLegacy(CQV_MivoObject*, const CQV_XmlElement&) { return false; }
void CQV_MivoVesk::WriteGradientFill(CQV_MivoObject*, CQV_XmlWriter&) {}
bool CQV_MivoVesk::ReadGradientFill(CQV_MivoObject*, const CQV_XmlElement&) { return false; }
void CQV_MivoVesk::WriteMaterialPreset(CQV_MivoObject*, CQV_XmlWriter&) {}
bool CQV_MivoVesk::ReadMaterialPreset(CQV_MivoObject*, const CQV_XmlElement&) { return false; }

// ---- facades

namespace {

// None stands for an extension that cannot be written; it does not occur when reading.
enum class VeskKind { V1, V2, V3, V4, V5, None };

// Reading and writing differ in two cases. The extension "vesk" is read as version 1 and an
// unknown one as version 3, but neither has a writer.
VeskKind KindForExtension(const CQV_Path& path, bool bWriter)
{
    CQV_String ext(path.GetExtension(false).c_str());
    auto is = [&ext](const char* e) { return ext.IsEqual(e, false); };
    if (is("vesk4") || is("lumo4") || is("tarn4") || is("ruvo4"))
        return VeskKind::V4;
    if (is("vesk5") || is("lumo5") || is("tarn5") || is("ruvo5"))
        return VeskKind::V5;
    if (is("vesk3"))
        return VeskKind::V3;
    if (is("vesk2"))
        return VeskKind::V2;
    if (is("vesk"))
        return bWriter ? VeskKind::None : VeskKind::V1;
    // State files are written as version 5 and read back as version 5: read as
    // version 3 they came back without pages.
    if (is("sstate"))
        return VeskKind::V5;
    return bWriter ? VeskKind::None : VeskKind::V3;
}

// Returns a new object that the caller owns, or null for None.
CQV_MivoVesk* MakeVesk(VeskKind kind)
{
    switch (kind) {
    case VeskKind::V1: return new CQV_MivoVeskV1(-1);
    case VeskKind::V2: return new CQV_MivoVeskV2(-1);
    case VeskKind::V3: return new CQV_MivoVeskV3(-1);
    case VeskKind::V4: return new CQV_MivoVeskV4(-1);
    case VeskKind::V5: return new CQV_MivoVeskV5(-1);
    case VeskKind::None: break;
    }
    return nullptr;
}

}  // namespace

CQV_MivoVeskReader::~CQV_MivoVeskReader() = default;

// Never null, because reading has a kind for every extension; the methods below use the object
// without a check for that reason.
CQV_MivoVesk* CQV_MivoVeskReader::CreateForExtension(const CQV_Path& path)
{
    return MakeVesk(KindForExtension(path, false));
}

bool CQV_MivoVeskReader::DetectVersion(const CQV_Path& path)
{
    // The old object goes before the new one is made, so two parse trees are not held at once.
    m_pVesk.reset();
    m_pVesk.reset(CreateForExtension(path));
    return m_pVesk->DetectVersion(path);
}

bool CQV_MivoVeskReader::Load(const CQV_Path& path, CQV_MivoData* document, uint32_t flags)
{
    m_pVesk.reset();
    m_pVesk.reset(CreateForExtension(path));
    // What an interrupted save of this project left beside it goes when it is opened.
    qv_safe::RemoveLeftovers(path.GetPathString());
    // Has to be set before Load, because LoadFrame looks at it on its way out to decide what
    // becomes of the tree.
    m_pVesk->m_bKeepParseTree = m_bKeepParseTree;
    return m_pVesk->Load(path, document, flags);
}

std::unique_ptr<CQV_XmlReader> CQV_MivoVeskReader::TakeParseTree()
{
    // Moves the tree out, so a second call gives null. It must be fetched before the next Load,
    // DetectVersion or ReadPreview, each of which discards the object that holds it.
    return m_pVesk ? std::move(m_pVesk->m_pParseTree) : nullptr;
}

bool CQV_MivoVeskReader::ReadPreview(const CQV_Path& path, CQV_ImagePng& image)
{
    m_pVesk.reset();
    m_pVesk.reset(CreateForExtension(path));
    return m_pVesk->ReadPreview(path, image);
}

CQV_MivoVeskWriter::~CQV_MivoVeskWriter() = default;

CQV_MivoVesk* CQV_MivoVeskWriter::CreateForExtension(const CQV_Path& path)
{
    return MakeVesk(KindForExtension(path, true));
}

bool CQV_MivoVeskWriter::Save(const CQV_Path& path, CQV_MivoData* document, uint32_t flags)
{
    m_pVesk.reset();
    m_pVesk.reset(CreateForExtension(path));
    // An extension without a writer ends here with false and no file touched.
    return m_pVesk && m_pVesk->Save(path, document, flags);
}

// Without an object, either before the first save or after an extension that has no writer, the
// answer is the create error. After a successful save it can still report a failed preview.
int CQV_MivoVeskWriter::GetError() const { return m_pVesk ? m_pVesk->m_nError : kMivoVeskErrorCreate; }
