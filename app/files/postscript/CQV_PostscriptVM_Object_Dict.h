// PostScript dictionaries: text keys to objects, and the dictionaries that register
// the interpreter's operators.
#pragma once

#include "app/files/postscript/CQV_PostscriptVM_Object.h"

#include <string>
#include <unordered_map>
#include <vector>

// Keys hash as their text does; a QV_PSVM_KEY brings its hash along.
struct QV_PSVM_KeyHash {
    using is_transparent = void;
    size_t operator()(const std::string& text) const { return QV_PSVM_HashText(text); }
    size_t operator()(const QV_PSVM_KEY& key) const { return key.nHash; }
};

struct QV_PSVM_KeyEqual {
    using is_transparent = void;
    bool operator()(const std::string& a, const std::string& b) const { return a == b; }
    bool operator()(const QV_PSVM_KEY& a, const std::string& b) const { return a.text == b; }
    bool operator()(const std::string& a, const QV_PSVM_KEY& b) const { return a == b.text; }
};

class CQV_PostscriptVM_Object_Dict : public CQV_PostscriptVM_Object {
public:
    explicit CQV_PostscriptVM_Object_Dict(const std::string& name = std::string());
    ~CQV_PostscriptVM_Object_Dict() override { Clear(); }

    bool Put(const std::string& key, CQV_PostscriptVM_Object* pObject);
    bool PutObject(CQV_PostscriptVM_Object* pKey, CQV_PostscriptVM_Object* pObject);
    void Register(const std::string& name, CQV_PostscriptVM_Object* pObject);
    CQV_PostscriptVM_Object* Get(const std::string& key) const;
    CQV_PostscriptVM_Object* Find(const QV_PSVM_KEY& key) const
    {
        auto it = m_Entries.find(key);
        return it == m_Entries.end() ? nullptr : it->second;
    }
    // Where the key's value is kept; it stays there until the key is removed.
    CQV_PostscriptVM_Object* const* FindSlot(const QV_PSVM_KEY& key) const
    {
        auto it = m_Entries.find(key);
        return it == m_Entries.end() ? nullptr : &it->second;
    }
    bool Replace(const std::string& key, CQV_PostscriptVM_Object* pObject);
    bool Remove(const std::string& key);
    CQV_PostscriptVM_Object* GetAt(int64_t nIndex, std::string* pOutKey = nullptr) const;

    CQV_PostscriptVM_Object* Clone() override { return new CQV_PostscriptVM_Object_Dict(m_Text); }
    CQV_PostscriptVM_Object* CopyTo(CQV_PostscriptVM_Object* pTarget) override;
    int64_t GetLength() override { return static_cast<int64_t>(m_Entries.size()); }

    virtual bool Populate() { return true; }
    virtual void Clear();

    // The keys in enumeration order: bytewise, a key before the longer keys it begins.
    std::vector<std::string> SortedKeys() const;

    // Whether this dictionary holds only what Populate put in, each operator as it was
    // made (not made literal, not restricted, not held elsewhere): such a dictionary can
    // serve another run unseen by the one before.
    bool IsAsBuilt() const;
    // Leaves the live registry it joined when made, or joins the current one.
    void LeaveLiveRegistry();
    void JoinLiveRegistry() { RegisterLive(); }

protected:
    // Whether a value that is no operator is still the one Populate put under the key.
    virtual bool ValueAsBuilt(const std::string&, const CQV_PostscriptVM_Object*) const { return false; }

public:

    // Hashed: name lookup runs for every executed name, with the hash the name
    // brings. Ordered enumeration comes from SortedKeys.
    std::unordered_map<std::string, CQV_PostscriptVM_Object*, QV_PSVM_KeyHash, QV_PSVM_KeyEqual> m_Entries;
    int64_t m_nSerial;
    int64_t m_nCapacity = 0;
    // An entry was added, replaced or removed since the flag was last cleared.
    bool m_bChanged = false;
};

// "systemdict": every operator of the interpreter.
class CQV_PostscriptVM_Object_DictSystem : public CQV_PostscriptVM_Object_Dict {
public:
    CQV_PostscriptVM_Object_DictSystem() : CQV_PostscriptVM_Object_Dict("systemdict") {}
    bool Populate() override;

protected:
    bool ValueAsBuilt(const std::string& key, const CQV_PostscriptVM_Object* pValue) const override;
};

// "systemai_dict": the abbreviated Illustrator operators, on top of the dictionary
// stack when a run starts.
class CQV_PostscriptVM_Object_DictAi : public CQV_PostscriptVM_Object_Dict {
public:
    CQV_PostscriptVM_Object_DictAi() : CQV_PostscriptVM_Object_Dict("systemai_dict") {}
    bool Populate() override;
};

// The objects and content operators of PDF pages embedded in a PostScript file.
class CQV_PostscriptVM_Object_DictPdf : public CQV_PostscriptVM_Object_Dict {
public:
    CQV_PostscriptVM_Object_DictPdf() : CQV_PostscriptVM_Object_Dict("pdfpage_dict") {}
    bool Populate() override;
};

// One resource category; comes with the standard category procedures.
class CQV_PostscriptVM_Object_DictCategory : public CQV_PostscriptVM_Object_Dict {
public:
    explicit CQV_PostscriptVM_Object_DictCategory(const std::string& name = std::string());
    bool Populate() override;
};

class CQV_PostscriptVM_Object_DictHalftone : public CQV_PostscriptVM_Object_Dict {
public:
    explicit CQV_PostscriptVM_Object_DictHalftone(const std::string& name) : CQV_PostscriptVM_Object_Dict(name) {}
    bool Populate() override;
};

class CQV_PostscriptVM_Object_DictInternal : public CQV_PostscriptVM_Object_Dict {
public:
    explicit CQV_PostscriptVM_Object_DictInternal(const std::string& name = std::string()) : CQV_PostscriptVM_Object_Dict(name) {}
    bool Populate() override { return true; }
};
