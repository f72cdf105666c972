/*
 * Drives CQV_WebBrowserControl over a real QTextBrowser and checks both ends: the address the
 * control reports and the plain text the view shows. The fixture attaches a new view to the
 * control for each test, and the pages are small files written to a temporary folder. The last
 * test uses a control that has no view attached.
 */
#include <gtest/gtest.h>

#include <QTextBrowser>

#include <memory>

#include "tests/support/TestTempDir.h"
#include "tests/toolkit/ui/UiTestEnv_p.h"
#include "toolkit/ui/CQVNS_WebBrowserControl_Impl.h"
#include "toolkit/ui/CQV_WebBrowserControl.h"

namespace {

class WebBrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestApp();
        m_pView = std::make_unique<QTextBrowser>();
        ASSERT_TRUE(m_Web.Attach(m_pView.get()));
        m_Web.SetOwnsImpl();
    }
    // Declared before the control, so it is destroyed after it: the control was given a bare
    // pointer to this view and must not outlive it.
    std::unique_ptr<QTextBrowser> m_pView;
    CQV_WebBrowserControl m_Web;
    mivora_test::TempDir m_Dir;
};

TEST_F(WebBrowserTest, LocalFilesLoadThroughTheirEscapedAddress)
{
    const std::string first = m_Dir.Write("Grüße page.html", "<html><body><p>Hallo</p></body></html>");
    const std::string second = m_Dir.Write("two.html", "<html><body><p>Second</p></body></html>");
    m_Web.NavigateFile(CQV_Path(first));
    // The address holds the UTF-8 bytes of the name, each escaped: ü is C3 BC, ß is C3 9F, and the
    // space is 20.
    EXPECT_NE(m_Web.GetAddress().find("Gr%C3%BC%C3%9Fe%20page.html"), std::string::npos) << m_Web.GetAddress();
    EXPECT_TRUE(m_pView->toPlainText().contains("Hallo"));
    m_Web.NavigateFile(CQV_Path(second));
    EXPECT_TRUE(m_pView->toPlainText().contains("Second"));
    // The history now holds both files with the second one current. Going back shows the first
    // again and leaves the second ahead, which is why going forward is possible afterwards.
    EXPECT_TRUE(m_Web.CanGoBack());
    EXPECT_TRUE(m_Web.GoBack());
    EXPECT_TRUE(m_pView->toPlainText().contains("Hallo"));
    EXPECT_TRUE(m_Web.CanGoForward());
}

TEST_F(WebBrowserTest, MissingFileAndSpacesInAddresses)
{
    m_Web.NavigateFile(CQV_Path(m_Dir.File("none.html")));
    EXPECT_EQ(m_Web.GetAddress(), "") << "a missing file loads nothing";
    // The .invalid domain is reserved and never resolves, so only the address can be checked, not
    // a page.
    m_Web.Navigate(CQV_String("http://example.invalid/a page.html"));
    EXPECT_EQ(m_Web.GetAddress(), "http://example.invalid/a%20page.html");
}

// A missing page after a shown one left the earlier page in view.
TEST_F(WebBrowserTest, AMissingPageAfterAShownOneEmptiesTheView)
{
    m_Web.NavigateFile(CQV_Path(m_Dir.Write("step.html", "<html><body><p>Step one</p></body></html>")));
    ASSERT_TRUE(m_pView->toPlainText().contains("Step one"));
    m_Web.NavigateFile(CQV_Path(m_Dir.File("gone.html")));
    EXPECT_TRUE(m_pView->toPlainText().isEmpty()) << m_pView->toPlainText().toStdString();
}

TEST_F(WebBrowserTest, HtmlFileBytesWithRelativeLinks)
{
    const std::string page = m_Dir.Write("page.html", "<html><body><p>From bytes</p><a href=\"two.html\">on</a></body></html>");
    m_Dir.Write("two.html", "<html><body><p>Second</p></body></html>");
    auto* bridge = dynamic_cast<CQVNS_WebBrowserControl_Impl*>(m_Web.GetImpl());
    ASSERT_NE(bridge, nullptr);
    EXPECT_TRUE(bridge->LoadHtmlFile(CQV_Path(page)));
    EXPECT_TRUE(m_pView->toPlainText().contains("From bytes"));
    // A relative link resolves against the file's own folder.
    emit m_pView->anchorClicked(QUrl("two.html"));
    EXPECT_TRUE(m_pView->toPlainText().contains("Second"));
    // An unreadable file leaves the page as it was.
    EXPECT_FALSE(bridge->LoadHtmlFile(CQV_Path(m_Dir.File("none.html"))));
    EXPECT_TRUE(m_pView->toPlainText().contains("Second"));
}

TEST(WebBrowserUnattached, AnswersWithoutAView)
{
    CQV_WebBrowserControl web;
    // Without a view these four answer true, while Navigate answers 0.
    EXPECT_TRUE(web.CanGoBack());
    EXPECT_TRUE(web.CanGoForward());
    EXPECT_TRUE(web.GoBack());
    EXPECT_TRUE(web.Reload());
    EXPECT_EQ(web.Navigate(CQV_String("http://example.invalid/")), 0);
    QV_WebDownloadFinished(nullptr, 0, nullptr);
}

} // namespace
