/*
 * Implements the interpreter's values and the counting that frees them. A reference is handed over
 * when an object is stored in a cell and given back through Release(), which destroys nested
 * contents iteratively. Arrays and strings are lists of counted cells, so intervals and copy
 * results alias the array they came from, and a string rebuilds its text from those cells when
 * asked. Running a value either pushes a copy on the operand stack or feeds its elements to the
 * run loop. Two thread-local pointers carry the current live registry and the pending deletions,
 * and a process-wide counter tells cached name lookups when they are stale.
 */
#include "app/files/postscript/CQV_PostscriptVM_Object.h"

#include "app/files/postscript/QV_PostscriptVM_p.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Kept per thread so that interpreters running on different threads each collect their own
// objects.
thread_local QV_PSVM_LIVE_REGISTRY* t_pLiveRegistry = nullptr;
// Objects whose last reference went while another object was being destroyed.
thread_local std::vector<CQV_PostscriptVM_Object*>* t_pPendingDeletes = nullptr;

} // namespace

// Returns the earlier registry so that a caller can put it back when nested use ends. Objects
// already made stay in the registry they joined.
QV_PSVM_LIVE_REGISTRY* QV_PSVM_SetLiveRegistry(QV_PSVM_LIVE_REGISTRY* pRegistry)
{
    QV_PSVM_LIVE_REGISTRY* pPrevious = t_pLiveRegistry;
    t_pLiveRegistry = pRegistry;
    return pPrevious;
}

namespace {

// Hashed once so that constructing a number or an array does not pay for hashing an empty text.
const size_t kEmptyTextHash = QV_PSVM_HashText(std::string_view());

} // namespace

CQV_PostscriptVM_Object::CQV_PostscriptVM_Object(int32_t nType) : m_nType(nType), m_nTextHash(kEmptyTextHash) {}

CQV_PostscriptVM_Object::~CQV_PostscriptVM_Object()
{
    // Uses the registry remembered at creation, not the thread's current one, which may have
    // changed since. That registry must therefore still exist when a registered object dies.
    if (m_pLiveRegistry)
        m_pLiveRegistry->objects.erase(this);
}

// Called from the constructors of arrays and dictionaries. With no registry set on this thread the
// object simply stays unregistered.
void CQV_PostscriptVM_Object::RegisterLive()
{
    m_pLiveRegistry = t_pLiveRegistry;
    if (m_pLiveRegistry)
        m_pLiveRegistry->objects.insert(this);
}

// Gives up one reference; the caller must not use the pointer afterwards unless it holds another.
// The count is a plain integer, so an object must not be retained or released from two threads at
// once.
void CQV_PostscriptVM_Object::Release()
{
    if (m_nRefCount > 1) {
        --m_nRefCount;
        return;
    }
    // Numbers, names, marks and operators hold nothing: they go at once, the
    // common case of every operand an operator consumes.
    switch (m_nType) {
    case QV_PSVM_TYPE_BOOLEAN:
    case QV_PSVM_TYPE_INTEGER:
    case QV_PSVM_TYPE_REAL:
    case QV_PSVM_TYPE_NAME:
    case QV_PSVM_TYPE_NULL:
    case QV_PSVM_TYPE_MARK:
    case QV_PSVM_TYPE_OPERATOR:
        delete this;
        return;
    default: break;
    }
    // Destroying an object releases what it holds; nested arrays a file built
    // thousands deep would recurse that deep. Objects freed meanwhile wait in a
    // list that the outermost release empties.
    if (t_pPendingDeletes) {
        // The object is still whole while it waits; only its destructor is postponed.
        t_pPendingDeletes->push_back(this);
        return;
    }
    std::vector<CQV_PostscriptVM_Object*> pending;
    t_pPendingDeletes = &pending;
    delete this;
    // For an array inside an array inside an array, deleting the outer queues the middle one, and
    // deleting that queues the inner one on the same list. The call depth stays constant. Each
    // entry is popped before its delete because the destructor may push more entries and move the
    // vector's storage.
    while (!pending.empty()) {
        CQV_PostscriptVM_Object* p = pending.back();
        pending.pop_back();
        delete p;
    }
    // Must be reset before the local vector goes out of scope, or the next release on this thread
    // would push into a dead list.
    t_pPendingDeletes = nullptr;
}

