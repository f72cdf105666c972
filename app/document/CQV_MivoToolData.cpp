#include "app/document/CQV_MivoToolData.h"

#include "app/document/CQV_MivoObject.h"

void CQV_MivoToolData::SetDrawObject(CQV_MivoObject* object)
{
    m_pDrawObject = object;
    m_nDrawObjectId = object ? object->m_UniqueId : 0;
}
