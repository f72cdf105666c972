/*
 * Builds XML attribute, element and document records by hand and checks setting, comparing,
 * copying and freeing them. Element makes the nodes, Attributes and Children flatten the linked
 * lists, and ExpectEqualTrees walks source and copy side by side. Attributes and children handed
 * to an element go with it when it is freed, so the tests free the top of a tree and not its
 * parts. The error code lives outside the records and carries over between calls, so it is reset
 * before it is checked.
 */
#include "toolkit/core/QV_XmlRecords.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// calloc leaves every link null and every count zero, so the setters start from a record that
// holds nothing. A null name is accepted here, and the failure cases use that to get an element
// that cannot be copied.
QV_XML_ELEMENT* Element(const char* name, const char* text = nullptr)
{
    auto* e = static_cast<QV_XML_ELEMENT*>(std::calloc(1, sizeof(QV_XML_ELEMENT)));
    QV_XmlElementSetName(e, name);
    QV_XmlElementSetText(e, text);
    return e;
}

// Follows the list from firstAttr, so the result keeps list order and can be indexed. The pointers
// are borrowed and go stale once the element is freed.
std::vector<QV_XML_ATTRIBUTE*> Attributes(const QV_XML_ELEMENT* e)
{
    std::vector<QV_XML_ATTRIBUTE*> out;
    for (QV_LIST_NODE* n = e->firstAttr; n; n = n->next)
        out.push_back(static_cast<QV_XML_ATTRIBUTE*>(n->data));
    return out;
}

// Gives the direct children only. Deeper levels are reached by nesting:
// Children(Children(copy)[1])[2] is the third leaf of the second page.
std::vector<QV_XML_ELEMENT*> Children(const QV_XML_ELEMENT* e)
{
    std::vector<QV_XML_ELEMENT*> out;
    for (QV_LIST_NODE* n = e->firstChild; n; n = n->next)
        out.push_back(static_cast<QV_XML_ELEMENT*>(n->data));
    return out;
}

// Same shape, names, texts and attributes; every copied child names its copied parent and
// link, and no node is shared with the source.
void ExpectEqualTrees(const QV_XML_ELEMENT* src, const QV_XML_ELEMENT* copy)
{
    // A failed ASSERT returns from this function, which is why it is void. Here it keeps a null
    // copy from being dereferenced below.
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, src);
    EXPECT_STREQ(copy->name, src->name);
    // Equal text at another address shows that the name was duplicated. A shared string would be
    // freed twice, once with each tree.
    EXPECT_NE(copy->name, src->name);
    if (src->text)
        EXPECT_STREQ(copy->text, src->text);
    else
        EXPECT_EQ(copy->text, nullptr);
    EXPECT_EQ(copy->childCount, src->childCount);
    EXPECT_EQ(copy->attrCount, src->attrCount);
    // The lists are walked as well as the counts compared, since a stored count could disagree
    // with the list. The sizes must match before one index is used for both vectors.
    const auto sa = Attributes(src), ca = Attributes(copy);
    ASSERT_EQ(ca.size(), sa.size());
    for (size_t i = 0; i < sa.size(); ++i) {
        EXPECT_TRUE(QV_XmlAttrEquals(sa[i], ca[i]));
        EXPECT_NE(sa[i], ca[i]);
        EXPECT_EQ(QV_XmlAttrGetOwner(ca[i]), copy);
    }
    const auto sc = Children(src), cc = Children(copy);
    ASSERT_EQ(cc.size(), sc.size());
    // Moves through the copy's list in step with i, so each child's link is compared with the very
    // node that holds it.
    QV_LIST_NODE* node = copy->firstChild;
    for (size_t i = 0; i < sc.size(); ++i, node = node->next) {
        EXPECT_EQ(cc[i]->parent, copy);
        EXPECT_EQ(cc[i]->link, node);
        // Recurses one level per generation and ends at elements without children.
        ExpectEqualTrees(sc[i], cc[i]);
    }
    // back() is undefined on an empty vector, so lastChild is checked only when there are
    // children.
    if (!cc.empty())
        EXPECT_EQ(copy->lastChild->data, cc.back());
}

