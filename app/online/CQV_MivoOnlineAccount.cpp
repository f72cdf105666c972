#include "app/online/CQV_MivoOnlineAccount.h"

#include <memory>

#include "toolkit/core/CQV_HttpRequest.h"

namespace {

QV_ONLINE_LOGIN* g_pLoginRecord = nullptr;

CQV_String& OnlineBaseAddress()
{
    static CQV_String s_Address;
    return s_Address;
}

bool IsBlank(const CQV_String& text)
{
    return text.GetLength() == 0;
}

void AppendEncoded(CQV_String& query, const char* pName, const CQV_String& value)
{
    std::unique_ptr<char[]> encoded(QV_UrlEncode(value.GetString()));
    if (!IsBlank(query))
        query.Append("&");
    query.Append(pName);
    query.Append("=");
    query.Append(encoded ? encoded.get() : "");
}

} // namespace

bool CQV_MivoOnlineAccount::IsSignedIn() const
{
    return !IsBlank(m_Login.userName) && !IsBlank(m_Login.loginKey) && !IsBlank(m_Login.loginToken);
}

void CQV_MivoOnlineAccount::SetLogin(const CQV_String& userName, const CQV_String& key, const CQV_String& token)
{
    m_Login.userName = userName;
    m_Login.loginKey = key;
    m_Login.loginToken = token;
}

void CQV_MivoOnlineAccount::Logout()
{
    m_Login.loginKey.Empty();
    m_Login.loginToken.Empty();
}

void Mivo_SetLoginRecord(QV_ONLINE_LOGIN* pLogin)
{
    g_pLoginRecord = pLogin;
}

QV_ONLINE_LOGIN* Mivo_GetLoginRecord()
{
    return g_pLoginRecord;
}

CQV_String CQV_MivoOnlineAccountSession::BuildLoginQuery(const CQV_String& userName, const CQV_String& key,
                                                         const CQV_String& token)
{
    CQV_String query;
    if (IsBlank(userName) || IsBlank(key) || IsBlank(token))
        return query;
    AppendEncoded(query, "user", userName);
    AppendEncoded(query, "key", key);
    AppendEncoded(query, "token", token);
    return query;
}

CQV_String CQV_MivoOnlineAccountSession::BuildLoginQuery(const CQV_MivoOnlineAccount& account)
{
    const QV_ONLINE_LOGIN* login = account.GetLoginRecord();
    return BuildLoginQuery(login->userName, login->loginKey, login->loginToken);
}

void Mivo_SetOnlineBaseAddress(const CQV_String& address)
{
    OnlineBaseAddress() = address;
}

const CQV_String& Mivo_GetOnlineBaseAddress()
{
    return OnlineBaseAddress();
}
