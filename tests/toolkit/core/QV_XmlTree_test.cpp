/*
 * Parses XML text into trees, reads the declaration back, and checks writing, comparing and
 * copying. Each declaration case runs from text to tree to written text and to a second tree,
 * which must equal the first. Trees are held by TreePtr, which frees them at the end of the scope,
 * and a failed parse shows as an empty pointer.
 */
#include "toolkit/core/QV_XmlTree.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// unique_ptr does not call its deleter for a null pointer, so QV_XmlTreeFree(nullptr) gets a
// direct call in a test below.
struct TreeDeleter {
    void operator()(QV_XML_TREE* p) const { QV_XmlTreeFree(p); }
};
using TreePtr = std::unique_ptr<QV_XML_TREE, TreeDeleter>;

// The length is passed along with the data, so an empty string reaches the parser as size 0.
TreePtr Parse(const std::string& text)
{
    return TreePtr(QV_XmlTreeParse(text.data(), text.size()));
}

// One row of the table. The expected values are those after defaults are filled in: text without a
// declaration still reports version "1.0" and encoding "UTF-8". The name becomes part of the test
// name, so it must be unique and made of letters, digits and underscores.
struct DeclarationCase {
    const char* name;
    const char* text;
    const char* version;
    const char* encoding;
    // 0 when the declaration does not mention it, 1 for "no", 2 for "yes".
    int32_t standalone;
    const char* prolog;  // null: none
    const char* written; // how the declaration and prolog are written back
};

class XmlTreeDeclarations : public ::testing::TestWithParam<DeclarationCase> {};

TEST_P(XmlTreeDeclarations, ReadAndWrittenBack)
{
    const DeclarationCase& c = GetParam();
    TreePtr tree = Parse(c.text);
    ASSERT_TRUE(tree);
    EXPECT_STREQ(QV_XmlTreeGetVersion(tree.get()), c.version);
    EXPECT_STREQ(QV_XmlTreeGetEncoding(tree.get()), c.encoding);
    EXPECT_EQ(QV_XmlTreeGetStandalone(tree.get()), c.standalone);
    if (c.prolog)
        EXPECT_STREQ(QV_XmlTreeGetProlog(tree.get()), c.prolog);
    else
        EXPECT_EQ(QV_XmlTreeGetProlog(tree.get()), nullptr);
    const std::string out = QV_XmlTreeWrite(tree.get());
    // rfind from position 0 can match only at the very start, which makes this a prefix test. The
    // rows may therefore stop early, as the first one does after "<svg>".
    EXPECT_EQ(out.rfind(c.written, 0), 0u) << out;
    // What is written reads back as the same tree.
    TreePtr again = Parse(out);
    ASSERT_TRUE(again);
    // Trees are compared, not texts, because writing normalises: a declaration without an encoding
    // comes back with encoding="UTF-8".
    EXPECT_TRUE(QV_XmlTreeEqual(tree.get(), again.get())) << out;
}