TEST(QV_XmlAttr, RecordOperations)
{
    // Clears any code left by earlier calls, so that the 0 expected further down speaks for the
    // calls in between.
    QV_XmlSetError(0);
    QV_XML_ATTRIBUTE* a = QV_XmlAttrCreate("width", "12");
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(QV_XmlAttrGetName(a), "width");
    EXPECT_STREQ(QV_XmlAttrGetValue(a), "12");
    EXPECT_EQ(QV_XmlAttrGetOwner(a), nullptr);
    // A setter returns the stored text on success and null on failure.
    EXPECT_STREQ(QV_XmlAttrSetValue(a, "13"), "13");
    EXPECT_STREQ(QV_XmlAttrSetName(a, "height"), "height");
    EXPECT_EQ(QV_XmlGetError(), 0);
    // A null value is not stored: the old one stays and the code says out of memory.
    EXPECT_EQ(QV_XmlAttrSetValue(a, nullptr), nullptr);
    EXPECT_STREQ(QV_XmlAttrGetValue(a), "13");
    EXPECT_EQ(QV_XmlGetError(), kQV_XmlErrorNoMemory);
    QV_XmlSetError(0);

    QV_XML_ATTRIBUTE* copy = QV_XmlAttrCopy(a);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(QV_XmlAttrEquals(a, copy));
    EXPECT_NE(QV_XmlAttrGetName(copy), QV_XmlAttrGetName(a));
    QV_XmlAttrFree(copy);
    QV_XmlAttrFree(a);
    QV_XmlAttrFree(nullptr);

    // Null and empty are different values: a null value against "" is unequal, while null against
    // null is equal, for names as well as values.
    struct Case {
        const char *name1, *value1, *name2, *value2;
        bool equal;
    } cases[] = {
        {"a", nullptr, "a", nullptr, true},
        {"a", nullptr, "a", "", false},
        {"a", "", "a", "", true},
        {"a", "x", "b", "x", false},
        {nullptr, "x", nullptr, "x", true},
    };
    for (const Case& c : cases) {
        QV_XML_ATTRIBUTE* x = QV_XmlAttrCreate(c.name1, c.value1);
        QV_XML_ATTRIBUTE* y = QV_XmlAttrCreate(c.name2, c.value2);
        EXPECT_EQ(QV_XmlAttrEquals(x, y), c.equal) << (c.value1 ? c.value1 : "null") << " / "
                                                   << (c.value2 ? c.value2 : "null");
        QV_XmlAttrFree(x);
        QV_XmlAttrFree(y);
    }
    // A null name cannot be copied, nor a null value.
    QV_XML_ATTRIBUTE* noName = QV_XmlAttrCreate(nullptr, "v");
    EXPECT_EQ(QV_XmlAttrCopy(noName), nullptr);
    QV_XmlAttrFree(noName);
    QV_XML_ATTRIBUTE* noValue = QV_XmlAttrCreate("n", nullptr);
    EXPECT_EQ(QV_XmlAttrCopy(noValue), nullptr);
    QV_XmlAttrFree(noValue);
}

