/*
 * Reads and writes the library information inside an SVG file and draws the file as its own
 * thumbnail. Information and drawing take separate ways: ReadInfo and SaveInfo parse the XML with
 * libxml2 through ParseSvg, while LoadObject has the importer build m_pObject from the same path.
 * SetPath chooses by its flags which of the two happens at once; a drawing not loaded then is
 * loaded by LoadPreview or the first DrawThumbnail. SaveInfo writes what the entry's fields hold
 * at that moment, so they must be filled before it is called.
 */
#include "app/library/CQV_MivoFileEntrySvg.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <spdlog/spdlog.h>

#include "app/document/CQV_MivoObject.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "toolkit/core/QV_RegularFile.h"
#include "toolkit/core/QV_SafeWrite.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

// The type is tested first because libxml2 names other nodes too; a text node is called "text".
// For an element with a declared namespace prefix the name is the part after the prefix.
bool IsNamed(const xmlNode* node, const char* name)
{
    return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// Looks at direct children only, and takes a null parent as having none.
xmlNode* FirstChildNamed(xmlNode* parent, const char* name)
{
    for (xmlNode* child = parent ? parent->children : nullptr; child; child = child->next)
        if (IsNamed(child, name))
            return child;
    return nullptr;
}

const xmlChar* Text(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// The SVG is outside input: no network, no entity substitution, the default limits.
// A document that declares entities of its own is refused: drawings never need them
// and they are the way to blow up a reader.
DocPtr ParseSvg(const CQV_Path& path)
{
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    // Read here, not by the library's own open: a pipe named like a drawing must not block.
    FILE* file = QV_OpenRegularFile(path.GetPathText());
    if (!file)
        return nullptr;
    std::string bytes;
    char chunk[65536];
    for (size_t got; (got = std::fread(chunk, 1, sizeof(chunk), file)) > 0;)
        bytes.append(chunk, got);
    std::fclose(file);
    const bool gzip = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F &&
                      static_cast<unsigned char>(bytes[1]) == 0x8B;
    // A compressed drawing, known now to be a regular file, is inflated by the library.
    DocPtr doc(gzip ? xmlReadFile(path.GetPathText(), nullptr, options)
                    : xmlReadMemory(bytes.data(), int(std::min<size_t>(bytes.size(), INT_MAX)), path.GetPathText(),
                                    nullptr, options));
    if (!doc || !xmlDocGetRootElement(doc.get()))
        return nullptr;
    // A DOCTYPE alone passes: the entity table exists only when the document declares an entity
    // itself.
    if (doc->intSubset && doc->intSubset->entities)
        return nullptr;
    return doc;
}

} // namespace

CQV_MivoFileEntrySvg::CQV_MivoFileEntrySvg() { m_nKind = FILEENTRY_SVG; }

CQV_MivoFileEntrySvg::~CQV_MivoFileEntrySvg() { FreePreview(); }

bool CQV_MivoFileEntrySvg::SetPath(const CQV_Path& path, unsigned flags)
{
    CQV_MivoFileEntry::SetPath(path, flags);
    FreePreview();
    // The file name is the title to fall back on. It has to be set before ReadInfo, which replaces
    // it when the file carries a title of its own.
    m_Title.SetString(path.GetFilenameString(false).c_str());
    // Bit 1 reads the information and bit 2 the drawing, so 3 does both. Neither failure is
    // reported: the path stays bound and the result is true.
    if (flags & 1)
        ReadInfo();
    if (flags & 2)
        LoadObject();
    return true;
}

bool CQV_MivoFileEntrySvg::ReadInfo()
{
    DocPtr doc = ParseSvg(m_Path);
    // Well-formed XML of another kind is no drawing either.
    if (!doc || !IsNamed(xmlDocGetRootElement(doc.get()), "svg"))
        return false;
    xmlNode* meta = FirstChildNamed(xmlDocGetRootElement(doc.get()), "mivo_meta");
    // An untagged drawing is still a valid one; the fields keep what they had.
    if (!meta)
        return true;
    for (xmlAttr* attribute = meta->properties; attribute; attribute = attribute->next) {
        // libxml2 returns an allocated string, or null for an attribute without content, which
        // counts as empty text. It is freed after the fields have been set from it.
        xmlChar* value = xmlNodeListGetString(doc.get(), attribute->children, 1);
        const char* text = value ? reinterpret_cast<const char*>(value) : "";
        const char* name = reinterpret_cast<const char*>(attribute->name);
        if (std::strcmp(name, "title") == 0)
            m_Title.SetString(text);
        else if (std::strcmp(name, "category") == 0)
            m_Category.SetString(text);
        else if (std::strcmp(name, "artist") == 0)
            m_Artist.SetString(text);
        else if (std::strcmp(name, "description") == 0)
            m_Description.SetString(text);
        xmlFree(value);
    }
    xmlNode* keywords = FirstChildNamed(meta, "keywords");
    for (xmlNode* kw = keywords ? keywords->children : nullptr; kw; kw = kw->next) {
        if (!IsNamed(kw, "kw"))
            continue;
        xmlChar* value = xmlGetProp(kw, Text("val"));
        if (value)
            AddKeyword(new CQV_String(reinterpret_cast<const char*>(value)));
        xmlFree(value);
    }
    return true;
}

// The file is parsed afresh from m_Path and only the information element is built from the fields,
// so m_Path must still be readable even when target is another file. All changes are made in
// memory; the disk is touched by the single write at the end.
bool CQV_MivoFileEntrySvg::SaveInfo(const CQV_Path& target)
{
    DocPtr doc = ParseSvg(m_Path);
    if (!doc)
        return false;
    xmlNode* root = xmlDocGetRootElement(doc.get());
    xmlNode* meta = xmlNewDocNode(doc.get(), nullptr, Text("mivo_meta"), nullptr);
    if (!meta)
        return false;
    // xmlNewProp takes plain text and the dump escapes it, so a title such as Salt & Pepper needs
    // no preparation.
    xmlNewProp(meta, Text("title"), Text(m_Title.GetString()));
    xmlNewProp(meta, Text("artist"), Text(m_Artist.GetString()));
    xmlNewProp(meta, Text("category"), Text(m_Category.GetString()));
    xmlNewProp(meta, Text("description"), Text(m_Description.GetString()));
    xmlNode* keywords = xmlNewChild(meta, nullptr, Text("keywords"), nullptr);
    for (const CQV_String* keyword : m_Keywords) {
        xmlNode* kw = xmlNewChild(keywords, nullptr, Text("kw"), nullptr);
        xmlNewProp(kw, Text("val"), Text(keyword->GetString()));
    }
    // The old element is replaced where it stood, so nothing else of the file moves.
    if (xmlNode* old = FirstChildNamed(root, "mivo_meta")) {
        // Replacing unlinks the old element from the document, which then no longer frees it; the
        // new one belongs to the document from here on.
        xmlReplaceNode(old, meta);
        xmlFreeNode(old);
    } else {
        xmlAddChild(root, meta);
    }
    xmlChar* bytes = nullptr;
    int size = 0;
    // The buffer is allocated by libxml2 and has to go back through xmlFree on each way out below.
    xmlDocDumpMemoryEnc(doc.get(), &bytes, &size, "UTF-8");
    if (!bytes)
        return false;
    // A link is followed to its file, so that the link stays one and the drawing it leads
    // to gets the information; the temporary file is made beside that real file.
    std::error_code ec;
    std::string real = target.GetPathString();
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(real, ec))) {
        // Resolving needs an existing file at the end of the link, so a dangling link sets ec and
        // ends here instead of being replaced by a new file.
        real = std::filesystem::canonical(real, ec).string();
        if (ec) {
            spdlog::warn("SVG information not written: the link {} leads to no file", target.GetPathString());
            xmlFree(bytes);
            return false;
        }
    }
    const bool written = qv_safe::WriteFileAtomically(real, bytes, static_cast<size_t>(size), ec);
    xmlFree(bytes);
    return written;
}

