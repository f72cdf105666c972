// The graphics-state stack of the PostScript interpreter. Only the levels that
// gsave/save and grestore/restore move are kept here; the state's matrix, path,
// colours and line parameters come with the graphics operators.
#pragma once

#include "app/files/CQV_PostscriptVM_Object.h"

#include <vector>

class CQV_PostscriptVM_Object_GState : public CQV_PostscriptVM_Object {
public:
    CQV_PostscriptVM_Object_GState() : CQV_PostscriptVM_Object(QV_PSVM_TYPE_GSTATE) {}
    CQV_PostscriptVM_Object* Copy() override { return new CQV_PostscriptVM_Object_GState(); }
    CQV_PostscriptVM_Object* Clone() override { return Copy(); }
    void Reset() {}
};

class CQV_PostscriptVM_GStateStack {
public:
    CQV_PostscriptVM_GStateStack();
    ~CQV_PostscriptVM_GStateStack();
    CQV_PostscriptVM_GStateStack(const CQV_PostscriptVM_GStateStack&) = delete;
    CQV_PostscriptVM_GStateStack& operator=(const CQV_PostscriptVM_GStateStack&) = delete;

    CQV_PostscriptVM_Object_GState& Current();
    bool Save();
    bool Restore();
    bool RestoreAll();
    void Clear();
    int64_t GetDepth() const { return static_cast<int64_t>(m_Saved.size()); }

private:
    CQV_PostscriptVM_Object_GState* m_Base;
    std::vector<CQV_PostscriptVM_Object_GState*> m_Saved;
};
