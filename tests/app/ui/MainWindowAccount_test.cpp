// File > Store and the account item in the running program: the store opens once and
// is only shown again; signed in, the sign-in texts go in the body of the store request,
// never in its address; the account item signs out while signed in (the item then
// offers signing in) and, signed out, says in words that this copy has no sign-in window.

#include <gtest/gtest.h>

#include <string>

#include "app/online/CQV_MivoOnlineAccount.h"
#include "app/online/CQV_MivoStoreDialog.h"
#include "tests/app/ui/MainWindowDesign_p.h"

namespace main_window_account {

class MainWindowAccount : public mivora_test::MainWindowDesignTest {
protected:
    void TearDown() override
    {
        Mivo_SetOnlineBaseAddress(CQV_String(""));
        mivora_test::MainWindowDesignTest::TearDown();
    }
};

TEST_F(MainWindowAccount, StoreOpensOnceAndSignInTextsTravelOnlyInTheBody)
{
    StartRunningApp();
    Send("new ");
    Mivo_SetOnlineBaseAddress(CQV_String("https://service.example"));
    m_pWorkspace->m_Account.SetLogin(CQV_String("ann"), CQV_String("k3y-s3cret"), CQV_String("t0ken-s3cret"));
    ASSERT_TRUE(m_pWorkspace->m_Account.IsSignedIn());
    m_pWorkspace->UpdateLoginMenu();
    EXPECT_EQ(Words("mLgI"), "Sign Out (ann)");

    Pick("mBuy");
    CQV_MivoStoreDialog* store = m_pWorkspace->GetStoreDialog();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->IsWindowVisible());
    const std::string address = store->m_Address.GetString();
    const std::string body = store->m_PostBody.GetString() ? store->m_PostBody.GetString() : "";
    EXPECT_EQ(address, "https://service.example/store.php?v2=1");
    EXPECT_NE(body.find("token=t0ken%2Ds3cret"), std::string::npos) << "body: " << body << " address: " << address;
    EXPECT_EQ(address.find("s3cret"), std::string::npos);
    store->HideWindow();
    Pick("mBuy");
    EXPECT_EQ(m_pWorkspace->GetStoreDialog(), store) << "one store window";
    EXPECT_TRUE(store->IsWindowVisible());
    ExpectNoMessages();

    // Signed in, the account item signs out; the store window stays.
    Pick("mLgI");
    EXPECT_FALSE(m_pWorkspace->m_Account.IsSignedIn());
    EXPECT_EQ(Words("mLgI"), "Sign In…");
    EXPECT_EQ(m_pWorkspace->GetStoreDialog(), store);
    ExpectNoMessages();

    // Signed out, it says in words that there is no sign-in window to run.
    Pick("mLgI");
    ASSERT_EQ(m_Boxes.GetShown().size(), 1u);
    EXPECT_NE(m_Boxes.GetShown()[0].text.find("no sign-in window"), std::string::npos) << m_Boxes.GetShown()[0].text;
    EXPECT_FALSE(m_pWorkspace->m_Account.IsSignedIn());
}

TEST_F(MainWindowAccount, SignedInOverPlainAddressOpensTheStoreSignedOut)
{
    StartRunningApp();
    Send("new ");
    Mivo_SetOnlineBaseAddress(CQV_String("http://service.example"));
    m_pWorkspace->m_Account.SetLogin(CQV_String("ann"), CQV_String("k3y-s3cret"), CQV_String("t0ken-s3cret"));
    Pick("mBuy");
    CQV_MivoStoreDialog* store = m_pWorkspace->GetStoreDialog();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(std::string(store->m_Address.GetString()), "http://service.example/store.php?v2=1");
    EXPECT_EQ(store->m_PostBody.GetLength(), 0u) << "no sign-in texts over a plain address";
}

}  // namespace main_window_account
