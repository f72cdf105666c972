// File > Store and the account item in the running program: the store opens once and
// is only shown again; signed in, the sign-in texts go in the body of the store request,
// never in its address; the account item signs out while signed in (the item then
// offers signing in) and, signed out, opens the sign-in window.

#include <gtest/gtest.h>

#include <QLabel>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/online/CQV_MivoOnlineAccount.h"
#include "app/online/CQV_MivoPublishDialog.h"
#include "app/online/CQV_MivoStoreDialog.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "toolkit/core/QV_Secrets.h"
#include "tests/app/online/StoreStub_p.h"
#include "tests/app/ui/MainWindowDesign_p.h"
#include "tests/support/TestTempDir.h"

namespace main_window_account {

constexpr const char* kSignIn = CQV_MivoPublishLoginDialog::kControllerClass;

// Every file under the folder that holds the text, by path.
std::vector<std::string> FilesHolding(const std::string& folder, const std::string& text)
{
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        std::ifstream in(it->path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.find(text) != std::string::npos)
            found.push_back(it->path().string());
    }
    return found;
}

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

    // Signed out, it opens the sign-in window; Cancel there changes nothing.
    mivora_test::WindowSteps steps;
    steps.Add("sign-in window", [] { return mivora_test::VisibleWindowNamed(kSignIn); },
              [](QWidget* w) { mivora_test::ClickShown(w, "bCancel"); });
    ASSERT_TRUE(PickAndAnswer("mLgI", steps));
    ExpectNoMessages();
    EXPECT_FALSE(m_pWorkspace->m_Account.IsSignedIn());
    EXPECT_EQ(Words("mLgI"), "Sign In…");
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

