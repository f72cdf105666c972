/*
 * Reads a project whose body element is "cricut_data" and turns it into one new page of the
 * document. Load parses the file, looks through the "mivora" roots for that body and passes the
 * first one found to ReadDocument, which forwards to ReadCricutData. There the groups are
 * converted under the page's root object and then scaled to document units. The load options and
 * error details pass between these steps in m_State, so PrepareLoad has to run first.
 */
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/machine/CQV_CricutData.h"
#include "app/files/machine/CQV_CricutObject.h"
#include "app/files/project/CQV_MivoVeskV5.h"
#include "app/files/common/CQV_MivoVesk_p.h"

namespace {

// The cartridge family draws 56 pixels to the inch; the document 96 units.
constexpr double kCricutToDocument = 1.71526586620926;

}  // namespace

bool CQV_MivoVeskV1::Load(const CQV_Path& path, CQV_MivoData* document, uint32_t flags)
{
    PrepareLoad(path, document, flags);
    CQV_XmlReader reader;
    // An old file's broken header is not repaired for this version: it does not open.
    const bool parsed = document && reader.OpenFile(path);
    CQV_XmlElementList children;
    if (!TakeParsedRoot(parsed, path, document, flags, reader, children))
        return false;
    int otherBody = 0;
    for (int64_t i = 0; i < children.GetCount(); ++i) {
        CQV_XmlElement child;
        CQV_String name;
        if (!children.GetElement(i, child) || !child.GetName(name) || !mivo_vesk::NameIs(name, "mivora"))
            continue;
        long major = 0, minor = 0;
        mivo_vesk::GetAttrLong(child, "version_major", major);
        mivo_vesk::GetAttrLong(child, "version_minor", minor);
        m_State.m_nVersionMajor = major;
        m_State.m_nVersionMinor = minor;
        CQV_XmlElementList inner;
        child.GetChildElements(inner);
        for (int64_t k = 0; k < inner.GetCount(); ++k) {
            CQV_XmlElement element;
            CQV_String innerName;
            if (!inner.GetElement(k, element) || !element.GetName(innerName))
                continue;
            if (mivo_vesk::NameIs(innerName, "cricut_data")) {
                const bool read = ReadDocument(document, element);
                // An error already noted in the state is more specific, so it wins over the
                // general one.
                if (!read)
                    m_nError = m_State.m_nError ? m_State.m_nError : kMivoVeskErrorNotProject;
                return read;
            }
            // Keeps the first nonzero body version met, over all roots. It matters only when no
            // "cricut_data" turns up, where 5 gives the other-version error, another nonzero value
            // the old-version error and 0 the not-a-project error.
            if (!otherBody)
                otherBody = mivo_vesk::BodyVersion(innerName);
        }
    }
    // Without a design the file is not opened as an empty project: the user is told why.
    m_nError = otherBody == 5 ? kMivoVeskErrorOtherVersion
               : otherBody    ? kMivoVeskErrorOldVersion
                              : kMivoVeskErrorNotProject;
    return false;
}

bool CQV_MivoVeskV1::ReadDocument(CQV_MivoData* document, const CQV_XmlElement& element)
{
    return ReadCricutData(document, element);
}

bool CQV_MivoVeskV1::ReadCricutData(CQV_MivoData* document, const CQV_XmlElement& element)
{
    // An insert keeps the document's present content and adds a page to it; a plain load resets
    // the document first.
    const bool insert = m_State.m_LoadFlags & CQV_MivoVeskState::kLoadInsert;
    if (!insert)
        document->InitDefaults();
    m_State.m_MaxPageId = 0;
    m_State.m_MaxObjectId = 0;
    auto* page = new CQV_MivoPage(document);
    if (insert && document->m_PageNameSuffix.GetString()) {
        CQV_String name = page->m_Name;
        name.Append(document->m_PageNameSuffix.GetString());
        page->SetName(name);
    }
    document->AddPage(page);
    document->SetCurrentPage(document->GetPageCount() - 1);
    {
        // The cartridge objects live only for this read.
        CQV_CricutData data;
        data.ReadXml(element);
        for (CQV_CricutObjectGroup* group : data.m_Groups)
            group->ConvertToDocument(page->m_pRoot, 0);
    }
    // Scaling the root once, after the last group is converted, covers them all: a length of 100
    // becomes about 171.5. Done inside the loop, it would scale earlier groups repeatedly.
    page->m_pRoot->Scale(kMivoXfStore, kCricutToDocument, kCricutToDocument);
    document->UpdateCutArea();
    return true;
}
