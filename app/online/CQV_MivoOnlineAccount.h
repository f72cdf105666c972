#pragma once
// The signed-in store account and the session that builds its login query. The
// login texts are secrets: they are never logged and never written in clear by
// this class.

#include "toolkit/core/CQV_String.h"

// The account's login: the user name and the two login texts the store gave.
struct QV_ONLINE_LOGIN {
    CQV_String userName;
    CQV_String loginKey;
    CQV_String loginToken;
};

class CQV_MivoOnlineAccount {
public:
    CQV_MivoOnlineAccount() = default;
    CQV_MivoOnlineAccount(const CQV_MivoOnlineAccount&) = delete;
    CQV_MivoOnlineAccount& operator=(const CQV_MivoOnlineAccount&) = delete;

    // Signed in once a user name and both login texts are known.
    bool IsSignedIn() const;
    void SetLogin(const CQV_String& userName, const CQV_String& key, const CQV_String& token);
    // Forgets the login texts; the user name stays for the next sign-in.
    void Logout();
    const CQV_String& GetUserName() const { return m_Login.userName; }
    QV_ONLINE_LOGIN* GetLoginRecord() { return &m_Login; }
    const QV_ONLINE_LOGIN* GetLoginRecord() const { return &m_Login; }

private:
    QV_ONLINE_LOGIN m_Login;
};

// The login record of the application's account, for code without a workspace.
void Mivo_SetLoginRecord(QV_ONLINE_LOGIN* pLogin);
QV_ONLINE_LOGIN* Mivo_GetLoginRecord();

// The online service's base address ("https://host"), set at start-up; empty
// until then, and nothing is loaded from the service while it is empty.
void Mivo_SetOnlineBaseAddress(const CQV_String& address);
const CQV_String& Mivo_GetOnlineBaseAddress();

class CQV_MivoOnlineAccountSession {
public:
    // "user=..&key=..&token=.." with each value URL-encoded; empty when any field is
    // missing, so that the store opens signed out.
    static CQV_String BuildLoginQuery(const CQV_String& userName, const CQV_String& key, const CQV_String& token);
    static CQV_String BuildLoginQuery(const CQV_MivoOnlineAccount& account);
};

// The licence key of the signed-in account; the least the workspace needs: valid
// while the account is signed in.
class CQV_MivoDigiKey {
public:
    static bool IsValid(const CQV_MivoOnlineAccount& account) { return account.IsSignedIn(); }
};
