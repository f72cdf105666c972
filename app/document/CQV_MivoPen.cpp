/*
 * Keeps coloured pens in sets, reads and writes those sets as XML, and finds the pen that matches
 * a colour exactly or most closely. Load turns each readable .pens file into a set through
 * ReadFile, ReadElement and the pen's own ReadXml; WriteXml goes the other way. A list owns its
 * sets and a set owns its pens, so a pointer handed out by a lookup ends with its owner. The ids
 * that tie pens to sets come from counters shared by the whole process.
 */
#include "app/document/CQV_MivoPen.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>

#include "app/document/CQV_MivoOwnerRegistry_p.h"
#include "toolkit/core/CQV_XmlRecords.h"
#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "toolkit/core/QV_RegularFile.h"

namespace {

// Counting starts at 1, which keeps 0, the header's default for both fields, apart from the ids
// given out. The files hold no ids, so a set that is loaded again gets new numbers.
std::atomic<uint64_t> s_NextPenId{1};
std::atomic<uint64_t> s_NextPenSetKey{1};
CQV_MivoOwnerRegistry<CQV_MivoPenSetList> s_PenSetLists;

// Red sits in the lowest byte: 0x0080FF splits into r 255, g 128, b 0. The results are signed so
// that callers can subtract them.
void SplitPacked(const CQV_Color& c, int64_t& r, int64_t& g, int64_t& b)
{
    const uint32_t packed = c.GetPackedRgb();
    r = packed & 0xFF;
    g = (packed >> 8) & 0xFF;
    b = (packed >> 16) & 0xFF;
}

// Sum of the three channel differences, from 0 to 765 (black against white). For example (255, 0,
// 0) and (250, 10, 0) are 5 + 10 + 0 = 15 apart. Alpha plays no part.
int64_t ColourDistance(const CQV_Color& a, const CQV_Color& b)
{
    int64_t ar, ag, ab, br, bg, bb;
    SplitPacked(a, ar, ag, ab);
    SplitPacked(b, br, bg, bb);
    return std::llabs(ar - br) + std::llabs(ag - bg) + std::llabs(ab - bb);
}

// One safe file-name component from a typed name: separators, control bytes and
// leading dots cannot take the file out of its folder or hide it.
std::string SafeFileStem(const char* name)
{
    std::string stem = name ? name : "";
    // Whatever follows the last dot is dropped as an extension, before separators are replaced:
    // "Vinyl 1.5" becomes "Vinyl 1", and "a/b.c" ends as "a_b".
    const size_t dot = stem.rfind('.');
    if (dot != std::string::npos)
        stem.erase(dot);
    std::string out;
    for (unsigned char ch : stem) {
        if (ch == '/' || ch == '\\' || ch < 0x20 || ch == 0x7F)
            out += '_';
        else
            out += static_cast<char>(ch);
    }
    // Leading dots and spaces go together, so a name such as ".." has nothing left and falls back
    // to "Pens".
    const size_t first = out.find_first_not_of(". ");
    out = first == std::string::npos ? std::string() : out.substr(first);
    if (out.empty())
        out = "Pens";
    // Counted in bytes; with the ".pens" that MakeSetFilePath appends, the file name has at most
    // 205.
    if (out.size() > 200)
        out.resize(200);
    return out;
}

}  // namespace

// ---------------------------------------------------------------- CQV_MivoPen

CQV_MivoPen::CQV_MivoPen() : m_Color(0u), m_PenId(s_NextPenId.fetch_add(1)) {}

// The id is copied too, so the copy compares equal to its source. A caller that wants a separate
// pen has to arrange a new id, as AddPenToCurrentSet does.
void CQV_MivoPen::Assign(const CQV_MivoPen& other)
{
    if (&other == this)
        return;
    m_Color = other.m_Color;
    m_Name = other.m_Name;
    m_PenId = other.m_PenId;
    m_SetKey = other.m_SetKey;
    m_SetName = other.m_SetName;
}

// The set key and the tool index are left out, so pens that differ only in those still count as
// equal.
bool CQV_MivoPen::operator==(const CQV_MivoPen& o) const
{
    return m_Color == o.m_Color && m_Name.IsEqual(o.m_Name, true) && m_PenId == o.m_PenId &&
           m_SetName.IsEqual(o.m_SetName, true);
}

void CQV_MivoPen::Set(const CQV_Color& colour, const CQV_String& name)
{
    m_Color = colour;
    m_Name = name;
}