// By default a copy is the same object with one more reference, which suits composites. Simple
// kinds override this to return a new object, so that changing a copied number leaves the first
// one alone.
CQV_PostscriptVM_Object* CQV_PostscriptVM_Object::Copy()
{
    Retain();
    return this;
}

CQV_PostscriptVM_Object* CQV_PostscriptVM_Object::Clone()
{
    return Copy();
}

// The base refuses copying: false here and null from CopyTo mean that the kind has no element-wise
// copy.
bool CQV_PostscriptVM_Object::CopyFrom(CQV_PostscriptVM_Object*)
{
    return false;
}

CQV_PostscriptVM_Object* CQV_PostscriptVM_Object::CopyTo(CQV_PostscriptVM_Object*)
{
    return nullptr;
}

int64_t CQV_PostscriptVM_Object::GetInt()
{
    return 0;
}

double CQV_PostscriptVM_Object::GetReal()
{
    return 0;
}

const std::string& CQV_PostscriptVM_Object::GetText()
{
    return m_Text;
}

void CQV_PostscriptVM_Object::SetInt(int64_t) {}

void CQV_PostscriptVM_Object::SetReal(double) {}

// Text and hash change together because Key() hands out both without checking that they match.
void CQV_PostscriptVM_Object::SetText(const std::string& text)
{
    m_Text = text;
    m_nTextHash = QV_PSVM_HashText(m_Text);
}

// Stored hashes are used in place of hashing the text again, so every hash kept in m_nTextHash has
// to come from this function.
size_t QV_PSVM_HashText(std::string_view text)
{
    return std::hash<std::string_view>()(text);
}

namespace {

// Process-wide: a change in one import only costs the others a fresh lookup.
std::atomic<uint64_t> g_nDictGeneration{1};

} // namespace

// The counter starts at 1 while an object's m_nLookupGeneration starts at 0, so a new name does
// not look as if it had a valid cached lookup. Relaxed order is enough because the counter
// publishes no other data.
uint64_t QV_PSVM_DictGeneration()
{
    return g_nDictGeneration.load(std::memory_order_relaxed);
}

void QV_PSVM_DictsChanged()
{
    g_nDictGeneration.fetch_add(1, std::memory_order_relaxed);
}

int64_t CQV_PostscriptVM_Object::GetLength()
{
    return 0;
}

// Data runs by pushing itself: a composite goes on the stack as another reference, a simple value
// as a duplicate.
bool CQV_PostscriptVM_Object::Execute(CQV_PostscriptVM& vm)
{
    vm.m_OperandStack.Push(Copy());
    return true;
}

int64_t CQV_PostscriptVM_Object_Real::GetInt()
{
    // Truncation toward zero; values beyond the integer range (and NaN) saturate
    // instead of invoking undefined behaviour.
    if (std::isnan(m_fValue))
        return 0;
    // The limit is 2^63, the first double above INT64_MAX, which has no exact double of its own.
    // Hence the test is >= and not >. For example, 1e19 gives INT64_MAX and -3.7 gives -3.
    if (m_fValue >= 9.2233720368547758e18)
        return INT64_MAX;
    if (m_fValue <= -9.2233720368547758e18)
        return INT64_MIN;
    return static_cast<int64_t>(m_fValue);
}

CQV_PostscriptVM_Object_Name::CQV_PostscriptVM_Object_Name(const std::string& text, int32_t nExec)
    : CQV_PostscriptVM_Object(QV_PSVM_TYPE_NAME)
{
    m_Text = text;
    m_nTextHash = QV_PSVM_HashText(m_Text);
    m_nExec = nExec;
}

// Builds the copy from an empty string and then takes over text and hash, so that copying a long
// name does not hash it again. The bound object is not carried over.
CQV_PostscriptVM_Object* CQV_PostscriptVM_Object_Name::Copy()
{
    auto* pCopy = new CQV_PostscriptVM_Object_Name(std::string(), m_nExec);
    pCopy->m_Text = m_Text;
    pCopy->m_nTextHash = m_nTextHash;
    return pCopy;
}

