#include "app/ui/CQV_MivoMatTemplateList.h"

namespace {

std::vector<std::unique_ptr<CQV_MivoMatTemplateList>>& MatTemplateLists()
{
    static std::vector<std::unique_ptr<CQV_MivoMatTemplateList>> s_Lists;
    return s_Lists;
}

} // namespace

CQV_MivoMatTemplateList* Mivo_CreateTemplateList(const void* pOwnerKey)
{
    if (Mivo_FindTemplateList(pOwnerKey))
        return nullptr;
    MatTemplateLists().push_back(std::make_unique<CQV_MivoMatTemplateList>(pOwnerKey));
    return MatTemplateLists().back().get();
}

CQV_MivoMatTemplateList* Mivo_FindTemplateList(const void* pOwnerKey)
{
    for (const auto& list : MatTemplateLists())
        if (list->m_pOwnerKey == pOwnerKey)
            return list.get();
    return nullptr;
}

bool Mivo_RemoveTemplateList(const void* pOwnerKey)
{
    auto& lists = MatTemplateLists();
    for (auto it = lists.begin(); it != lists.end(); ++it)
        if ((*it)->m_pOwnerKey == pOwnerKey) {
            lists.erase(it);
            return true;
        }
    return false;
}

void Mivo_RemoveAllTemplateLists()
{
    MatTemplateLists().clear();
}
