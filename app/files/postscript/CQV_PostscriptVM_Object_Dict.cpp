/*
 * Implements dictionaries that own one reference to each value and are keyed by text. Storing
 * takes over the caller's reference, while lookups only lend the pointer. Adding or removing keys
 * moves the global generation so that cached name lookups are dropped, whereas replacing a value
 * leaves it alone because the slot stays the same. A change flag is kept beside the entries and
 * feeds the test for an untouched dictionary. The last methods fill built-in dictionaries with
 * operators and default entries.
 */
#include "app/files/postscript/CQV_PostscriptVM_Object_Dict.h"

#include "app/files/postscript/CQV_PostscriptVM_Object_Operator.h"

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdio>

namespace {

// Serial numbers name anonymous dictionaries; atomic because imports may run on
// several worker threads at once.
std::atomic<int64_t> g_nDictSerial{0};

} // namespace

// A serial is used up even when a name is given. An unnamed dictionary gets it as its text, for
// example "_7".
CQV_PostscriptVM_Object_Dict::CQV_PostscriptVM_Object_Dict(const std::string& name)
    : CQV_PostscriptVM_Object(QV_PSVM_TYPE_DICT), m_nSerial(g_nDictSerial.fetch_add(1) + 1)
{
    RegisterLive();
    if (!name.empty()) {
        m_Text = name;
    } else {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "_%" PRId64, m_nSerial);
        m_Text = buffer;
    }
}

// On true the dictionary owns the reference; on false the caller keeps it.
bool CQV_PostscriptVM_Object_Dict::Put(const std::string& key, CQV_PostscriptVM_Object* pObject)
{
    if (!pObject)
        return false;
    m_bChanged = true;
    auto it = m_Entries.find(key);
    if (it == m_Entries.end()) {
        m_Entries.emplace(key, pObject);
        // A new key can hide the same key lower on the dictionary stack, so earlier lookups must
        // not be reused.
        QV_PSVM_DictsChanged();
        return true;
    }
    CQV_PostscriptVM_Object* pOld = it->second;
    // The slot gets its new value before the old object is released, whose destruction may set off
    // further releases.
    it->second = pObject;
    pOld->Release();
    return true;
}

bool CQV_PostscriptVM_Object_Dict::PutObject(CQV_PostscriptVM_Object* pKey, CQV_PostscriptVM_Object* pObject)
{
    if (!pKey || !pObject)
        return false;
    // Only names are looked up by Key(), because other kinds may carry a hash that does not match
    // their text.
    if (pKey->m_nType == QV_PSVM_TYPE_NAME) {
        // A name replacing its own value is found by the hash it carries.
        auto it = m_Entries.find(pKey->Key());
        if (it != m_Entries.end()) {
            m_bChanged = true;
            CQV_PostscriptVM_Object* pOld = it->second;
            it->second = pObject;
            pOld->Release();
            return true;
        }
    }
    // Reached by names not yet present and by other kinds of key; Put() moves the generation if
    // the key is new.
    return Put(QV_PSVM_KeyText(pKey), pObject);
}

// Gives the object its key as text, which is what IsAsBuilt() compares for operators. The object
// must not be null.
void CQV_PostscriptVM_Object_Dict::Register(const std::string& name, CQV_PostscriptVM_Object* pObject)
{
    Put(name, pObject);
    pObject->SetText(name);
}

CQV_PostscriptVM_Object* CQV_PostscriptVM_Object_Dict::Get(const std::string& key) const
{
    auto it = m_Entries.find(key);
    return it == m_Entries.end() ? nullptr : it->second;
}

// Unlike Put(), does not add a missing key, so the generation need not move.
bool CQV_PostscriptVM_Object_Dict::Replace(const std::string& key, CQV_PostscriptVM_Object* pObject)
{
    auto it = m_Entries.find(key);
    if (it == m_Entries.end() || !pObject)
        return false;
    m_bChanged = true;
    CQV_PostscriptVM_Object* pOld = it->second;
    it->second = pObject;
    pOld->Release();
    return true;
}

bool CQV_PostscriptVM_Object_Dict::Remove(const std::string& key)
{
    auto it = m_Entries.find(key);
    if (it == m_Entries.end())
        return false;
    m_bChanged = true;
    CQV_PostscriptVM_Object* pOld = it->second;
    // The entry is gone and cached lookups are outdated before the value is released, so nothing
    // reaches it through a stale slot.
    m_Entries.erase(it);
    QV_PSVM_DictsChanged();
    pOld->Release();
    return true;
}

CQV_PostscriptVM_Object* CQV_PostscriptVM_Object_Dict::GetAt(int64_t nIndex, std::string* pOutKey) const
{
    if (nIndex < 0 || nIndex >= static_cast<int64_t>(m_Entries.size()))
        return nullptr;
    // Sorting makes an index mean the same entry as long as the keys do not change. Each call
    // sorts all keys again, so a full walk is cheaper over one SortedKeys() result.
    const std::vector<std::string> keys = SortedKeys();
    const std::string& key = keys[static_cast<size_t>(nIndex)];
    if (pOutKey)
        *pOutKey = key;
    return Get(key);
}

