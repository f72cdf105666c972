#include "app/document/CQV_UndoManager_Mivo.h"

#include <unistd.h>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectTextArch.h"
#include "app/document/CQV_MivoPage.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/QV_Resources.h"

CQV_UndoActionItem_Mivo_AddLayer::CQV_UndoActionItem_Mivo_AddLayer(const CQV_MivoObject* object)
    : CQV_UndoActionItem_Mivo(kAddLayer), m_ObjectId(object ? object->m_UniqueId : 0)
{
}

CQV_UndoActionItem_Mivo_EditText::CQV_UndoActionItem_Mivo_EditText(CQV_MivoObject* text)
    : CQV_UndoActionItem_Mivo(kEditText),
      m_ObjectId(text ? text->m_UniqueId : 0),
      m_pBefore(text ? text->Clone(3, 0xffff) : nullptr)
{
}

CQV_UndoActionItem_Mivo_EditText::~CQV_UndoActionItem_Mivo_EditText() { delete m_pBefore; }

CQV_UndoActionItem_Mivo_EditTextArchProperties::CQV_UndoActionItem_Mivo_EditTextArchProperties(
    const CQV_MivoObject* text)
    : CQV_UndoActionItem_Mivo(kEditTextArch), m_ObjectId(text ? text->m_UniqueId : 0)
{
    if (const auto* arch = dynamic_cast<const CQV_MivoObjectGroupTextArch*>(text)) {
        m_ArchType = arch->m_ArchType;
        m_ArchAngle = arch->m_Angle;
        m_ArchRadius = arch->m_Radius;
    }
}

CQV_UndoActionItem_Mivo_DeleteLayer::CQV_UndoActionItem_Mivo_DeleteLayer(CQV_MivoObject* object)
    : CQV_UndoActionItem_Mivo(kDeleteLayer), m_pObject(object)
{
    if (object && object->m_pParent) {
        m_ParentId = object->m_pParent->m_UniqueId;
        m_Index = object->m_pParent->GetChildIndex(object);
    }
}

CQV_UndoActionItem_Mivo_DeleteLayer::~CQV_UndoActionItem_Mivo_DeleteLayer()
{
    // The object may still hang in a tree when the item is dropped before it was detached.
    if (m_pObject && !m_pObject->m_pParent)
        delete m_pObject;
}

CQV_UndoActionItem_Mivo_AddPage::CQV_UndoActionItem_Mivo_AddPage(const CQV_MivoPage* page)
    : CQV_UndoActionItem_Mivo(kAddPage), m_PageId(page ? page->m_PageId : 0)
{
}

CQV_UndoActionItem_Mivo_DeletePage::CQV_UndoActionItem_Mivo_DeletePage(CQV_MivoPage* page)
    : CQV_UndoActionItem_Mivo(kDeletePage), m_pPage(page)
{
}

CQV_UndoActionItem_Mivo_DeletePage::~CQV_UndoActionItem_Mivo_DeletePage() { delete m_pPage; }

CQV_UndoManager_Mivo::CQV_UndoManager_Mivo(CQV_MivoData* document, int64_t id) : m_pDocument(document), m_Id(id)
{
    CQV_Path temp;
    if (!QV_GetAppTempFolderPath(&temp))
        return;
    CQV_String sub;
    sub.Format("ru/%lld/%llu/", static_cast<long long>(getpid()),
               static_cast<unsigned long long>(document ? document->m_SerialNumber : 0));
    m_Folder.SetPathInFolder(temp, sub.GetString());
}
