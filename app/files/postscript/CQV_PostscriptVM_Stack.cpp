/*
 * Keeps the interpreter's objects as counted pointers, bottom first, and carries out the stack
 * operators on them. A pushed object hands its reference to the stack, Pop hands it to the caller,
 * and duplicated entries go through Copy. The dictionary stack adds name lookup from the top down
 * and passes unchanged operator dictionaries from one run to the next: Clear sets them aside,
 * KeepBuiltDicts moves them to a per-thread slot, and TakeBuiltDict fetches them. KeepBuiltDicts
 * has to come last, because it keeps a dictionary only when no other reference to it is left.
 */
#include "app/files/postscript/CQV_PostscriptVM_Stack.h"

#include "app/files/postscript/CQV_PostscriptVM_Object_Dict.h"
#include "app/files/postscript/QV_PostscriptVM_p.h"

#include <algorithm>

CQV_PostscriptVM_Stack::~CQV_PostscriptVM_Stack()
{
    for (auto* p : m_Entries)
        p->Release();
}

void CQV_PostscriptVM_Stack::Push(CQV_PostscriptVM_Object* pObject)
{
    // The stack takes over the caller's reference. Null is ignored, so the entries never hold a
    // null pointer through this method.
    if (pObject)
        m_Entries.push_back(pObject);
}

CQV_PostscriptVM_Object* CQV_PostscriptVM_Stack::Pop()
{
    // The reference passes to the caller, who has to release it.
    if (m_Entries.empty())
        return nullptr;
    CQV_PostscriptVM_Object* p = m_Entries.back();
    m_Entries.pop_back();
    return p;
}

CQV_PostscriptVM_Object* CQV_PostscriptVM_Stack::Peek(int64_t i) const
{
    // Counts from the top: with a b c on the stack, Peek(0) is c and Peek(2) is a. The reference
    // stays with the stack.
    if (i < 0 || i >= GetCount())
        return nullptr;
    return m_Entries[m_Entries.size() - 1 - static_cast<size_t>(i)];
}

CQV_PostscriptVM_Object* CQV_PostscriptVM_Stack::GetAt(int64_t i) const
{
    // Counts from the bottom, the reverse of Peek: with a b c on the stack, GetAt(0) is a.
    if (i < 0 || i >= GetCount())
        return nullptr;
    return m_Entries[static_cast<size_t>(i)];
}

CQV_PostscriptVM_Object_Array* CQV_PostscriptVM_Stack::PopArray()
{
    // Count first so the array is built in one pass, deepest entry first.
    int64_t nCount = 0;
    bool bFound = false;
    // Stops at the nearest "[" mark. A mark with another text is counted like an ordinary entry.
    for (auto it = m_Entries.rbegin(); it != m_Entries.rend(); ++it, ++nCount) {
        if ((*it)->m_nType == QV_PSVM_TYPE_MARK && (*it)->m_Text == "[") {
            bFound = true;
            break;
        }
    }
    // An unmatched "]" costs the whole stack, not just the entries looked at.
    if (!bFound) {
        Clear();
        return nullptr;
    }
    auto* pArray = new CQV_PostscriptVM_Object_Array(0);
    // With x [ 1 2 3 on the stack, nCount is 3 and nFirst is 2, so the entries at 2, 3 and 4 go
    // into the array.
    const size_t nFirst = m_Entries.size() - static_cast<size_t>(nCount);
    for (size_t i = nFirst; i < m_Entries.size(); ++i)
        pArray->Append(m_Entries[i]);
    // The moved entries are cut off without Release because their references now belong to the
    // array. That leaves the mark on top for Pop.
    m_Entries.resize(nFirst);
    CQV_PostscriptVM_Object* pMark = Pop();
    pMark->Release();
    return pArray;
}

int64_t CQV_PostscriptVM_Stack::CountToMark() const
{
    // The number of entries above the topmost mark of either kind. Without a mark it is the whole
    // count, so a caller cannot tell the two cases apart by the result.
    int64_t n = 0;
    for (auto it = m_Entries.rbegin(); it != m_Entries.rend(); ++it, ++n) {
        if ((*it)->m_nType == QV_PSVM_TYPE_MARK)
            return n;
    }
    return n;
}

void CQV_PostscriptVM_Stack::Clear()
{
    // The entries are moved out first, so a Release that leads back to this stack finds it already
    // empty.
    std::vector<CQV_PostscriptVM_Object*> entries;
    entries.swap(m_Entries);
    for (auto* p : entries)
        p->Release();
}