CQV_PostscriptVM_Object_Mark::CQV_PostscriptVM_Object_Mark(const std::string& text)
    : CQV_PostscriptVM_Object(QV_PSVM_TYPE_MARK)
{
    // Only the text is set; the hash stays that of the empty text, so Key() is not usable for
    // marks.
    m_Text = text;
}

CQV_PostscriptVM_Object_Comment::CQV_PostscriptVM_Object_Comment(const std::string& text)
    : CQV_PostscriptVM_Object(QV_PSVM_TYPE_COMMENT)
{
    m_Text = text;
}

namespace {

// A text shorter than the prefix compares unequal, so no length check is needed before the call.
bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

} // namespace

// Sorts a comment into a kind number: exact lines first, then prefixes, then the %AI form.
// Whatever matches nothing keeps kind 1.
CQV_PostscriptVM_Object_CommentStructured::CQV_PostscriptVM_Object_CommentStructured(const std::string& text)
    : CQV_PostscriptVM_Object(QV_PSVM_TYPE_COMMENT_STRUCTURED)
{
    m_Text = text;
    static const struct {
        const char* text;
        int32_t nKind;
    } kExact[] = {
        {"%%BeginProlog", 3}, {"%%EndProlog", 4},       {"%%EndResource", 6},     {"%%BeginSetup", 7},
        {"%%EndSetup", 8},    {"%%PageTrailer", 10},    {"%%BeginPageSetup", 11}, {"%%EndPageSetup", 12},
        {"%%Trailer", 13},    {"%%BeginDefaults", 14},  {"%%EndDefaults", 15},    {"%%IncludeResource:", 16},
        {"%%EOF", 17},
    };
    for (const auto& entry : kExact) {
        if (text == entry.text) {
            m_nKind = entry.nKind;
            return;
        }
    }
    if (StartsWith(text, "%%BeginResource:")) {
        m_nKind = 5;
        return;
    }
    // The colon keeps "%%Pages:" and "%%PageTrailer" out, while "%%Page: 1 1" gets kind 9.
    if (StartsWith(text, "%%Page:")) {
        m_nKind = 9;
        return;
    }
    if (text == "%%EndComments") {
        m_nKind = 2;
        return;
    }
    m_nKind = 1;
    // The shortest form that can match is "%AI", one digit and an underscore, five characters in
    // all.
    if (text.size() <= 4 || !StartsWith(text, "%AI"))
        return;
    size_t i = 3;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    if (i == 3 || i >= text.size() || text[i] != '_')
        return;
    // "%AI5_BeginLayer" gives version 5, keyword "BeginLayer" and kind 19. With a keyword missing
    // from the table, version and keyword are still kept but the kind stays 1.
    m_nAiVersion = std::strtoll(text.c_str() + 3, nullptr, 10);
    m_AiKeyword = text.substr(i + 1);
    static const struct {
        const char* keyword;
        int32_t nKind;
    } kAi[] = {
        {"BeginLayer", 19},  {"EndLayer--", 20},   {"Note", 21},         {"File", 22},
        {"BeginRaster", 23}, {"EndRaster", 24},    {"Begin_NonPrinting", 25},
        {"End_NonPrinting--", 26}, {"BeginPalette", 27}, {"EndPalette", 28},
    };
    for (const auto& entry : kAi) {
        if (m_AiKeyword == entry.keyword) {
            m_nKind = entry.nKind;
            return;
        }
    }
}

void CQV_PostscriptVM_Object_CommentStructured::Clear()
{
    for (auto* p : m_Items)
        p->Release();
    m_Items.clear();
}

// Takes over the caller's reference, which Clear() gives back. GetItem() only lends the pointer.
void CQV_PostscriptVM_Object_CommentStructured::AddItem(CQV_PostscriptVM_Object* pItem)
{
    if (pItem)
        m_Items.push_back(pItem);
}

CQV_PostscriptVM_Object* CQV_PostscriptVM_Object_CommentStructured::GetItem(int64_t i) const
{
    return i >= 0 && i < static_cast<int64_t>(m_Items.size()) ? m_Items[static_cast<size_t>(i)] : nullptr;
}