// The token check asks a store over https on this machine whose certificate comes from
// a test authority: the login texts reach it in the body only; a store whose
// certificate another authority signed is refused in words, and so is a token the
// store no longer takes.
TEST_F(MainWindowAccount, TokenCheckTravelsInTheBodyOverCheckedHttps)
{
    mivora_test::TempDir dir;
    ASSERT_TRUE(mivora_test::MivoStoreStub::MakeTestAuthority(dir.path, "ours"));
    ASSERT_TRUE(mivora_test::MivoStoreStub::MakeTestAuthority(dir.path, "theirs"));
    mivora_test::MivoStoreStub good, foreign, refusing;
    ASSERT_TRUE(good.StartTls(dir.File("good.log"), dir.path, "ours", {"verify", "1"}));
    ASSERT_TRUE(foreign.StartTls(dir.File("foreign.log"), dir.path, "theirs", {"verify", "1"}));
    ASSERT_TRUE(refusing.StartTls(dir.File("refusing.log"), dir.path, "ours", {"verify", "0"}));

    StartRunningApp();
    Send("new ");
    m_pWorkspace->GetOnlineSession()->SetCertificateAuthorityFile(dir.File("ours-ca.pem"));
    m_pWorkspace->m_Account.SetLogin(CQV_String("ann"), CQV_String("k3y-s3cret"), CQV_String("t0ken-s3cret"));

    Mivo_SetOnlineBaseAddress(CQV_String(good.BaseAddress().c_str()));
    EXPECT_TRUE(m_pWorkspace->CheckLogin(1));
    std::vector<std::string> requests = good.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string path = requests[0].substr(0, requests[0].find('\t'));
    EXPECT_EQ(path, "/account/verify.php");
    EXPECT_EQ(path.find("s3cret"), std::string::npos);
    EXPECT_NE(requests[0].find("token=t0ken%2Ds3cret"), std::string::npos) << requests[0];
    EXPECT_NE(requests[0].find("user=ann"), std::string::npos) << requests[0];
    ExpectNoMessages();
    // Without flag 1 the signed-in answer needs no request.
    EXPECT_TRUE(m_pWorkspace->CheckLogin(0));
    EXPECT_EQ(good.Requests().size(), 1u);

    struct Case {
        const char* name;
        const mivora_test::MivoStoreStub* pStub;
        const char* words;
    };
    const Case cases[] = {
        {"certificate from another authority", &foreign, "could not be checked"},
        {"token no longer taken", &refusing, "no longer accepts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Boxes.ClearShown();
        Mivo_SetOnlineBaseAddress(CQV_String(c.pStub->BaseAddress().c_str()));
        EXPECT_FALSE(m_pWorkspace->CheckLogin(1));
        ASSERT_EQ(m_Boxes.GetShown().size(), 1u);
        EXPECT_NE(m_Boxes.GetShown()[0].text.find(c.words), std::string::npos) << m_Boxes.GetShown()[0].text;
        EXPECT_EQ(m_Boxes.GetShown()[0].text.find("s3cret"), std::string::npos);
        EXPECT_TRUE(m_pWorkspace->m_Account.IsSignedIn()) << "a failed check signs nobody out";
    }
    EXPECT_TRUE(foreign.Requests().empty()) << "nothing reaches a store the authority did not sign";

    // Signed out: false, and with flag 2 the sign-in window; cancelled, still false.
    m_Boxes.ClearShown();
    m_pWorkspace->m_Account.Logout();
    EXPECT_FALSE(m_pWorkspace->CheckLogin(1));
    ExpectNoMessages();
    bool shown = false;
    mivora_test::WindowSteps steps;
    steps.Add("sign-in window", [] { return mivora_test::VisibleWindowNamed(kSignIn); },
              [&](QWidget* w) {
                  shown = true;
                  mivora_test::ClickShown(w, "bCancel");
              });
    EXPECT_FALSE(m_pWorkspace->CheckLogin(2));
    steps.Stop();
    EXPECT_TRUE(shown);
    ExpectNoMessages();
}

// The account item signed out opens the sign-in window. Sign In with a field empty
// keeps it open and says what to type; with both, the user name and password reach
// the store over https in the request body only, the token comes back into the
// secret store (and nowhere else on disk, nor the password anywhere), and the item
// then offers signing out, which forgets the token again. A store whose certificate
// another authority signed, and one that refuses the password, leave the user signed
// out and say why.
TEST_F(MainWindowAccount, SignInWindowSignsInOverCheckedHttpsAndKeepsOnlyTheToken)
{
    mivora_test::TempDir dir;
    ASSERT_TRUE(mivora_test::MivoStoreStub::MakeTestAuthority(dir.path, "ours"));
    ASSERT_TRUE(mivora_test::MivoStoreStub::MakeTestAuthority(dir.path, "theirs"));
    mivora_test::MivoStoreStub good, foreign, refusing;
    ASSERT_TRUE(good.StartTls(dir.File("good.log"), dir.path, "ours", {"text", "k3y-s3cret\nt0ken-s3cret"}));
    ASSERT_TRUE(foreign.StartTls(dir.File("foreign.log"), dir.path, "theirs", {"text", "k3y\nt0ken"}));
    ASSERT_TRUE(refusing.StartTls(dir.File("refusing.log"), dir.path, "ours", {"text", "222"}));
    const char* kPassword = "pa55 w&rd-s3cret";

    StartRunningApp();
    Send("new ");
    m_pWorkspace->GetOnlineSession()->SetCertificateAuthorityFile(dir.File("ours-ca.pem"));
    Mivo_SetOnlineBaseAddress(CQV_String(good.BaseAddress().c_str()));
    ASSERT_FALSE(m_pWorkspace->m_Account.IsSignedIn());
    EXPECT_EQ(Words("mLgI"), "Sign In…");

    std::string problemShown;
    bool stayedOpen = false;
    mivora_test::WindowSteps steps;
    steps.Add("sign-in window", [] { return mivora_test::VisibleWindowNamed(kSignIn); },
              [&](QWidget* w) {
                  w->grab().save(QString::fromStdString(
                      (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "sign_in_window.png").string()));
                  mivora_test::TypeInto(w, "eUsr", "ann");
                  mivora_test::ClickShown(w, "bSgn");
                  if (auto* problem = w->findChild<QLabel*>("sPrb"))
                      problemShown = problem->isVisible() ? problem->text().toStdString() : "";
                  stayedOpen = w->isVisible();
                  mivora_test::TypeInto(w, "ePwd", kPassword);
                  mivora_test::ClickShown(w, "bSgn");
              });
    ASSERT_TRUE(PickAndAnswer("mLgI", steps));
    EXPECT_TRUE(stayedOpen) << "an empty password does not end the window";
    EXPECT_EQ(problemShown, "Type your user name and your password, then press Sign In.");
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return m_pWorkspace->m_Account.IsSignedIn(); }, 10000));
    ExpectNoMessages();
    EXPECT_EQ(Words("mLgI"), "Sign Out (ann)");
    EXPECT_STREQ(m_pWorkspace->m_Account.GetLoginRecord()->loginToken.GetString(), "t0ken-s3cret");
    const std::vector<std::string> requests = good.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string path = requests[0].substr(0, requests[0].find('\t'));
    EXPECT_EQ(path, "/account/login.php");
    EXPECT_NE(requests[0].find("user=ann&password=pa55%20w%26rd%2Ds3cret"), std::string::npos) << requests[0];
    std::string kept;
    ASSERT_TRUE(QV_SecretLoad(kMivo_SettingsDomain, "stoken", kept));
    EXPECT_EQ(kept, "t0ken-s3cret");
    const std::string secrets = QV_SecretFilePath(kMivo_SettingsDomain);
    for (const std::string& file : FilesHolding(m_Home.path, "t0ken-s3cret"))
        EXPECT_EQ(file, secrets) << "the token is kept in the secret store only";
    EXPECT_TRUE(FilesHolding(m_Home.path, "pa55").empty()) << "the password is kept nowhere";

    // Signed in, the item signs out and the kept token goes.
    Pick("mLgI");
    EXPECT_FALSE(m_pWorkspace->m_Account.IsSignedIn());
    EXPECT_EQ(Words("mLgI"), "Sign In…");
    EXPECT_FALSE(QV_SecretLoad(kMivo_SettingsDomain, "stoken", kept));
    ExpectNoMessages();

    struct Case {
        const char* name;
        const mivora_test::MivoStoreStub* pStub;
        const char* words;
    };
    const Case cases[] = {
        {"certificate from another authority", &foreign, "could not be reached securely"},
        {"password refused", &refusing, "did not accept this user name and password"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Boxes.ClearShown();
        Mivo_SetOnlineBaseAddress(CQV_String(c.pStub->BaseAddress().c_str()));
        mivora_test::WindowSteps again;
        again.Add("sign-in window", [] { return mivora_test::VisibleWindowNamed(kSignIn); },
                  [&](QWidget* w) {
                      mivora_test::TypeInto(w, "eUsr", "ann");
                      mivora_test::TypeInto(w, "ePwd", kPassword);
                      mivora_test::ClickShown(w, "bSgn");
                  });
        ASSERT_TRUE(PickAndAnswer("mLgI", again));
        ASSERT_TRUE(mivora_test::PumpUntil([&] { return m_Boxes.GetCount() > 0; }, 10000));
        ASSERT_EQ(m_Boxes.GetShown().size(), 1u);
        EXPECT_NE(m_Boxes.GetShown()[0].text.find(c.words), std::string::npos) << m_Boxes.GetShown()[0].text;
        EXPECT_EQ(m_Boxes.GetShown()[0].text.find("s3cret"), std::string::npos);
        EXPECT_FALSE(m_pWorkspace->m_Account.IsSignedIn());
        EXPECT_EQ(Words("mLgI"), "Sign In…");
    }
    EXPECT_TRUE(foreign.Requests().empty()) << "nothing reaches a store the authority did not sign";
    EXPECT_EQ(refusing.Requests().size(), 1u);
}