bool CQV_MivoPen::ReadXml(const CQV_XmlElement& element)
{
    m_Color = CQV_Color(0u);
    int channel[3] = {0, 0, 0};
    const char* names[3] = {"r", "g", "b"};
    for (int i = 0; i < 3; ++i) {
        CQV_XmlAttribute a;
        // A missing channel stays 0. The mask keeps a larger number from spilling into the next
        // channel: 300 reads as 44.
        if (element.GetAttribute(names[i], a))
            channel[i] = static_cast<int>(a.GetValueULong(0) & 0xFF);
    }
    // The inverse of SplitPacked: 255, 128, 0 packs to 255 + 32768 = 33023.
    m_Color.SetPackedRgb(static_cast<uint32_t>(channel[0] | channel[1] << 8 | channel[2] << 16));
    // The element carries no alpha, so it is set here instead of being left to the packed colour.
    m_Color.fAlpha = 1.0;
    CQV_XmlAttribute name;
    if (element.GetAttribute("name", name))
        name.GetValue(m_Name);
    return true;
}

bool CQV_MivoPen::WriteXml(CQV_XmlWriter& w) const
{
    int64_t r, g, b;
    SplitPacked(m_Color, r, g, b);
    w.WriteText("<pen r=\"");
    w << static_cast<long>(r);
    w.WriteText("\" g=\"");
    w << static_cast<long>(g);
    w.WriteText("\" b=\"");
    w << static_cast<long>(b);
    w.WriteText("\" name=\"");
    // The name is free text; unescaped, a quote in it would end the attribute early.
    w.WriteEscapedText(m_Name);
    w.WriteText("\" />\n");
    return true;
}

// ---------------------------------------------------------------- CQV_MivoPenSet

CQV_MivoPenSet::CQV_MivoPenSet() : m_SetKey(s_NextPenSetKey.fetch_add(1)), m_File("") {}

CQV_MivoPenSet::~CQV_MivoPenSet() { DeleteAllPens(); }

// Takes ownership: the pen must come from new and belong to no other set, since RemovePen and
// DeleteAllPens delete it. It is stamped with the set's key and with the set's name as it stands
// at this moment.
bool CQV_MivoPenSet::AddPen(CQV_MivoPen* pen)
{
    if (!pen)
        return false;
    pen->m_SetKey = m_SetKey;
    pen->m_SetName = m_Name;
    m_Pens.push_back(pen);
    return true;
}

bool CQV_MivoPenSet::RemovePen(uint64_t penId)
{
    auto it = std::find_if(m_Pens.begin(), m_Pens.end(), [penId](const CQV_MivoPen* p) { return p->m_PenId == penId; });
    if (it == m_Pens.end())
        return false;
    delete *it;
    m_Pens.erase(it);
    return true;
}

void CQV_MivoPenSet::DeleteAllPens()
{
    for (CQV_MivoPen* p : m_Pens)
        delete p;
    m_Pens.clear();
}

CQV_MivoPen* CQV_MivoPenSet::GetPen(int64_t index) const
{
    if (index < 0 || index >= static_cast<int64_t>(m_Pens.size()))
        return nullptr;
    return m_Pens[static_cast<size_t>(index)];
}

int64_t CQV_MivoPenSet::IndexOfPen(const CQV_MivoPen* pen) const
{
    auto it = std::find(m_Pens.begin(), m_Pens.end(), pen);
    return it == m_Pens.end() ? -1 : static_cast<int64_t>(it - m_Pens.begin());
}

CQV_MivoPen* CQV_MivoPenSet::FindPen(const CQV_Color& colour, const CQV_String& name) const
{
    for (CQV_MivoPen* p : m_Pens)
        if (p->m_Color == colour && p->m_Name.IsEqual(name, true))
            return p;
    return nullptr;
}

CQV_MivoPen* CQV_MivoPenSet::FindNearestPen(const CQV_Color& colour, int64_t* outDistance) const
{
    CQV_MivoPen* best = nullptr;
    // Above the largest possible distance of 765, so the first pen is accepted whatever its
    // colour. An empty set answers null and leaves this number in outDistance.
    int64_t bestDistance = 9999999;
    for (CQV_MivoPen* p : m_Pens) {
        const int64_t d = ColourDistance(colour, p->m_Color);
        // Strictly less, so of two equally near pens the earlier one wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
        if (d == 0)
            break;
    }
    if (outDistance)
        *outDistance = bestDistance;
    return best;
}

bool CQV_MivoPenSet::IsPenNameFree(const CQV_String& name) const
{
    for (const CQV_MivoPen* p : m_Pens)
        if (p->m_Name.IsEqual(name, false))
            return false;
    return true;
}