void CQV_PostscriptVM_Stack::ClearToMark()
{
    OnChanged();
    while (!m_Entries.empty()) {
        CQV_PostscriptVM_Object* p = Pop();
        // The type is read before Release, which may destroy the object. The mark itself goes too,
        // and without one the loop empties the stack.
        const bool bMark = p->m_nType == QV_PSVM_TYPE_MARK;
        p->Release();
        if (bMark)
            break;
    }
    OnChanged();
}

bool CQV_PostscriptVM_Stack::CopyTop(int64_t n)
{
    // As an unsigned number a negative n is huge, so this one comparison refuses both a negative
    // count and one larger than the stack.
    if (static_cast<uint64_t>(n) > static_cast<uint64_t>(GetCount()))
        return false;
    const size_t nFirst = m_Entries.size() - static_cast<size_t>(n);
    // Indexes are used instead of iterators, since push_back may move the storage while the copies
    // are added.
    for (size_t i = 0; i < static_cast<size_t>(n); ++i)
        m_Entries.push_back(m_Entries[nFirst + i]->Copy());
    return true;
}

bool CQV_PostscriptVM_Stack::Index(int64_t n)
{
    CQV_PostscriptVM_Object* p = Peek(n);
    if (!p)
        return false;
    Push(p->Copy());
    return true;
}

void CQV_PostscriptVM_Stack::StoreInto(CQV_PostscriptVM_Object_Array* pArray, int64_t nStart)
{
    // The bottom entry lands at nStart. A copy the array refuses still belongs to this method and
    // is released here.
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        CQV_PostscriptVM_Object* pCopy = m_Entries[i]->Copy();
        if (!pArray->SetAt(nStart + static_cast<int64_t>(i), pCopy))
            pCopy->Release();
    }
}

bool CQV_PostscriptVM_Stack::Roll(int64_t n, int64_t j)
{
    if (static_cast<uint64_t>(n) > static_cast<uint64_t>(GetCount()))
        return false;
    // This also keeps n == 0 away from the modulo below.
    if (n == 0 || j == 0)
        return true;
    // j single rotations come to j modulo n; rotating once is the same result and
    // keeps a huge j from costing time.
    int64_t nShift = j % n;
    // C++ keeps the sign of j in the remainder. For n = 3 and j = -1 the shift is -1 + 3 = 2,
    // which turns a b c into b c a; j = 1 gives c a b.
    if (nShift < 0)
        nShift += n;
    auto first = m_Entries.end() - n;
    std::rotate(first, m_Entries.end() - nShift, m_Entries.end());
    return true;
}

// --- dictionary stack ---------------------------------------------------------------

void CQV_PostscriptVM_DictStack::Push(CQV_PostscriptVM_Object* pObject)
{
    CQV_PostscriptVM_Stack::Push(pObject);
    QV_PSVM_DictsChanged();
}

CQV_PostscriptVM_Object* CQV_PostscriptVM_DictStack::Pop()
{
    // Init pushes three dictionaries, and this limit keeps them in place: a pop succeeds only
    // while a fourth lies above them.
    if (GetCount() < 4)
        return nullptr;
    QV_PSVM_DictsChanged();
    return CQV_PostscriptVM_Stack::Pop();
}

namespace {

// The operator dictionaries a run left as they were built, one of each kind, for the next
// run on this thread: building them is hundreds of allocations, about a third of reading a
// small file. Each is checked as built before it serves again, so that no run sees what
// another did.
struct QV_PSVM_BUILT_DICTS {
    CQV_PostscriptVM_Object_Dict* pDicts[2] = {nullptr, nullptr};  // system, Illustrator
    ~QV_PSVM_BUILT_DICTS()
    {
        for (CQV_PostscriptVM_Object_Dict* p : pDicts)
            if (p)
                p->Release();
    }
};
thread_local QV_PSVM_BUILT_DICTS t_BuiltDicts;

template <class Dict> CQV_PostscriptVM_Object_Dict* TakeBuiltDict(size_t nKind)
{
    CQV_PostscriptVM_Object_Dict*& pKept = t_BuiltDicts.pDicts[nKind];
    CQV_PostscriptVM_Object_Dict* pDict = pKept;
    // The slot is emptied on taking, so two dictionary stacks alive on one thread never share a
    // kept dictionary.
    pKept = nullptr;
    if (pDict) {
        pDict->JoinLiveRegistry();
        return pDict;
    }
    pDict = new Dict();
    pDict->Populate();
    // Reset after Populate, so that filling the dictionary does not count as a change made by a
    // run.
    pDict->m_bChanged = false;
    return pDict;
}

} // namespace

