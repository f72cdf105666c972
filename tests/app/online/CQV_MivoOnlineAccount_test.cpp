/*
 * Checks that a login query is built only when user name, key and token are all present, and that
 * logging out leaves an account without the texts such a query needs.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/online/CQV_MivoOnlineAccount.h"

namespace {

TEST(OnlineAccount, LoginQueryNeedsEveryField)
{
    struct Case {
        const char* name;
        const char* user;
        const char* key;
        const char* token;
        const char* query;
    };
    const Case cases[] = {
        {"all fields", "anna", "k1", "t2", "user=anna&key=k1&token=t2"},
        {"values encoded", "a b&c=d", "k/1", "t?2", "user=a%20b%26c%3Dd&key=k%2F1&token=t%3F2"},
        {"no user name", "", "k1", "t2", ""},
        {"no key", "anna", "", "t2", ""},
        {"no token", "anna", "k1", "", ""},
    };
    for (const Case& c : cases) {
        const CQV_String query = CQV_MivoOnlineAccountSession::BuildLoginQuery(c.user, c.key, c.token);
        // The text pointer of an empty query may be null, and building a std::string from null is
        // undefined, so it is replaced first.
        EXPECT_EQ(std::string(query.GetString() ? query.GetString() : ""), c.query) << c.name;
    }
}

TEST(OnlineAccount, LogoutForgetsTheLoginTextsButKeepsTheName)
{
    CQV_MivoOnlineAccount account;
    EXPECT_FALSE(account.IsSignedIn());
    account.SetLogin("anna", "k1", "t2");
    EXPECT_TRUE(account.IsSignedIn());
    EXPECT_TRUE(CQV_MivoDigiKey::IsValid(account));
    EXPECT_STREQ(CQV_MivoOnlineAccountSession::BuildLoginQuery(account).GetString(), "user=anna&key=k1&token=t2");
    account.Logout();
    EXPECT_FALSE(account.IsSignedIn());
    EXPECT_STREQ(account.GetUserName().GetString(), "anna");
    // The name alone is not enough for a query, so the result is empty although the name is still
    // there.
    EXPECT_EQ(CQV_MivoOnlineAccountSession::BuildLoginQuery(account).GetLength(), 0u);
}

} // namespace