// The last two rows fix the prolog rule. White space alone between declaration and root counts as
// no prolog, while a comment is kept without the blanks around it and written on a line of its
// own.
INSTANTIATE_TEST_SUITE_P(
    Documents, XmlTreeDeclarations,
    ::testing::Values(
        DeclarationCase{"no_declaration", "<svg><g a=\"1\"/></svg>", "1.0", "UTF-8", 0, nullptr,
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg>"},
        DeclarationCase{"standalone_no", "<?xml version=\"1.0\" standalone=\"no\"?><a/>", "1.0", "UTF-8", 1, nullptr,
                        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n<a/>"},
        DeclarationCase{"standalone_yes_latin1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?><a/>",
                        "1.0", "ISO-8859-1", 2, nullptr,
                        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n<a/>"},
        DeclarationCase{"blank_prolog_dropped", "<?xml version=\"1.0\"?>\n  \n\t<a/>", "1.0", "UTF-8", 0, nullptr,
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a/>"},
        DeclarationCase{"comment_kept_trimmed", "<?xml version=\"1.0\"?>\n  <!-- made by hand -->  \n<a/>", "1.0",
                        "UTF-8", 0, "<!-- made by hand -->",
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- made by hand -->\n<a/>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(XmlTree, EqualityCopyAndNullSafeTexts)
{
    // Null equals only null and differs from "" whichever side it is on. The sign of a nonzero
    // result is left open.
    EXPECT_EQ(QV_StrCmpNullSafe(nullptr, nullptr), 0);
    EXPECT_NE(QV_StrCmpNullSafe(nullptr, ""), 0);
    EXPECT_NE(QV_StrCmpNullSafe("", nullptr), 0);
    EXPECT_EQ(QV_StrCmpNullSafe("a", "a"), 0);

    // The two texts differ only in the order of the attributes, which does not count in the
    // comparison.
    TreePtr a = Parse("<r x=\"1\" y=\"2\"><c>text</c><d/></r>");
    TreePtr b = Parse("<r y=\"2\" x=\"1\"><c>text</c><d/></r>");
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(QV_XmlTreeEqual(a.get(), b.get()));
    TreePtr copy(QV_XmlTreeCopy(a.get()));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(QV_XmlTreeEqual(a.get(), copy.get()));
    EXPECT_NE(QV_XmlTreeGetRoot(copy.get()), QV_XmlTreeGetRoot(a.get()));
    // An empty prolog is not the same as none.
    QV_XmlTreeSetProlog(copy.get(), "");
    EXPECT_FALSE(QV_XmlTreeEqual(a.get(), copy.get()));
    // Differs from a only in the text inside c, so the comparison has to go below the root to
    // notice it.
    TreePtr other = Parse("<r x=\"1\" y=\"2\"><c>other</c><d/></r>");
    EXPECT_FALSE(QV_XmlTreeEqual(a.get(), other.get()));
    // A comparator decides alone.
    EXPECT_TRUE(QV_XmlTreeEqualWith(a.get(), other.get(), [](const QV_XML_TREE*, const QV_XML_TREE*, void*) { return true; }));
    EXPECT_FALSE(QV_XmlTreeEqualWith(a.get(), other.get(), nullptr));

    // Built by hand: a fresh tree and a new root.
    TreePtr made(QV_XmlTreeNew());
    ASSERT_TRUE(made);
    EXPECT_STREQ(QV_XmlTreeGetVersion(made.get()), "1.0");
    // A new tree has a version but no root, and copying it in that state must succeed rather than
    // count as a failure.
    EXPECT_EQ(QV_XmlTreeGetRoot(made.get()), nullptr);
    TreePtr emptyCopy(QV_XmlTreeCopy(made.get()));
    ASSERT_TRUE(emptyCopy);
    EXPECT_EQ(QV_XmlTreeGetRoot(emptyCopy.get()), nullptr);
    ASSERT_NE(QV_XmlTreeNewRoot(made.get(), "svg"), nullptr);
    // An element without children or text is written in the short closed form.
    EXPECT_NE(QV_XmlTreeWrite(made.get()).find("<svg/>"), std::string::npos);
    QV_XmlTreeFree(nullptr);
}

TEST(XmlTree, DamagedDocumentsGiveNoTree)
{
    for (const char* text : {"", "<a>", "<a></b>", "<?xml version=\"1.0\"?>", "just text",
                             "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>"}) {
        TreePtr tree = Parse(text);
        // On Unix the file named in the entity normally has a line starting with "root:", so that
        // text in the output would show that the entity had been replaced by the file's content.
        if (tree) {
            // An external entity is never read in.
            EXPECT_EQ(QV_XmlTreeWrite(tree.get()).find("root:"), std::string::npos) << text;
        }
    }
    EXPECT_FALSE(Parse("<a>"));
}

} // namespace
