/*
 * Keeps the saved graphics states above a base state that lives as long as the stack, so Current
 * has a state to return even when nothing is saved.
 */
#include "app/files/CQV_PostscriptVM_GStateStack.h"

CQV_PostscriptVM_GStateStack::CQV_PostscriptVM_GStateStack() : m_Base(new CQV_PostscriptVM_Object_GState()) {}

CQV_PostscriptVM_GStateStack::~CQV_PostscriptVM_GStateStack()
{
    Clear();
    m_Base->Release();
}

CQV_PostscriptVM_Object_GState& CQV_PostscriptVM_GStateStack::Current()
{
    return m_Saved.empty() ? *m_Base : *m_Saved.back();
}

bool CQV_PostscriptVM_GStateStack::Save()
{
    // The copy becomes the current state, so Restore only has to drop the top entry.
    m_Saved.push_back(static_cast<CQV_PostscriptVM_Object_GState*>(Current().Copy()));
    return true;
}

bool CQV_PostscriptVM_GStateStack::Restore()
{
    if (m_Saved.empty())
        return false;
    m_Saved.back()->Release();
    m_Saved.pop_back();
    return true;
}

bool CQV_PostscriptVM_GStateStack::RestoreAll()
{
    Clear();
    return true;
}

void CQV_PostscriptVM_GStateStack::Clear()
{
    for (auto* p : m_Saved)
        p->Release();
    m_Saved.clear();
}