// --- arrays -------------------------------------------------------------------------

CQV_PostscriptVM_Object_Array::CQV_PostscriptVM_Object_Array(int32_t nType, int32_t nExec)
    : CQV_PostscriptVM_Object(nType)
{
    m_nExec = nExec;
    RegisterLive();
}

// Fills the array with null objects so that each slot holds a real object from the start. A length
// of zero or less gives an empty array.
CQV_PostscriptVM_Object_Array::CQV_PostscriptVM_Object_Array(int64_t n) : CQV_PostscriptVM_Object(QV_PSVM_TYPE_ARRAY)
{
    RegisterLive();
    for (int64_t i = 0; i < n; ++i)
        Append(new CQV_PostscriptVM_Object_Null());
}

// Gives up this array's share of each cell. The object and the cell go only with the last array
// that lists them, so an interval outlives the array it was cut from.
void CQV_PostscriptVM_Object_Array::Clear()
{
    for (auto* pCell : m_Cells) {
        if (--pCell->nShare <= 0) {
            if (pCell->pObject)
                pCell->pObject->Release();
            delete pCell;
        }
    }
    m_Cells.clear();
}

CQV_PostscriptVM_Object* CQV_PostscriptVM_Object_Array::GetAt(int64_t i) const
{
    if (i < 0 || i >= static_cast<int64_t>(m_Cells.size()))
        return nullptr;
    return m_Cells[static_cast<size_t>(i)]->pObject;
}

// On success the cell takes over the caller's reference; on false the caller still owns it. The
// store is seen through each array sharing the cell.
bool CQV_PostscriptVM_Object_Array::SetAt(int64_t i, CQV_PostscriptVM_Object* pObject)
{
    if (i < 0 || i >= static_cast<int64_t>(m_Cells.size())) {
        return false;
    }
    QV_PSVM_CELL* pCell = m_Cells[static_cast<size_t>(i)];
    CQV_PostscriptVM_Object* pOld = pCell->pObject;
    // The new value is in place before the old one is released, since that release may destroy
    // further objects.
    pCell->pObject = pObject;
    if (pOld)
        pOld->Release();
    return true;
}

int64_t CQV_PostscriptVM_Object_Array::GetIntAt(int64_t i) const
{
    CQV_PostscriptVM_Object* p = GetAt(i);
    return p ? p->GetInt() : 0;
}

// Changes the number in place instead of allocating a new object, so holders of the same object
// see the new value too.
bool CQV_PostscriptVM_Object_Array::SetIntAt(int64_t i, int64_t nValue)
{
    if (i < 0 || i >= static_cast<int64_t>(m_Cells.size()))
        return false;
    QV_PSVM_CELL* pCell = m_Cells[static_cast<size_t>(i)];
    if (!pCell->pObject)
        pCell->pObject = new CQV_PostscriptVM_Object_Int(nValue);
    else
        pCell->pObject->SetInt(nValue);
    return true;
}

void CQV_PostscriptVM_Object_Array::Append(CQV_PostscriptVM_Object* pObject)
{
    if (!pObject)
        return;
    m_Cells.push_back(new QV_PSVM_CELL{pObject, 1});
}

// Positions are clamped, not refused: a negative one inserts at the front, one past the end
// appends. As with Append(), the new cell takes over the reference.
void CQV_PostscriptVM_Object_Array::InsertAt(CQV_PostscriptVM_Object* pObject, int64_t i)
{
    if (!pObject)
        return;
    if (i < 0)
        i = 0;
    if (i >= static_cast<int64_t>(m_Cells.size()))
        m_Cells.push_back(new QV_PSVM_CELL{pObject, 1});
    else
        m_Cells.insert(m_Cells.begin() + i, new QV_PSVM_CELL{pObject, 1});
}

// Expects that the caller has already counted this array in nShare, as ShareCells() does.
void CQV_PostscriptVM_Object_Array::AppendCell(QV_PSVM_CELL* pCell)
{
    if (pCell)
        m_Cells.push_back(pCell);
}