TEST(QV_XmlElement, DeepCopyOfThreeLevels)
{
    // The root gets empty text and the leaves get none, so one tree covers both cases. It has nine
    // elements: one root, two pages and three leaves under each page.
    QV_XML_ELEMENT* root = Element("mat", "");
    QV_XmlElementAddAttribute(root, QV_XmlAttrCreate("w", "12"));
    QV_XmlElementAddAttribute(root, QV_XmlAttrCreate("h", "24"));
    QV_XmlElementAddAttribute(root, QV_XmlAttrCreate("unit", "in"));
    // Both pages have the same name and both are kept. Attributes differ in this, as a repeated
    // attribute name replaces the value.
    for (const char* name : {"page", "page"}) {
        QV_XML_ELEMENT* page = Element(name, "text");
        QV_XmlElementAddAttribute(page, QV_XmlAttrCreate("name", "Page 1"));
        for (const char* leaf : {"path", "text", "image"}) {
            QV_XML_ELEMENT* l = Element(leaf);
            QV_XmlElementAddAttribute(l, QV_XmlAttrCreate("id", leaf));
            ASSERT_TRUE(QV_XmlElementAppendChild(page, l));
        }
        ASSERT_TRUE(QV_XmlElementAppendChild(root, page));
    }
    // The same name again replaces the value and keeps one attribute.
    EXPECT_TRUE(QV_XmlElementAddAttribute(root, QV_XmlAttrCreate("unit", "mm")));
    // The replaced attribute keeps its place: after w, h, unit and unit again, the count is 3 and
    // index 2 holds "mm".
    EXPECT_EQ(root->attrCount, 3);
    EXPECT_STREQ(QV_XmlAttrGetValue(Attributes(root)[2]), "mm");

    QV_XML_ELEMENT* copy = QV_XmlElementCopy(root);
    ExpectEqualTrees(root, copy);
    // A copied root hangs under no parent and sits in no list, so both pointers must be null.
    EXPECT_EQ(copy->parent, nullptr);
    EXPECT_EQ(copy->link, nullptr);
    ASSERT_NE(copy->text, nullptr);  // an empty text stays empty, not null
    EXPECT_STREQ(copy->text, "");
    const auto names = Attributes(copy);
    EXPECT_STREQ(names[0]->name, "w");
    EXPECT_STREQ(names[1]->name, "h");
    EXPECT_STREQ(names[2]->name, "unit");

    // The copy stands alone: freeing the source leaves it whole.
    QV_XmlElementFree(root);
    EXPECT_EQ(Children(Children(copy)[1]).size(), 3u);
    EXPECT_STREQ(Children(Children(copy)[1])[2]->name, "image");
    QV_XmlElementFree(copy);
}

TEST(QV_XmlElement, CopyEdgeCases)
{
    QV_XML_ELEMENT* bare = Element("empty");
    QV_XML_ELEMENT* copy = QV_XmlElementCopy(bare);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->name, "empty");
    EXPECT_EQ(copy->text, nullptr);
    EXPECT_EQ(copy->childCount, 0);
    EXPECT_EQ(copy->attrCount, 0);
    EXPECT_EQ(copy->firstChild, nullptr);
    EXPECT_EQ(copy->firstAttr, nullptr);
    QV_XmlElementFree(copy);

    // An element without a name, or holding one, cannot be copied; nothing leaks.
    QV_XML_ELEMENT* nameless = Element(nullptr);
    EXPECT_EQ(QV_XmlElementCopy(nameless), nullptr);
    // From here bare owns the nameless child, so freeing bare at the end frees it too.
    ASSERT_TRUE(QV_XmlElementAppendChild(bare, nameless));
    EXPECT_EQ(QV_XmlElementCopy(bare), nullptr);
    EXPECT_EQ(QV_XmlElementCopy(nullptr), nullptr);
    // A child already held elsewhere is not taken twice.
    QV_XML_ELEMENT* other = Element("other");
    // If other took the child as well, the two frees below would both release it.
    EXPECT_FALSE(QV_XmlElementAppendChild(other, nameless));
    QV_XmlElementFree(other);
    QV_XmlElementFree(bare);
}

TEST(QV_XmlDoc, CopyTakesTheRootFromTheElementCopy)
{
    // This record is on the stack while its strings and root are on the heap. The test therefore
    // frees the fields one by one, and uses QV_XmlDocFree for the copy.
    QV_XML_DOC doc{};
    doc.version = QV_StrDup("1.0");
    doc.encoding = QV_StrDup("UTF-8");
    doc.standalone = 1;
    doc.root = Element("root", "t");
    QV_XmlElementAppendChild(doc.root, Element("child"));
    QV_XML_DOC* copy = QV_XmlDocCopy(&doc);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->version, "1.0");
    EXPECT_STREQ(copy->encoding, "UTF-8");
    // The header was never set, so it is null from the value initialisation and stays null in the
    // copy.
    EXPECT_EQ(copy->header, nullptr);
    EXPECT_EQ(copy->standalone, 1);
    ExpectEqualTrees(doc.root, copy->root);
    QV_XmlDocFree(copy);
    // A root that cannot be copied fails the whole copy.
    QV_XmlElementAppendChild(doc.root, Element(nullptr));
    EXPECT_EQ(QV_XmlDocCopy(&doc), nullptr);
    QV_XmlElementFree(doc.root);
    std::free(doc.version);
    std::free(doc.encoding);
}

} // namespace
