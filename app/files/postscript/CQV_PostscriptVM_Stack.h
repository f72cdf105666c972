// Stacks of the PostScript interpreter: the operand stack, the dictionary stack with
// the standard dictionaries and name lookup, and the halftone stack.
#pragma once

#include "app/files/postscript/CQV_PostscriptVM_Object.h"

#include <cstdint>
#include <string>
#include <vector>

class CQV_PostscriptVM_Object;
class CQV_PostscriptVM_Object_Array;
class CQV_PostscriptVM_Object_Dict;
class CQV_PostscriptVM_Object_DictHalftone;

class CQV_PostscriptVM_Stack {
public:
    CQV_PostscriptVM_Stack() = default;
    CQV_PostscriptVM_Stack(const CQV_PostscriptVM_Stack&) = delete;
    CQV_PostscriptVM_Stack& operator=(const CQV_PostscriptVM_Stack&) = delete;
    virtual ~CQV_PostscriptVM_Stack();

    virtual void Push(CQV_PostscriptVM_Object* pObject);
    virtual CQV_PostscriptVM_Object* Pop();
    virtual CQV_PostscriptVM_Object* Peek(int64_t i) const;
    virtual CQV_PostscriptVM_Object* GetAt(int64_t i) const;
    virtual CQV_PostscriptVM_Object_Array* PopArray();
    virtual int64_t GetCount() const { return static_cast<int64_t>(m_Entries.size()); }
    // The same without a virtual call, for the run loop's every-token checks.
    int64_t Size() const { return static_cast<int64_t>(m_Entries.size()); }
    virtual int64_t CountToMark() const;
    virtual void Clear();
    virtual void ClearToMark();
    virtual bool CopyTop(int64_t n);
    virtual bool Index(int64_t n);
    virtual void StoreInto(CQV_PostscriptVM_Object_Array* pArray, int64_t nStart);
    virtual bool Roll(int64_t n, int64_t j);
    virtual void OnChanged() {}

protected:
    std::vector<CQV_PostscriptVM_Object*> m_Entries; // bottom first
};

class CQV_PostscriptVM_DictStack : public CQV_PostscriptVM_Stack {
public:
    ~CQV_PostscriptVM_DictStack() override
    {
        Clear();
        KeepBuiltDicts();
    }

    void Push(CQV_PostscriptVM_Object* pObject) override;
    CQV_PostscriptVM_Object* Pop() override;
    void Clear() override;

    bool Init();
    CQV_PostscriptVM_Object* Lookup(const std::string& key, CQV_PostscriptVM_Object_Dict** ppOutDict = nullptr) const;
    // The same with a key whose hash is known (every executed name).
    CQV_PostscriptVM_Object* Lookup(const QV_PSVM_KEY& key, CQV_PostscriptVM_Object_Dict** ppOutDict = nullptr) const;
    // Where the value that Lookup finds is kept, or null.
    CQV_PostscriptVM_Object* const* LookupSlot(const QV_PSVM_KEY& key,
                                               CQV_PostscriptVM_Object_Dict** ppOutDict = nullptr) const;
    bool Store(const std::string& key, CQV_PostscriptVM_Object* pObject);
    CQV_PostscriptVM_Object_Dict* FindDict(const std::string& name) const;
    CQV_PostscriptVM_Object_Dict* Top() const;
    // Pushes the Illustrator operators' dictionary of a run.
    void PushAiDict();
    // Settles the operator dictionaries the last run left as they were built: kept for the
    // next run on this thread when nothing else holds them, else released. Called once the
    // run's other objects are gone.
    void KeepBuiltDicts();

    CQV_PostscriptVM_Object_Dict* m_pSystemDict = nullptr;
    CQV_PostscriptVM_Object_Dict* m_pUserDict = nullptr;
    CQV_PostscriptVM_Object_Dict* m_pGlobalDict = nullptr;
    CQV_PostscriptVM_Object_Dict* m_pErrorDict = nullptr;
    CQV_PostscriptVM_Object_Dict* m_pInternalDict = nullptr;
    CQV_PostscriptVM_Object_Dict* m_pPageDeviceDict = nullptr;
    CQV_PostscriptVM_Object_Dict* m_pGlobalFontDirectory = nullptr;

private:
    // The system and Illustrator dictionaries the last run left unchanged, out of the
    // stack and the live registry, until KeepBuiltDicts.
    CQV_PostscriptVM_Object_Dict* m_pLeftDicts[2] = {nullptr, nullptr};
    // Gives the left dictionaries back to the run's objects (a run that follows on the same
    // interpreter still has the last one's objects about).
    void ReleaseLeftDicts();
    CQV_PostscriptVM_Object* const* LookupOnce(const QV_PSVM_KEY& key, CQV_PostscriptVM_Object_Dict** ppOutDict) const;
};

class CQV_PostscriptVM_HalftoneStack : public CQV_PostscriptVM_Stack {
public:
    ~CQV_PostscriptVM_HalftoneStack() override { Clear(); }
    bool Init();
    void Clear() override;

    CQV_PostscriptVM_Object_DictHalftone* m_pDefault = nullptr;
    CQV_PostscriptVM_Object_DictHalftone* m_pCurrent = nullptr;
};
