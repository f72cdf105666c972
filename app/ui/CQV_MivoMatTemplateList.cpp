#include "app/ui/CQV_MivoMatTemplateList.h"

#include "app/ui/effects/MivoOwnerRegistry_p.h"

namespace {

MivoOwnerRegistry<CQV_MivoMatTemplateList>& MatTemplateLists()
{
    static MivoOwnerRegistry<CQV_MivoMatTemplateList> s_Lists;
    return s_Lists;
}

} // namespace

CQV_MivoMatTemplateList* Mivo_CreateTemplateList(const void* pOwnerKey)
{
    return MatTemplateLists().Create(pOwnerKey);
}

CQV_MivoMatTemplateList* Mivo_FindTemplateList(const void* pOwnerKey)
{
    return MatTemplateLists().Find(pOwnerKey);
}

bool Mivo_RemoveTemplateList(const void* pOwnerKey)
{
    return MatTemplateLists().Remove(pOwnerKey);
}

void Mivo_RemoveAllTemplateLists()
{
    MatTemplateLists().Clear();
}