void CQV_PostscriptVM_DictStack::PushAiDict()
{
    Push(TakeBuiltDict<CQV_PostscriptVM_Object_DictAi>(1));
}

void CQV_PostscriptVM_DictStack::KeepBuiltDicts()
{
    for (size_t i = 0; i < 2; ++i) {
        CQV_PostscriptVM_Object_Dict* pDict = m_pLeftDicts[i];
        m_pLeftDicts[i] = nullptr;
        if (!pDict)
            continue;
        // A count of 1 means that only the reference taken in Clear is left. A dictionary is
        // released when the slot is already occupied, something still holds it, or its contents
        // differ from the built state.
        if (!t_BuiltDicts.pDicts[i] && pDict->m_nRefCount == 1 && pDict->IsAsBuilt())
            t_BuiltDicts.pDicts[i] = pDict;
        else
            pDict->Release();
    }
}

void CQV_PostscriptVM_DictStack::ReleaseLeftDicts()
{
    for (CQV_PostscriptVM_Object_Dict*& pDict : m_pLeftDicts) {
        if (!pDict)
            continue;
        // Clear took the dictionary out of the registry, so it goes back in before the reference
        // is given up.
        pDict->JoinLiveRegistry();
        pDict->Release();
        pDict = nullptr;
    }
}

void CQV_PostscriptVM_DictStack::Clear()
{
    QV_PSVM_DictsChanged();
    // The operator dictionaries no run changed leave the stack held, and out of the live
    // registry, so that the end of the interpreter does not empty them.
    for (CQV_PostscriptVM_Object* p : m_Entries) {
        // 0 is the system dictionary and 1 the Illustrator one, the indexes of t_BuiltDicts; 2
        // stands for the rest, which are not kept.
        size_t nKind = 2;
        if (p == m_pSystemDict)
            nKind = 0;
        else if (dynamic_cast<CQV_PostscriptVM_Object_DictAi*>(p))
            nKind = 1;
        auto* pDict = static_cast<CQV_PostscriptVM_Object_Dict*>(p);
        // Retain holds the dictionary across the base Clear below, which drops the stack's own
        // reference.
        if (nKind < 2 && !m_pLeftDicts[nKind] && !pDict->m_bChanged) {
            pDict->Retain();
            pDict->LeaveLiveRegistry();
            m_pLeftDicts[nKind] = pDict;
        }
    }
    CQV_PostscriptVM_Stack::Clear();
    // These four are never pushed by Init, so they hold references of their own. The system, user
    // and global pointers borrow the stack's and are just reset.
    for (auto** pp : {&m_pErrorDict, &m_pInternalDict, &m_pPageDeviceDict, &m_pGlobalFontDirectory}) {
        if (*pp)
            (*pp)->Release();
    }
    m_pSystemDict = m_pUserDict = m_pGlobalDict = nullptr;
    m_pErrorDict = m_pInternalDict = m_pPageDeviceDict = m_pGlobalFontDirectory = nullptr;
}

bool CQV_PostscriptVM_DictStack::Init()
{
    ReleaseLeftDicts();
    Clear();
    m_pSystemDict = TakeBuiltDict<CQV_PostscriptVM_Object_DictSystem>(0);
    // The system dictionary lies lowest and userdict highest, so user definitions hide global and
    // system ones in a lookup.
    Push(m_pSystemDict);
    m_pGlobalDict = new CQV_PostscriptVM_Object_Dict("globaldict");
    Push(m_pGlobalDict);
    m_pUserDict = new CQV_PostscriptVM_Object_Dict("userdict");
    Push(m_pUserDict);
    m_pErrorDict = new CQV_PostscriptVM_Object_Dict("errordict");
    m_pInternalDict = new CQV_PostscriptVM_Object_Dict("internaldict");
    m_pInternalDict->Populate();
    m_pPageDeviceDict = new CQV_PostscriptVM_Object_Dict("pagedevicedict");
    m_pGlobalFontDirectory = new CQV_PostscriptVM_Object_Dict("GlobalFontDirectory");
    return true;
}

CQV_PostscriptVM_Object* const* CQV_PostscriptVM_DictStack::LookupOnce(const QV_PSVM_KEY& key,
                                                                       CQV_PostscriptVM_Object_Dict** ppOutDict) const
{
    for (auto it = m_Entries.rbegin(); it != m_Entries.rend(); ++it) {
        auto* pDict = static_cast<CQV_PostscriptVM_Object_Dict*>(*it);
        // The topmost dictionary with the key wins. *ppOutDict is written on a hit only.
        if (CQV_PostscriptVM_Object* const* ppSlot = pDict->FindSlot(key)) {
            if (ppOutDict)
                *ppOutDict = pDict;
            return ppSlot;
        }
    }
    return nullptr;
}