// A sign-in holds across a restart of the program, and a sign-out too: the account
// item after the restart says who is signed in, and the store request carries the
// kept key and token.
TEST_F(MainWindowAccount, ASignInHoldsAcrossARestartAndSoDoesASignOut)
{
    mivora_test::TempDir dir;
    ASSERT_TRUE(mivora_test::MivoStoreStub::MakeTestAuthority(dir.path, "ours"));
    mivora_test::MivoStoreStub good;
    ASSERT_TRUE(good.StartTls(dir.File("good.log"), dir.path, "ours", {"text", "k3y-s3cret\nt0ken-s3cret"}));

    StartRunningApp();
    Send("new ");
    m_pWorkspace->GetOnlineSession()->SetCertificateAuthorityFile(dir.File("ours-ca.pem"));
    Mivo_SetOnlineBaseAddress(CQV_String(good.BaseAddress().c_str()));
    mivora_test::WindowSteps steps;
    steps.Add("sign-in window", [] { return mivora_test::VisibleWindowNamed(kSignIn); },
              [&](QWidget* w) {
                  mivora_test::TypeInto(w, "eUsr", "ann");
                  mivora_test::TypeInto(w, "ePwd", "pa55");
                  mivora_test::ClickShown(w, "bSgn");
              });
    ASSERT_TRUE(PickAndAnswer("mLgI", steps));
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return m_pWorkspace->m_Account.IsSignedIn(); }, 10000));
    ExpectNoMessages();

    RestartRunningApp();
    Send("new ");
    EXPECT_TRUE(m_pWorkspace->m_Account.IsSignedIn()) << "the sign-in was kept for this start";
    EXPECT_EQ(Words("mLgI"), "Sign Out (ann)");
    EXPECT_EQ(CQV_MivoOnlineAccountSession::BuildLoginQuery(m_pWorkspace->m_Account).GetString(),
              std::string("user=ann&key=k3y%2Ds3cret&token=t0ken%2Ds3cret"));
    for (const std::string& file : FilesHolding(m_Home.path, "k3y-s3cret"))
        EXPECT_EQ(file, QV_SecretFilePath(kMivo_SettingsDomain)) << "the key is kept in the secret store only";

    Pick("mLgI");
    EXPECT_FALSE(m_pWorkspace->m_Account.IsSignedIn());
    RestartRunningApp();
    Send("new ");
    EXPECT_FALSE(m_pWorkspace->m_Account.IsSignedIn()) << "the sign-out was kept for this start";
    EXPECT_EQ(Words("mLgI"), "Sign In…");
    EXPECT_TRUE(FilesHolding(m_Home.path, "k3y-s3cret").empty()) << "the key went with the sign-out";
    ExpectNoMessages();
}