bool CQV_PostscriptVM_Object_Array::ShareCells(CQV_PostscriptVM_Object_Array* pResult, int64_t nIndex, int64_t nCount)
{
    const int64_t nLength = GetLength();
    // With five elements, index 2 and count 3 is accepted, count 4 is refused, and index 5 with
    // count 0 gives an empty result. The check comes before any sharing, so a refusal leaves
    // pResult untouched.
    if (nIndex < 0 || nIndex > nLength || (nCount > 0 && nIndex + nCount > nLength))
        return false;
    for (int64_t i = 0; i < nCount; ++i) {
        QV_PSVM_CELL* pCell = m_Cells[static_cast<size_t>(nIndex + i)];
        ++pCell->nShare;
        pResult->AppendCell(pCell);
    }
    return true;
}

CQV_PostscriptVM_Object_Array* CQV_PostscriptVM_Object_Array::IntervalInto(CQV_PostscriptVM_Object_Array* pResult,
                                                                           int64_t nIndex, int64_t nCount)
{
    if (!ShareCells(pResult, nIndex, nCount)) {
        pResult->Release();
        return nullptr;
    }
    return pResult;
}

// The result is a literal array even when cut from a procedure. Strings override this so that
// their intervals are strings.
CQV_PostscriptVM_Object_Array* CQV_PostscriptVM_Object_Array::GetInterval(int64_t nIndex, int64_t nCount)
{
    return IntervalInto(new CQV_PostscriptVM_Object_Array(0), nIndex, nCount);
}

// Overwrites the leading elements and leaves the rest: three elements copied into five change
// slots 0 to 2. A longer source or another type is refused before anything is stored.
bool CQV_PostscriptVM_Object_Array::CopyFrom(CQV_PostscriptVM_Object* pSource)
{
    if (!pSource || pSource->m_nType != m_nType || pSource->GetLength() > GetLength())
        return false;
    auto* pArray = static_cast<CQV_PostscriptVM_Object_Array*>(pSource);
    for (int64_t i = 0; i < pArray->GetLength(); ++i)
        SetAt(i, pArray->GetAt(i)->Copy());
    return true;
}

// Here this array is the source. The result shares the target's first n cells, not this array's,
// so later stores through it reach the target.
CQV_PostscriptVM_Object* CQV_PostscriptVM_Object_Array::CopyInto(CQV_PostscriptVM_Object* pTarget,
                                                                 CQV_PostscriptVM_Object_Array* pResult)
{
    QV_PSVM_Ref result(pResult);
    if (!pTarget || pTarget->m_nType != m_nType || pTarget->GetLength() < GetLength())
        return nullptr;
    auto* pArray = static_cast<CQV_PostscriptVM_Object_Array*>(pTarget);
    const int64_t n = GetLength();
    for (int64_t i = 0; i < n; ++i)
        pArray->SetAt(i, GetAt(i)->Copy());
    pArray->ShareCells(pResult, 0, n);
    return result.Take();
}

CQV_PostscriptVM_Object* CQV_PostscriptVM_Object_Array::CopyTo(CQV_PostscriptVM_Object* pTarget)
{
    return CopyInto(pTarget, new CQV_PostscriptVM_Object_Array(0));
}

bool CQV_PostscriptVM_Object_Array::Execute(CQV_PostscriptVM& vm)
{
    if (m_nExec != 1)
        return CQV_PostscriptVM_Object::Execute(vm);
    // An array made executable runs every element whatever they return.
    return RunElements(vm, false);
}

bool CQV_PostscriptVM_Object_Array::RunElements(CQV_PostscriptVM& vm, bool bStopOnFailure)
{
    QV_PSVM_NestingGuard guard(vm);
    if (!guard.Entered())
        return false;
    // Length and element are read afresh on each pass, because the code being run may change this
    // array.
    for (int64_t i = 0; i < GetLength(); ++i) {
        CQV_PostscriptVM_Object* pElement = GetAt(i);
        // The token is passed with a reference of its own, leaving the cell's reference in place.
        pElement->Retain();
        const bool bOk = vm.RunToken(pElement);
        // An abort of the interpreter ends the loop in both modes; an ordinary failure does so
        // only for procedures.
        if (vm.IsAborted() || (!bOk && bStopOnFailure))
            return false;
    }
    return true;
}

