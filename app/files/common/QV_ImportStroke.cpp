#include "app/files/common/QV_ImportStroke_p.h"

#include <algorithm>
#include <cmath>

#include "app/document/CQV_MivoStroke.h"

namespace {

// The innermost import running on this thread.
thread_local QV_ImportStrokeScope* t_pImportScope = nullptr;

}  // namespace

QV_ImportStrokeScope::QV_ImportStrokeScope() : m_pOuter(t_pImportScope) { t_pImportScope = this; }

QV_ImportStrokeScope::~QV_ImportStrokeScope()
{
    t_pImportScope = m_pOuter;
    if (!m_pMade)
        return;
    // An outer import on this thread keeps it until it ends itself.
    if (m_pOuter && !m_pOuter->m_pMade) {
        m_pOuter->m_pMade = m_pMade;
        return;
    }
    if (Mivo_FindStrokeList(nullptr) == m_pMade)
        Mivo_DeleteStrokeList(nullptr);
}

// The stroke style list shared by every document, made when first needed.
CQV_MivoStroke* QV_FindOrAddImportStroke(const std::vector<double>& lengths, double phase)
{
    CQV_MivoStrokeList* list = Mivo_FindStrokeList(nullptr);
    if (!list) {
        list = Mivo_CreateStrokeList(nullptr);
        if (list && t_pImportScope)
            t_pImportScope->m_pMade = list;
    }
    if (!list)
        return nullptr;
    CQV_MivoStroke wanted;
    const size_t n = std::min(lengths.size(), size_t(32)) & ~size_t(1);
    for (size_t i = 0; i < n; ++i)
        wanted.m_Lengths[i] = lengths[i];
    wanted.m_Count = int64_t(n);
    wanted.m_Phase = std::isfinite(phase) ? phase : 0.0;
    if (CQV_MivoStroke* found = list->Find(wanted))
        return found;
    auto* added = new CQV_MivoStroke(wanted);
    if (!list->Add(added)) {
        delete added;
        return nullptr;
    }
    return added;
}
