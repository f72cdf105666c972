/*
 * Holds a record of optional strings, a list of child records and a list of names, each behind a
 * pointer that stays null until something is stored. Assign copies the whole tree, and Clear
 * empties a record both before a copy and at destruction.
 */
#include "toolkit/core/CQV_GoogleDriveFileData.h"

CQV_GoogleDriveFileData::CQV_GoogleDriveFileData()
    : m_nValue(0), m_pText1(nullptr), m_pText2(nullptr), m_pName(nullptr), m_pEntries(nullptr)
{
}

CQV_GoogleDriveFileData::~CQV_GoogleDriveFileData()
{
    Clear();
}

// Deleting an entry runs its destructor and so its own Clear, which frees a nested tree level by
// level. The pointers go back to null so that the record can be filled again.
void CQV_GoogleDriveFileData::Clear()
{
    m_nValue = 0;
    delete m_pText1;
    m_pText1 = nullptr;
    delete m_pText2;
    m_pText2 = nullptr;
    delete m_pName;
    m_pName = nullptr;
    if (m_pEntries) {
        for (CQV_GoogleDriveFileData* pEntry : *m_pEntries)
            delete pEntry;
        delete m_pEntries;
        m_pEntries = nullptr;
    }
    if (m_pNames) {
        QV_StringPtrListFree(m_pNames);
        delete m_pNames;
        m_pNames = nullptr;
    }
}

void CQV_GoogleDriveFileData::Assign(const CQV_GoogleDriveFileData& other)
{
    // Clear would destroy the source if a record were assigned to itself.
    if (&other == this)
        return;
    Clear();
    m_nValue = other.m_nValue;
    if (other.m_pText1)
        m_pText1 = new CQV_String(*other.m_pText1);
    if (other.m_pText2)
        m_pText2 = new CQV_String(*other.m_pText2);
    if (other.m_pName)
        m_pName = new CQV_String(*other.m_pName);
    if (other.m_pEntries) {
        // Deep copy: the record owns its entries, so sharing them would free twice.
        m_pEntries = new std::vector<CQV_GoogleDriveFileData*>;
        for (const CQV_GoogleDriveFileData* pEntry : *other.m_pEntries) {
            // A null entry becomes an empty record, so the copy keeps the same count and
            // positions.
            CQV_GoogleDriveFileData* pCopy = new CQV_GoogleDriveFileData;
            if (pEntry)
                pCopy->Assign(*pEntry);
            m_pEntries->push_back(pCopy);
        }
    }
    if (other.m_pNames) {
        m_pNames = new QV_StringPtrList;
        QV_StringPtrListAssign(m_pNames, other.m_pNames);
    }
}

void CQV_GoogleDriveFileData::AddName(const CQV_String& name)
{
    if (!m_pNames)
        m_pNames = new QV_StringPtrList;
    QV_StringPtrListAdd(m_pNames, name);
}

void CQV_GoogleDriveFileData::SetName(const CQV_String& name)
{
    if (!m_pName)
        m_pName = new CQV_String;
    *m_pName = name;
}

void CQV_GoogleDriveFileData::SetName(QV_StringRef name)
{
    // A null reference leaves the present name as it was.
    if (!name)
        return;
    CQV_String text;
    text.SetCFString(name, kQV_EncodingUTF8);
    SetName(text);
}
