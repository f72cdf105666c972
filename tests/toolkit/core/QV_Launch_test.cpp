#include "toolkit/core/QV_Launch.h"

#include <gtest/gtest.h>

// Regression: three filters with different rules; one took "mailto:a@b?attach=<any
// local file>" unchanged, the others refused "HTTPS://" addresses.
TEST(QV_Launch, OneRuleForEveryLauncher)
{
    struct Case {
        const char* name;
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"web address", "https://example.com/help?a=1", true},
        {"plain web address", "http://example.com", true},
        {"upper-case scheme", "HTTPS://EXAMPLE.COM/", true},
        {"mixed-case scheme", "Http://example.com", true},
        {"mail address", "mailto:help@example.com", true},
        {"mail in upper case", "MAILTO:help@example.com", true},
        {"mail with subject and body", "mailto:a@b.example?subject=Hi&body=Text%20here", true},
        {"mail field names in any case", "mailto:a@b.example?Subject=Hi&BODY=x", true},
        {"mail with attach", "mailto:a@b.example?attach=/home/user/.ssh/id_rsa", false},
        {"attach after a subject", "mailto:a@b.example?subject=x&attach=/etc/passwd", false},
        {"attach in upper case", "mailto:a@b.example?ATTACH=/etc/passwd", false},
        {"attach escaped", "mailto:a@b.example?%61ttach=/etc/passwd", false},
        {"attachment field", "mailto:a@b.example?attachment=/etc/passwd", false},
        {"other header", "mailto:a@b.example?cc=c@d.example", false},
        {"fields without an address", "mailto:?body=x", false},
        {"bare mailto", "mailto:", false},
        {"no host", "https://", false},
        {"path without host", "http:///etc/passwd", false},
        {"scheme only", "https:", false},
        {"file", "file:///etc/passwd", false},
        {"javascript", "javascript:alert(1)", false},
        {"ftp", "ftp://example.com/x", false},
        {"option-like", "--help", false},
        {"line break", "https://example.com/\nx", false},
        {"empty", "", false},
    };
    EXPECT_FALSE(QV_IsLaunchableUrl(nullptr));
    for (const Case& c : cases)
        EXPECT_EQ(QV_IsLaunchableUrl(c.url), c.allowed) << c.name;
}