bool CQV_MivoPenSet::ReadElement(const CQV_XmlElement& element)
{
    // The name has to be read before the pens, because AddPen copies it into each of them.
    CQV_XmlAttribute a;
    if (element.GetAttribute("name", a))
        a.GetValue(m_Name);
    CQV_XmlAttribute lock;
    if (element.GetAttribute("lock", lock))
        m_Lock = lock.GetValueBool();
    CQV_XmlElementList children;
    if (!element.GetChildElements(children))
        return true;
    for (int64_t i = 0; i < children.GetCount(); ++i) {
        CQV_XmlElement child;
        CQV_String tag;
        if (!children.GetElement(i, child) || !child.GetName(tag) || !tag.IsEqual("pen", true))
            continue;
        auto* pen = new CQV_MivoPen();
        pen->ReadXml(child);
        AddPen(pen);
    }
    return true;
}

bool CQV_MivoPenSet::ReadFile(const CQV_Path& path)
{
    CQV_XmlReader reader;
    CQV_XmlElementList children;
    if (!Mivo_OpenXmlRecords(reader, path, children))
        return false;
    // Several pen_set elements in one file are read into this one set: their pens add up and the
    // last name read stays.
    for (int64_t i = 0; i < children.GetCount(); ++i) {
        CQV_XmlElement child;
        CQV_String tag;
        if (children.GetElement(i, child) && child.GetName(tag) && tag.IsEqual("pen_set", true))
            ReadElement(child);
    }
    // Remembered so that a later WriteXml without a path writes back to the file the set came
    // from.
    m_File = path;
    return true;
}

bool CQV_MivoPenSet::WriteXml(const CQV_Path* path)
{
    // The new path stays in force even when the write below fails.
    if (path)
        m_File = *path;
    CQV_XmlWriter w;
    if (!w.Open(m_File, CQV_FileWriterSettings(), true))
        return false;
    w.WriteText("<pen_set name=\"");
    w.WriteEscapedText(m_Name);
    w.WriteText("\" lock=\"");
    w << m_Lock;
    w.WriteText("\" >\n");
    for (const CQV_MivoPen* p : m_Pens)
        p->WriteXml(w);
    w.WriteText("</pen_set>\n");
    return w.Close();
}

// ---------------------------------------------------------------- CQV_MivoPenSetList

CQV_MivoPenSetList::CQV_MivoPenSetList(const void* ownerKey) : m_OwnerKey(ownerKey), m_Folder("") {}

CQV_MivoPenSetList::~CQV_MivoPenSetList() { Clear(); }

// Adds to the sets already held, so a fresh load needs Clear first. m_Folder is not touched;
// SetFilePath sets it separately. A folder that gives no listing adds nothing and still counts as
// success.
bool CQV_MivoPenSetList::Load(const CQV_Path& folder)
{
    CQV_PathList entries;
    if (!folder.GetChildPaths(&entries))
        return true;
    for (long i = 0; i < entries.GetCount(); ++i) {
        const CQV_Path* entry = entries.GetAt(i);
        // A pipe or device named like a set would hold the start-up.
        if (!entry || !QV_IsRegularFile(*entry))
            continue;
        CQV_String ext(entry->GetExtension(false).c_str());
        if (!ext.IsEqual("pens", false))
            continue;
        auto* set = new CQV_MivoPenSet();
        if (!set->ReadFile(*entry)) {
            delete set;
            continue;
        }
        // The current set is picked by name. If several files carry it, the last one read wins; if
        // none does, the earlier choice stands.
        if (set->m_Name.IsEqual("Standard", true))
            m_pCurrentSet = set;
        m_Sets.push_back(set);
    }
    return true;
}

bool CQV_MivoPenSetList::AddSet(CQV_MivoPenSet* set)
{
    if (!set)
        return false;
    m_Sets.push_back(set);
    return true;
}

bool CQV_MivoPenSetList::RemoveSet(uint64_t setKey)
{
    auto it = std::find_if(m_Sets.begin(), m_Sets.end(), [setKey](const CQV_MivoPenSet* s) { return s->m_SetKey == setKey; });
    if (it == m_Sets.end())
        return false;
    // Cleared before the delete, so the pointer does not dangle when the last set goes and no
    // other can take its place.
    if (*it == m_pCurrentSet)
        m_pCurrentSet = nullptr;
    delete *it;
    m_Sets.erase(it);
    if (!m_Sets.empty())
        m_pCurrentSet = m_Sets.front();
    return true;
}

void CQV_MivoPenSetList::Clear()
{
    for (CQV_MivoPenSet* s : m_Sets)
        delete s;
    m_Sets.clear();
    m_pCurrentSet = nullptr;
}