CQV_PostscriptVM_Object* CQV_PostscriptVM_DictStack::Lookup(const std::string& key,
                                                             CQV_PostscriptVM_Object_Dict** ppOutDict) const
{
    return Lookup(QV_PSVM_KEY{key, QV_PSVM_HashText(key)}, ppOutDict);
}

namespace {

// The operator that one of the short names of old Illustrator files stands for,
// or an empty text.
std::string_view AbbreviatedName(std::string_view text)
{
    static const struct {
        const char* abbreviation;
        const char* name;
    } kAbbreviations[] = {
        {"mo", "moveto"}, {"li", "lineto"},  {"cv", "curveto"},  {"cp", "closepath"},
        {"f", "fill"},    {"ef", "eofill"},  {"s", "stroke"},    {"colr", "setcolor"},
        {"gry", "setgray"}, {"rgb", "setrgbcolor"}, {"cmyk", "setcmykcolor"},
    };
    // The longest abbreviations, such as "cmyk", have four characters, so longer names skip the
    // table.
    if (text.size() <= 4) {
        for (const auto& entry : kAbbreviations) {
            if (text == entry.abbreviation)
                return entry.name;
        }
    }
    return std::string_view();
}

} // namespace

CQV_PostscriptVM_Object* const* CQV_PostscriptVM_DictStack::LookupSlot(const QV_PSVM_KEY& key,
                                                                       CQV_PostscriptVM_Object_Dict** ppOutDict) const
{
    if (CQV_PostscriptVM_Object* const* ppSlot = LookupOnce(key, ppOutDict))
        return ppSlot;
    // Abbreviations come second, so a file's own definition of "f" wins over "fill". The full name
    // is then searched through the whole stack and finds a redefined operator as well.
    const std::string_view name = AbbreviatedName(key.text);
    if (name.empty())
        return nullptr;
    return LookupOnce(QV_PSVM_KEY{name, QV_PSVM_HashText(name)}, ppOutDict);
}

CQV_PostscriptVM_Object* CQV_PostscriptVM_DictStack::Lookup(const QV_PSVM_KEY& key,
                                                             CQV_PostscriptVM_Object_Dict** ppOutDict) const
{
    CQV_PostscriptVM_Object* const* ppSlot = LookupSlot(key, ppOutDict);
    return ppSlot ? *ppSlot : nullptr;
}

bool CQV_PostscriptVM_DictStack::Store(const std::string& key, CQV_PostscriptVM_Object* pObject)
{
    CQV_PostscriptVM_Object_Dict* pDict = nullptr;
    // LookupOnce leaves abbreviations out: storing to an undefined "f" fails instead of replacing
    // "fill".
    if (!LookupOnce(QV_PSVM_KEY{key, QV_PSVM_HashText(key)}, &pDict))
        return false;
    return pDict->Replace(key, pObject);
}

CQV_PostscriptVM_Object_Dict* CQV_PostscriptVM_DictStack::FindDict(const std::string& name) const
{
    // Searches from the bottom, so of two dictionaries with the same name the deeper one is
    // returned.
    for (auto* p : m_Entries) {
        if (p->m_Text == name)
            return static_cast<CQV_PostscriptVM_Object_Dict*>(p);
    }
    return nullptr;
}

CQV_PostscriptVM_Object_Dict* CQV_PostscriptVM_DictStack::Top() const
{
    return m_Entries.empty() ? nullptr : static_cast<CQV_PostscriptVM_Object_Dict*>(m_Entries.back());
}

// --- halftone stack -----------------------------------------------------------------

bool CQV_PostscriptVM_HalftoneStack::Init()
{
    Clear();
    m_pDefault = new CQV_PostscriptVM_Object_DictHalftone("default");
    m_pCurrent = new CQV_PostscriptVM_Object_DictHalftone("current");
    m_pDefault->Populate();
    m_pCurrent->Populate();
    return true;
}

void CQV_PostscriptVM_HalftoneStack::Clear()
{
    CQV_PostscriptVM_Stack::Clear();
    if (m_pDefault)
        m_pDefault->Release();
    if (m_pCurrent)
        m_pCurrent->Release();
    // Reset to null so that a second Clear, such as the one in the destructor, does not release
    // them again.
    m_pDefault = m_pCurrent = nullptr;
}