// Runs the elements without looking at m_nExec, unlike an array that was made executable later.
bool CQV_PostscriptVM_Object_Proc::Execute(CQV_PostscriptVM& vm)
{
    return RunElements(vm, true);
}

// --- strings ------------------------------------------------------------------------

CQV_PostscriptVM_Object_String::CQV_PostscriptVM_Object_String(int64_t n)
    : CQV_PostscriptVM_Object_Array(QV_PSVM_TYPE_STRING, 0)
{
    for (int64_t i = 0; i < n; ++i)
        Append(new CQV_PostscriptVM_Object_Int(0));
}

CQV_PostscriptVM_Object_String::CQV_PostscriptVM_Object_String(const std::string& text)
    : CQV_PostscriptVM_Object_Array(QV_PSVM_TYPE_STRING, 0)
{
    SetText(text);
}

bool CQV_PostscriptVM_Object_String::CopyFrom(CQV_PostscriptVM_Object* pSource)
{
    return CQV_PostscriptVM_Object_Array::CopyFrom(pSource);
}

CQV_PostscriptVM_Object* CQV_PostscriptVM_Object_String::CopyTo(CQV_PostscriptVM_Object* pTarget)
{
    return CopyInto(pTarget, new CQV_PostscriptVM_Object_String(int64_t{0}));
}

// Reads the leading number and ignores what follows: "12abc" gives 12 and "abc" gives 0.
int64_t CQV_PostscriptVM_Object_String::GetInt()
{
    return std::strtoll(GetText().c_str(), nullptr, 10);
}

double CQV_PostscriptVM_Object_String::GetReal()
{
    return std::strtod(GetText().c_str(), nullptr);
}

// The cells are authoritative and m_Text is only a buffer, refilled on each call because an
// interval may have changed a shared cell. The returned reference shows new contents after the
// next call. Codes are cut to a byte, so 321 becomes 65.
const std::string& CQV_PostscriptVM_Object_String::GetText()
{
    m_Text.resize(m_Cells.size());
    for (size_t i = 0; i < m_Cells.size(); ++i)
        m_Text[i] = static_cast<char>(GetIntAt(static_cast<int64_t>(i)) & 0xFF);
    return m_Text;
}

// Writes through existing cells, so intervals see the new characters, and appends cells only for
// text beyond the current length.
void CQV_PostscriptVM_Object_String::SetText(const std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        // Going through unsigned char keeps bytes above 127 as 128 to 255 instead of negative
        // codes.
        const int64_t nCode = static_cast<unsigned char>(text[i]);
        if (i < m_Cells.size())
            SetIntAt(static_cast<int64_t>(i), nCode);
        else
            Append(new CQV_PostscriptVM_Object_Int(nCode));
    }
    m_Text = text;
}

CQV_PostscriptVM_Object_Array* CQV_PostscriptVM_Object_String::GetInterval(int64_t nIndex, int64_t nCount)
{
    return IntervalInto(new CQV_PostscriptVM_Object_String(int64_t{0}), nIndex, nCount);
}

// Integer 3, real 3.0 and the name "3" all give "3" and so share one entry. Real 0.1 gives
// "0.10000000000000001", since 17 digits keep different doubles apart.
std::string QV_PSVM_KeyText(CQV_PostscriptVM_Object* pKey)
{
    if (!pKey)
        return std::string();
    char buffer[40];
    if (pKey->m_nType == QV_PSVM_TYPE_INTEGER) {
        std::snprintf(buffer, sizeof buffer, "%" PRId64, pKey->GetInt());
        return buffer;
    }
    if (pKey->m_nType == QV_PSVM_TYPE_REAL) {
        // The 9e18 bound lies below 2^63, so the cast to an integer cannot overflow.
        const double f = pKey->GetReal();
        // A real with an integer value addresses the same entry as that integer.
        if (std::isfinite(f) && f == std::trunc(f) && std::fabs(f) < 9e18)
            std::snprintf(buffer, sizeof buffer, "%" PRId64, static_cast<int64_t>(f));
        else
            std::snprintf(buffer, sizeof buffer, "%.17g", f);
        return buffer;
    }
    return pKey->GetText();
}