bool CQV_MivoFileEntrySvg::LoadObject()
{
    CQV_MivoObjectImporterSvg importer;
    CQV_MivoObject* object = importer.ImportFile(m_Path, 0);
    if (!object)
        return false;
    // The old drawing goes only after the import has succeeded, so a failed reload keeps it.
    FreePreview();
    m_pObject = object;
    return true;
}

bool CQV_MivoFileEntrySvg::IsPreviewLoaded() { return m_pObject != nullptr; }

bool CQV_MivoFileEntrySvg::LoadPreview(CQV_MivoLibraryContext*) { return m_pObject || LoadObject(); }

bool CQV_MivoFileEntrySvg::FreePreview()
{
    delete m_pObject;
    m_pObject = nullptr;
    return true;
}

CQV_MivoObject* CQV_MivoFileEntrySvg::GetPreviewImage(CQV_MivoLibraryContext* context)
{
    // With a null context nothing is loaded, and the result is null unless the drawing is already
    // there.
    if (context)
        LoadPreview(context);
    return m_pObject;
}

bool CQV_MivoFileEntrySvg::DrawThumbnail(CQV_MivoGfxContext* gc, const CQV_Rect<long>& box, unsigned)
{
    if (!gc)
        return false;
    if (!m_pObject)
        LoadObject();
    // A drawing that cannot be read leaves the box empty but is no error; the import is tried
    // again at the next drawing.
    if (!m_pObject)
        return true;
    const CQV_Color red(1.0, 0.0, 0.0);
    const CQV_Color grey(85 / 255.0, 85 / 255.0, 85 / 255.0);
    gc->SaveState();
    m_pObject->DrawFitted(*gc, CQV_Rect<long>(0, 0, box.Width(), box.Height()), 7, &red, &grey);
    gc->RestoreState();
    return true;
}

bool CQV_MivoFileEntrySvg::DrawPreview(CQV_MivoGfxContext* gc, const CQV_Rect<long>& box)
{
    return DrawThumbnail(gc, box, 0);
}
