// Values of the PostScript interpreter: reference-counted heap objects. Composite
// objects (arrays, strings, dictionaries) share their contents when copied; simple
// objects are duplicated. Arrays and strings keep their elements in shared cells so
// that an interval sees stores into the array it came from.
#pragma once

#include "app/files/postscript/CQV_PostscriptVM_File.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class CQV_PostscriptVM;

enum : int32_t {
    QV_PSVM_TYPE_BOOLEAN = 1,
    QV_PSVM_TYPE_FONT = 2,
    QV_PSVM_TYPE_INTEGER = 3,
    QV_PSVM_TYPE_MARK = 4,
    QV_PSVM_TYPE_NAME = 5,
    QV_PSVM_TYPE_NULL = 6,
    QV_PSVM_TYPE_OPERATOR = 7,
    QV_PSVM_TYPE_REAL = 8,
    QV_PSVM_TYPE_ARRAY = 9,
    QV_PSVM_TYPE_DICT = 10,
    QV_PSVM_TYPE_FILE = 11,
    QV_PSVM_TYPE_GSTATE = 12,
    QV_PSVM_TYPE_PACKEDARRAY = 13,
    QV_PSVM_TYPE_SAVE = 14,
    QV_PSVM_TYPE_STRING = 15,
    QV_PSVM_TYPE_COMMENT = 16,
    QV_PSVM_TYPE_COMMENT_STRUCTURED = 17,
};

class CQV_PostscriptVM_Object;

// A dictionary key: a name's text with its hash, computed once where the name is
// made, so that running a name never hashes its text again.
struct QV_PSVM_KEY {
    std::string_view text;
    size_t nHash;
};
size_t QV_PSVM_HashText(std::string_view text);

// Counts changes to which dictionary holds which key: a key added or removed, a
// dictionary emptied, the dictionary stack pushed or popped. A name caches where
// it was last found until the count moves; new values of known keys leave it.
uint64_t QV_PSVM_DictGeneration();
void QV_PSVM_DictsChanged();

// The arrays, strings and dictionaries that one interpreter has made and not yet
// destroyed. Reference counting cannot free a dictionary that holds itself; the
// interpreter breaks such cycles through this registry when it is destroyed.
struct QV_PSVM_LIVE_REGISTRY {
    std::unordered_set<CQV_PostscriptVM_Object*> objects;
};

// The registry that objects made on this thread join (the running interpreter's);
// returns the previous one.
QV_PSVM_LIVE_REGISTRY* QV_PSVM_SetLiveRegistry(QV_PSVM_LIVE_REGISTRY* pRegistry);

// One element slot of an array or string; several arrays may list the same cell.
struct QV_PSVM_CELL {
    CQV_PostscriptVM_Object* pObject = nullptr; // one reference held by the cell
    int64_t nShare = 1;                         // arrays that list this cell
};

class CQV_PostscriptVM_Object {
public:
    explicit CQV_PostscriptVM_Object(int32_t nType);
    CQV_PostscriptVM_Object(const CQV_PostscriptVM_Object&) = delete;
    CQV_PostscriptVM_Object& operator=(const CQV_PostscriptVM_Object&) = delete;
    virtual ~CQV_PostscriptVM_Object();

    void Retain() { ++m_nRefCount; }
    void Release();

    virtual CQV_PostscriptVM_Object* Copy();
    virtual CQV_PostscriptVM_Object* Clone();
    virtual bool CopyFrom(CQV_PostscriptVM_Object* pSource);
    virtual CQV_PostscriptVM_Object* CopyTo(CQV_PostscriptVM_Object* pTarget);
    virtual int64_t GetInt();
    virtual double GetReal();
    virtual const std::string& GetText();
    virtual void SetInt(int64_t nValue);
    virtual void SetReal(double fValue);
    virtual void SetText(const std::string& text);
    virtual int64_t GetLength();
    // The text as a dictionary key; kept for names and registered operators.
    QV_PSVM_KEY Key() const { return {m_Text, m_nTextHash}; }
    virtual void Touch() {}
    virtual bool Execute(CQV_PostscriptVM& vm);

    bool IsNumber() const { return m_nType == QV_PSVM_TYPE_INTEGER || m_nType == QV_PSVM_TYPE_REAL; }
    bool IsTextual() const { return m_nType == QV_PSVM_TYPE_STRING || m_nType == QV_PSVM_TYPE_NAME; }
    // A procedure: an array with the executable flag set.
    bool IsProcedure() const { return m_nType == QV_PSVM_TYPE_ARRAY && m_nExec == 1; }