CQV_MivoPenSet* CQV_MivoPenSetList::GetAt(int64_t index) const
{
    if (index < 0 || index >= static_cast<int64_t>(m_Sets.size()))
        return nullptr;
    return m_Sets[static_cast<size_t>(index)];
}

// outIndex is written only when the set is found.
CQV_MivoPenSet* CQV_MivoPenSetList::FindSet(uint64_t setKey, int64_t* outIndex) const
{
    for (size_t i = 0; i < m_Sets.size(); ++i) {
        if (m_Sets[i]->m_SetKey == setKey) {
            if (outIndex)
                *outIndex = static_cast<int64_t>(i);
            return m_Sets[i];
        }
    }
    return nullptr;
}

CQV_MivoPen* CQV_MivoPenSetList::FindPen(const CQV_Color& colour, const CQV_String& penName,
                                         const CQV_String& setName) const
{
    // The first set with that name decides: if it lacks the pen the answer is null, and a later
    // set of the same name is not searched.
    for (const CQV_MivoPenSet* s : m_Sets)
        if (s->m_Name.IsEqual(setName, true))
            return s->FindPen(colour, penName);
    return nullptr;
}

CQV_MivoPen* CQV_MivoPenSetList::FindPenByColor(const CQV_Color& colour, int64_t* outDistance) const
{
    // A current set with at least one pen settles the search: its pen at distance 15 is answered
    // even if another set has one at 0. The other sets are compared only when there is no current
    // set or it is empty.
    if (m_pCurrentSet) {
        int64_t d = 0;
        if (CQV_MivoPen* p = m_pCurrentSet->FindNearestPen(colour, &d)) {
            if (outDistance)
                *outDistance = d;
            return p;
        }
    }
    CQV_MivoPen* best = nullptr;
    int64_t bestDistance = 999999;
    for (const CQV_MivoPenSet* s : m_Sets) {
        int64_t d = 0;
        CQV_MivoPen* p = s->FindNearestPen(colour, &d);
        if (p && d < bestDistance) {
            best = p;
            bestDistance = d;
            if (d == 0)
                break;
        }
    }
    if (outDistance)
        *outDistance = bestDistance;
    return best;
}

bool CQV_MivoPenSetList::IsSetNameFree(const CQV_String& name) const
{
    for (const CQV_MivoPenSet* s : m_Sets)
        if (s->m_Name.IsEqual(name, true))
            return false;
    return true;
}

CQV_MivoPen* CQV_MivoPenSetList::GetFirstPen() const
{
    if (m_pCurrentSet && !m_pCurrentSet->m_Pens.empty())
        return m_pCurrentSet->m_Pens.front();
    for (const CQV_MivoPenSet* s : m_Sets)
        if (!s->m_Pens.empty())
            return s->m_Pens.front();
    return nullptr;
}

// Stores a copy; the caller keeps ownership of the pen passed in, which comes back with the id and
// set key of the stored one.
bool CQV_MivoPenSetList::AddPenToCurrentSet(CQV_MivoPen* pen)
{
    if (!pen)
        return false;
    if (!m_pCurrentSet) {
        auto* set = new CQV_MivoPenSet();
        set->m_Name.SetString("<Other>");
        m_Sets.push_back(set);
        m_pCurrentSet = set;
    }
    auto* stored = new CQV_MivoPen();
    // Must come before Assign, which copies the id back from pen. If stored was made with id 42
    // and pen had 7, both end with 42; without this line the stored pen would take over 7.
    pen->m_PenId = stored->m_PenId;
    pen->m_SetKey = m_pCurrentSet->m_SetKey;
    stored->Assign(*pen);
    return m_pCurrentSet->AddPen(stored);
}

// Only builds the path and does not look whether a file is already there. Names that differ only
// after their last dot give the same path.
bool CQV_MivoPenSetList::MakeSetFilePath(const CQV_String& setName, CQV_Path& out) const
{
    const std::string file = SafeFileStem(setName.GetString()) + ".pens";
    out.SetPathInFolder(m_Folder, file.c_str());
    return true;
}

// ---------------------------------------------------------------- registry

CQV_MivoPenSetList* Mivo_CreatePenSetList(const void* ownerKey) { return s_PenSetLists.Create(ownerKey); }

CQV_MivoPenSetList* Mivo_FindPenSetList(const void* ownerKey) { return s_PenSetLists.Find(ownerKey); }

bool Mivo_DeletePenSetList(const void* ownerKey) { return s_PenSetLists.Delete(ownerKey); }

void Mivo_DeletePenSetLists() { s_PenSetLists.DeleteAll(); }
