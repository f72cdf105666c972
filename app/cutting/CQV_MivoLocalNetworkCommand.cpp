// The cut-session message received from a networked instance.

#include "app/cutting/CQV_MivoLocalNetworkCommand.h"

#include <climits>
#include <cstring>

#include "app/cutting/CQV_MivoCutter.h"
#include "app/cutting/CQV_MivoCutterList.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/CQV_XmlReader.h"

namespace {

bool SessionNameIs(const CQV_XmlNodeHandle& element, const char* name)
{
    CQV_String text;
    return element.GetName(text) && std::strcmp(text.GetString(), name) == 0;
}

} // namespace

// The base message has no body format of its own, so it refuses whatever it is given.
bool CQV_MivoLocalNetworkCommand::Parse(const void*, int64_t) { return false; }

CQV_MivoLocalNetworkCommand_CutJob::~CQV_MivoLocalNetworkCommand_CutJob()
{
    for (CUT_SESSION_DATA* block : m_DataBlocks) {
        // The bytes come from GetValueBase64 and were handed to the block in ReadData, so they are
        // freed with it here.
        delete[] block->pBytes;
        delete block;
    }
}

bool CQV_MivoLocalNetworkCommand_CutJob::Parse(const void* body, int64_t length)
{
    m_pCutter = nullptr;
    // OpenMemory takes an int, so a length above INT_MAX is refused before the cast could cut it
    // down.
    if (!body || length <= 0 || length > INT_MAX)
        return false;
    CQV_XmlReader reader;
    if (!reader.OpenMemory(body, static_cast<int>(length)))
        return false;
    CQV_XmlNodeHandle root;
    if (!reader.GetRootElement(root))
        return false;
    CQV_XmlElementList children;
    if (!root.GetChildElements(children))
        return false;
    for (int64_t i = 0; i < children.GetCount(); ++i) {
        CQV_XmlNodeHandle child;
        if (children.GetElement(i, child) && SessionNameIs(child, "mivo_cut_session"))
            ReadSession(child);
    }
    // A document without a session still counts as parsed; the caller can tell from a null
    // m_pCutter and no new data blocks.
    return true;
}

void CQV_MivoLocalNetworkCommand_CutJob::ReadSession(const CQV_XmlNodeHandle& session)
{
    CQV_XmlElementList children;
    if (!session.GetChildElements(children))
        return;
    for (int64_t i = 0; i < children.GetCount(); ++i) {
        CQV_XmlNodeHandle child;
        if (!children.GetElement(i, child))
            continue;
        if (SessionNameIs(child, "cutter")) {
            // An unknown cutter ends the session here: data elements before it have already been
            // stored, those after it are not read.
            if (!ReadCutter(child))
                return;
        } else if (SessionNameIs(child, "data")) {
            ReadData(child);
        }
    }
}

bool CQV_MivoLocalNetworkCommand_CutJob::ReadCutter(const CQV_XmlNodeHandle& cutter)
{
    CQV_XmlAttribute company;
    // A cutter element without a company is no failure: the data is still read and m_pCutter stays
    // as it was.
    if (!cutter.GetAttribute("company", company))
        return true;
    CQV_String key;
    company.GetValue(key);
    CQV_MivoCutterList* catalogue = Mivo_FindCutterList(100);
    m_pCutter = catalogue ? catalogue->FindByKey(key) : nullptr;
    if (!m_pCutter)
        return false;
    CQV_XmlAttribute model;
    if (cutter.GetAttribute("model", model)) {
        CQV_String name;
        model.GetValue(name);
        // The cutter is an entry of the catalogue and not a copy, so its model index is saved
        // before SelectModel changes it.
        m_pCutter->SaveModelIndex();
        m_pCutter->SelectModel(name);
    }
    // The "settings" child carries the sender's multi-cut count and speed/pressure
    // hand-over; the recorded bytes already hold their effect.
    return true;
}

void CQV_MivoLocalNetworkCommand_CutJob::ReadData(const CQV_XmlNodeHandle& data)
{
    CQV_XmlAttribute c;
    if (!data.GetAttribute("c", c))
        return;
    long size = 0;
    unsigned char* bytes = c.GetValueBase64(&size, true);
    // Data that cannot be decoded adds no block, and the session reads on with the next element.
    if (!bytes)
        return;
    auto* block = new CUT_SESSION_DATA;
    block->pBytes = bytes;
    block->nLength = size;
    m_DataBlocks.push_back(block);
}