// With no store address set the item says so in words and opens no window.
TEST_F(MainWindowAccount, SignInWithoutAStoreAddressSaysSo)
{
    StartRunningApp();
    Send("new ");
    Mivo_SetOnlineBaseAddress(CQV_String(""));
    Pick("mLgI");
    ASSERT_EQ(m_Boxes.GetShown().size(), 1u);
    EXPECT_NE(m_Boxes.GetShown()[0].text.find("No store address is set"), std::string::npos);
    EXPECT_EQ(mivora_test::VisibleWindowNamed(kSignIn), nullptr);
    EXPECT_FALSE(m_pWorkspace->m_Account.IsSignedIn());
}

// File > Share saves the project first; the share window itself belongs to the online
// service, which this version lacks, so the user then hears that nothing was uploaded.
TEST_F(MainWindowAccount, ShareSavesTheProjectAndSaysNothingWasUploaded)
{
    mivora_test::TempDir dir;
    StartRunningApp();
    Send("new ");
    QAction* share = Item("mShr");
    ASSERT_NE(share, nullptr);
    EXPECT_TRUE(share->isEnabled());
    const std::string project = dir.File("to share");
    m_Panels.Queue({project});
    Pick("mShr");
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return m_Boxes.GetCount() > 0; }, 5000));
    EXPECT_TRUE(std::filesystem::exists(project + ".vesk5"));
    ASSERT_EQ(m_Boxes.GetShown().size(), 1u);
    EXPECT_NE(m_Boxes.GetShown()[0].text.find("cannot share projects"), std::string::npos)
        << m_Boxes.GetShown()[0].text;
}

}  // namespace main_window_account
