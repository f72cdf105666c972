/*
 * Passes the path and both date queries on to an owned CQVNS_File.
 */
#include "toolkit/core/CQV_File.h"

#include "toolkit/core/CQVNS_File.h"
#include "toolkit/core/CQV_Path.h"

CQV_File::CQV_File() : m_pImpl(std::make_unique<CQVNS_File>()) {}

// Defined here, where CQVNS_File is a complete type, because unique_ptr needs that to delete it.
CQV_File::~CQV_File() = default;

bool CQV_File::SetPath(const CQV_Path& path)
{
    m_pImpl->SetPath(path.GetPathText());
    return true;
}

bool CQV_File::GetCreateDate(CQV_Date* pDate)
{
    return m_pImpl->GetCreateDate(pDate);
}

bool CQV_File::GetModifiedDate(CQV_Date* pDate)
{
    return m_pImpl->GetModifiedDate(pDate);
}