// Returns copies of the keys, so a caller may change the dictionary while going through them.
std::vector<std::string> CQV_PostscriptVM_Object_Dict::SortedKeys() const
{
    std::vector<std::string> keys;
    keys.reserve(m_Entries.size());
    for (const auto& entry : m_Entries)
        keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Merges into the target: equal keys are replaced and the target's other keys stay. Values are
// shared, not duplicated, and the target is returned without an extra reference.
CQV_PostscriptVM_Object* CQV_PostscriptVM_Object_Dict::CopyTo(CQV_PostscriptVM_Object* pTarget)
{
    if (!pTarget || pTarget->m_nType != QV_PSVM_TYPE_DICT)
        return nullptr;
    auto* pDict = static_cast<CQV_PostscriptVM_Object_Dict*>(pTarget);
    // Copying onto itself would change nothing, and this avoids writing to the map being walked.
    if (pDict == this)
        return pTarget;
    for (const auto& entry : m_Entries) {
        entry.second->Retain();
        pDict->Put(entry.first, entry.second);
    }
    return pTarget;
}

void CQV_PostscriptVM_Object_Dict::Clear()
{
    // Values may refer back to this dictionary; detach the map before releasing.
    decltype(m_Entries) entries;
    entries.swap(m_Entries);
    m_bChanged = true;
    // Emptying a dictionary that had no keys cannot outdate a lookup.
    if (!entries.empty())
        QV_PSVM_DictsChanged();
    for (auto& entry : entries)
        entry.second->Release();
}

// True only if nothing was changed, no value is referenced from elsewhere, and each value is
// either an executable operator still named after its key or accepted by ValueAsBuilt().
bool CQV_PostscriptVM_Object_Dict::IsAsBuilt() const
{
    if (m_bChanged || m_nExec != 0 || m_nAccess != 0)
        return false;
    for (const auto& [key, pValue] : m_Entries) {
        if (pValue->m_nRefCount != 1)
            return false;
        const bool bOperator = pValue->m_nType == QV_PSVM_TYPE_OPERATOR && pValue->m_nExec == 1 &&
                               pValue->m_nAccess == 0 && pValue->m_Text == key;
        if (!bOperator && !ValueAsBuilt(key, pValue))
            return false;
    }
    return true;
}

void CQV_PostscriptVM_Object_Dict::LeaveLiveRegistry()
{
    if (m_pLiveRegistry)
        m_pLiveRegistry->objects.erase(this);
    // Cleared so that the destructor skips the registry, which lets the dictionary outlive it.
    m_pLiveRegistry = nullptr;
}

CQV_PostscriptVM_Object_DictCategory::CQV_PostscriptVM_Object_DictCategory(const std::string& name)
    : CQV_PostscriptVM_Object_Dict(name)
{
    // A call made during construction runs this class's Populate(), not one from a class derived
    // further.
    Populate();
}

bool CQV_PostscriptVM_Object_DictCategory::Populate()
{
    // Wraps the operator in a one-element procedure. Register() then names the procedure, not the
    // operator inside it.
    auto registerProc = [this](const char* name, CQV_PostscriptVM_Object* pOperator) {
        auto* pProc = new CQV_PostscriptVM_Object_Proc();
        pProc->Append(pOperator);
        Register(name, pProc);
    };
    registerProc("DefineResource", new CQV_PostscriptVM_Object_Operator_DefineResource());
    registerProc("UndefineResource", new CQV_PostscriptVM_Object_Operator_UndefineResource());
    registerProc("FindResource", new CQV_PostscriptVM_Object_Operator_FindResource());
    registerProc("ResourceStatus", new CQV_PostscriptVM_Object_Operator_ResourceStatus());
    registerProc("ResourceForAll", new CQV_PostscriptVM_Object_Operator_ResourceForAll());
    // The empty name gets its key as text from Register(), so the value starts as the literal name
    // "Category".
    Register("Category", new CQV_PostscriptVM_Object_Name(std::string(), 0));
    Register("InstanceType", new CQV_PostscriptVM_Object_Name(std::string(), 0));
    Register("ResourceFileName", new CQV_PostscriptVM_Object_Proc());
    return true;
}

// These operators are stored directly, without a procedure around them, so each takes its key as
// its own text.
bool CQV_PostscriptVM_Object_DictHalftone::Populate()
{
    Register("HalftoneType", new CQV_PostscriptVM_Object_Operator_Halftone_HalftoneType());
    Register("Frequency", new CQV_PostscriptVM_Object_Operator_Halftone_Frequency());
    Register("Angle", new CQV_PostscriptVM_Object_Operator_Halftone_Angle());
    Register("SpotFunction", new CQV_PostscriptVM_Object_Operator_Halftone_SpotFunction());
    return true;
}