    int32_t m_nType;
    int32_t m_nExec = 0;
    int32_t m_nAccess = 0;
    std::string m_Text;
    size_t m_nTextHash;
    // Where the run loop last found this name (or operator) on the dictionary
    // stack, valid while the dictionary generation is m_nLookupGeneration.
    uint64_t m_nLookupGeneration = 0;
    CQV_PostscriptVM_Object* const* m_ppLookupSlot = nullptr;
    int64_t m_nRefCount = 1;
    QV_PSVM_LIVE_REGISTRY* m_pLiveRegistry = nullptr;

protected:
    // Composite kinds join the current live registry.
    void RegisterLive();
};

class CQV_PostscriptVM_Object_Null : public CQV_PostscriptVM_Object {
public:
    CQV_PostscriptVM_Object_Null() : CQV_PostscriptVM_Object(QV_PSVM_TYPE_NULL) {}
    CQV_PostscriptVM_Object* Copy() override { return new CQV_PostscriptVM_Object_Null(); }
};

class CQV_PostscriptVM_Object_Boolean : public CQV_PostscriptVM_Object {
public:
    explicit CQV_PostscriptVM_Object_Boolean(int64_t nValue)
        : CQV_PostscriptVM_Object(QV_PSVM_TYPE_BOOLEAN), m_nValue(nValue) {}
    CQV_PostscriptVM_Object* Copy() override { return new CQV_PostscriptVM_Object_Boolean(m_nValue); }
    int64_t GetInt() override { return m_nValue; }
    void SetInt(int64_t nValue) override { m_nValue = nValue; }
    int64_t m_nValue;
};

class CQV_PostscriptVM_Object_Int : public CQV_PostscriptVM_Object {
public:
    explicit CQV_PostscriptVM_Object_Int(int64_t nValue)
        : CQV_PostscriptVM_Object(QV_PSVM_TYPE_INTEGER), m_nValue(nValue) {}
    CQV_PostscriptVM_Object* Copy() override { return new CQV_PostscriptVM_Object_Int(m_nValue); }
    int64_t GetInt() override { return m_nValue; }
    double GetReal() override { return static_cast<double>(m_nValue); }
    void SetInt(int64_t nValue) override { m_nValue = nValue; }
    int64_t m_nValue;
};

class CQV_PostscriptVM_Object_Real : public CQV_PostscriptVM_Object {
public:
    explicit CQV_PostscriptVM_Object_Real(double fValue)
        : CQV_PostscriptVM_Object(QV_PSVM_TYPE_REAL), m_fValue(fValue) {}
    CQV_PostscriptVM_Object* Copy() override { return new CQV_PostscriptVM_Object_Real(m_fValue); }
    int64_t GetInt() override;
    double GetReal() override { return m_fValue; }
    void SetInt(int64_t nValue) override { m_fValue = static_cast<double>(nValue); }
    void SetReal(double fValue) override { m_fValue = fValue; }
    double m_fValue;
};

class CQV_PostscriptVM_Object_Name : public CQV_PostscriptVM_Object {
public:
    CQV_PostscriptVM_Object_Name(const std::string& text, int32_t nExec);
    CQV_PostscriptVM_Object* Copy() override;
    // What "bind" found for this name. Not owned and never followed: a bound
    // procedure that refers to itself would otherwise keep itself alive.
    CQV_PostscriptVM_Object* m_pBound = nullptr;
};

class CQV_PostscriptVM_Object_Mark : public CQV_PostscriptVM_Object {
public:
    explicit CQV_PostscriptVM_Object_Mark(const std::string& text);
    CQV_PostscriptVM_Object* Copy() override { return new CQV_PostscriptVM_Object_Mark(m_Text); }
    bool Execute(CQV_PostscriptVM&) override { return true; }
};

class CQV_PostscriptVM_Object_Comment : public CQV_PostscriptVM_Object {
public:
    explicit CQV_PostscriptVM_Object_Comment(const std::string& text);
    CQV_PostscriptVM_Object* Copy() override { return new CQV_PostscriptVM_Object_Comment(m_Text); }
};

class CQV_PostscriptVM_Object_CommentStructured : public CQV_PostscriptVM_Object {
public:
    explicit CQV_PostscriptVM_Object_CommentStructured(const std::string& text);
    ~CQV_PostscriptVM_Object_CommentStructured() override { Clear(); }
    CQV_PostscriptVM_Object* Clone() override { return new CQV_PostscriptVM_Object_CommentStructured(m_Text); }
    virtual void Clear();
    void AddItem(CQV_PostscriptVM_Object* pItem);
    CQV_PostscriptVM_Object* GetItem(int64_t i) const;

    int32_t m_nKind = 1;
    std::vector<CQV_PostscriptVM_Object*> m_Items;
    int64_t m_nAiVersion = 0;
    std::string m_AiKeyword;
};

class CQV_PostscriptVM_Object_Array : public CQV_PostscriptVM_Object {
public:
    explicit CQV_PostscriptVM_Object_Array(int64_t n);
    ~CQV_PostscriptVM_Object_Array() override { Clear(); }

