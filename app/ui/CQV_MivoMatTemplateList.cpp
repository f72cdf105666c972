/*
 * Manages lists of mat template entries, found by owner key through one process-wide registry that
 * the Mivo_ functions wrap. A list owns its entries, and callers get plain pointers that end with
 * the entry. Entries are looked up by id or by position; an id stays with its entry, while
 * positions shift when an earlier entry is removed.
 */
#include "app/ui/CQV_MivoMatTemplateList.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "app/ui/effects/MivoOwnerRegistry_p.h"
#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "toolkit/core/QV_Resources.h"

namespace {

// Built on first use, so it is ready even for a caller that runs during static initialisation.
MivoOwnerRegistry<CQV_MivoMatTemplateList>& MatTemplateLists()
{
    static MivoOwnerRegistry<CQV_MivoMatTemplateList> s_Lists;
    return s_Lists;
}

// Atomic, so entries created on different threads still get different ids.
std::atomic<long> g_NextTemplateEntryId{1};

bool IsMatFileName(const std::filesystem::path& name)
{
    std::string ext = name.extension().string();
    // The extension includes its dot, which makes 8 characters; other lengths are turned away
    // before any case conversion.
    if (ext.size() != 8)  // ".mivomat"
        return false;
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".mivomat";
}

} // namespace

QV_MAT_TEMPLATE_ENTRY::QV_MAT_TEMPLATE_ENTRY() : m_Id(g_NextTemplateEntryId.fetch_add(1)) {}

CQV_MivoMatTemplateList::CQV_MivoMatTemplateList(const void* pOwnerKey) : m_pOwnerKey(pOwnerKey)
{
    QV_GetTempFilePath(&m_TemplatePath, "mivotemplate", true);
}

CQV_MivoMatTemplateList::~CQV_MivoMatTemplateList() { DeleteEntries(); }

bool CQV_MivoMatTemplateList::OpenDatabase() { return m_MatsDb.IsOpen() || m_MatsDb.Open(); }

bool CQV_MivoMatTemplateList::AppendEntry(QV_MAT_TEMPLATE_ENTRY* pEntry)
{
    if (!pEntry)
        return false;
    m_Entries.emplace_back(pEntry);
    return true;
}

bool CQV_MivoMatTemplateList::RemoveEntry(long id)
{
    long index = -1;
    if (!FindEntry(id, &index))
        return false;
    m_Entries.erase(m_Entries.begin() + index);
    return true;
}

QV_MAT_TEMPLATE_ENTRY* CQV_MivoMatTemplateList::EntryAt(long index) const
{
    return index >= 0 && size_t(index) < m_Entries.size() ? m_Entries[size_t(index)].get() : nullptr;
}

QV_MAT_TEMPLATE_ENTRY* CQV_MivoMatTemplateList::FindEntry(long id, long* pIndex) const
{
    // The index is written only on a hit; otherwise *pIndex keeps what the caller put there.
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        if (m_Entries[i]->m_Id == id) {
            if (pIndex)
                *pIndex = long(i);
            return m_Entries[i].get();
        }
    }
    return nullptr;
}

void CQV_MivoMatTemplateList::DeleteEntries() { m_Entries.clear(); }

bool CQV_MivoMatTemplateList::ScanMatFolder(const CQV_Path& folder)
{
    std::error_code ec;
    std::filesystem::directory_iterator it(folder.GetPathText(), ec), end;
    long count = 0;
    // A folder that cannot be opened sets ec at once and the loop never runs. If the listing
    // breaks off later, the files counted so far still get their entries.
    for (; !ec && it != end; it.increment(ec)) {
        // The entry's type comes from the listing (or a stat), never from opening it.
        std::error_code typeError;
        if (it->is_regular_file(typeError) && IsMatFileName(it->path().filename()))
            ++count;
    }
    for (long i = 0; i < count; ++i)
        AppendEntry(new QV_MAT_TEMPLATE_ENTRY());
    return true;
}

CQV_MivoMatTemplateList* Mivo_CreateTemplateList(const void* pOwnerKey)
{
    return MatTemplateLists().Create(pOwnerKey);
}

CQV_MivoMatTemplateList* Mivo_FindTemplateList(const void* pOwnerKey)
{
    return MatTemplateLists().Find(pOwnerKey);
}

bool Mivo_RemoveTemplateList(const void* pOwnerKey)
{
    return MatTemplateLists().Remove(pOwnerKey);
}

void Mivo_RemoveAllTemplateLists()
{
    MatTemplateLists().Clear();
}

bool Mivo_ReadNameAttribute(const CQV_XmlNodeHandle& element, CQV_String& out)
{
    CQV_XmlAttribute name;
    if (element.GetAttribute("name", name))
        name.GetValue(out);
    return true;
}

bool Mivo_WriteNameAttribute(CQV_XmlWriter& writer, const CQV_String& value)
{
    writer.WriteText("\" name=\"");
    writer.WriteEscapedText(value);
    writer.WriteText("\" />\n");
    return true;
}