    CQV_PostscriptVM_Object* Clone() override { return new CQV_PostscriptVM_Object_Array(0); }
    bool CopyFrom(CQV_PostscriptVM_Object* pSource) override;
    CQV_PostscriptVM_Object* CopyTo(CQV_PostscriptVM_Object* pTarget) override;
    int64_t GetLength() override { return static_cast<int64_t>(m_Cells.size()); }
    bool Execute(CQV_PostscriptVM& vm) override;
    virtual void Clear();

    CQV_PostscriptVM_Object* GetAt(int64_t i) const;
    bool SetAt(int64_t i, CQV_PostscriptVM_Object* pObject);
    int64_t GetIntAt(int64_t i) const;
    bool SetIntAt(int64_t i, int64_t nValue);
    void Append(CQV_PostscriptVM_Object* pObject);
    void InsertAt(CQV_PostscriptVM_Object* pObject, int64_t i);
    void AppendCell(QV_PSVM_CELL* pCell);
    virtual CQV_PostscriptVM_Object_Array* GetInterval(int64_t nIndex, int64_t nCount);

    std::vector<QV_PSVM_CELL*> m_Cells;

protected:
    CQV_PostscriptVM_Object_Array(int32_t nType, int32_t nExec);
    // Shares this array's cells [nIndex, nIndex + nCount) into pResult.
    bool ShareCells(CQV_PostscriptVM_Object_Array* pResult, int64_t nIndex, int64_t nCount);
    // Hands each element to the run loop; a procedure stops at the first failure.
    bool RunElements(CQV_PostscriptVM& vm, bool bStopOnFailure);
    // pResult sharing the interval's cells, or null (pResult released) out of range.
    CQV_PostscriptVM_Object_Array* IntervalInto(CQV_PostscriptVM_Object_Array* pResult, int64_t nIndex, int64_t nCount);
    // Element-wise copy of this array into pTarget; pResult receives the shared cells.
    CQV_PostscriptVM_Object* CopyInto(CQV_PostscriptVM_Object* pTarget, CQV_PostscriptVM_Object_Array* pResult);
};

class CQV_PostscriptVM_Object_Proc : public CQV_PostscriptVM_Object_Array {
public:
    CQV_PostscriptVM_Object_Proc() : CQV_PostscriptVM_Object_Array(QV_PSVM_TYPE_ARRAY, 1) {}
    bool Execute(CQV_PostscriptVM& vm) override;
    virtual void OnScanned() {}
};

class CQV_PostscriptVM_Object_String : public CQV_PostscriptVM_Object_Array {
public:
    explicit CQV_PostscriptVM_Object_String(int64_t n);
    explicit CQV_PostscriptVM_Object_String(const std::string& text);

    CQV_PostscriptVM_Object* Clone() override { return new CQV_PostscriptVM_Object_Array(0); }
    bool CopyFrom(CQV_PostscriptVM_Object* pSource) override;
    CQV_PostscriptVM_Object* CopyTo(CQV_PostscriptVM_Object* pTarget) override;
    int64_t GetInt() override;
    double GetReal() override;
    const std::string& GetText() override;
    void SetText(const std::string& text) override;
    CQV_PostscriptVM_Object_Array* GetInterval(int64_t nIndex, int64_t nCount) override;
};

class CQV_PostscriptVM_Object_StringHexData : public CQV_PostscriptVM_Object_String {
public:
    explicit CQV_PostscriptVM_Object_StringHexData(const std::string& text) : CQV_PostscriptVM_Object_String(text) {}
};

class CQV_PostscriptVM_Object_StringAxcii85 : public CQV_PostscriptVM_Object_String {
public:
    explicit CQV_PostscriptVM_Object_StringAxcii85(const std::string& text) : CQV_PostscriptVM_Object_String(text) {}
};

class CQV_PostscriptVM_Object_File : public CQV_PostscriptVM_Object {
public:
    CQV_PostscriptVM_Object_File() : CQV_PostscriptVM_Object(QV_PSVM_TYPE_FILE) {}
    explicit CQV_PostscriptVM_Object_File(QV_PSVM_SOURCE pSource)
        : CQV_PostscriptVM_Object(QV_PSVM_TYPE_FILE), m_pSource(std::move(pSource))
    {
    }
    // An executable file runs the program text it reads.
    bool Execute(CQV_PostscriptVM& vm) override;
    // What the file reads; never null.
    QV_PSVM_SOURCE m_pSource = QV_PSVM_MakeEmptySource();
};

class CQV_PostscriptVM_Object_Save : public CQV_PostscriptVM_Object {
public:
    CQV_PostscriptVM_Object_Save() : CQV_PostscriptVM_Object(QV_PSVM_TYPE_SAVE) {}
};

// The text under which a dictionary stores a key. Numbers have no text of their own,
// so they are keyed by their value; every other object by its text.
std::string QV_PSVM_KeyText(CQV_PostscriptVM_Object* pKey);
