#pragma once
// The two rule tables an SVG file's "style" elements fill: the plain CSS text
// of a style element (class selectors only, looked up with the whole "class"
// text) and its CDATA sections (any selector, looked up class by class).

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qvsvgparser {

class CQV_SvgStyleSheetBuffer {
public:
    // A new empty text buffer.
    void Reset();
    int Append(const char* pText, size_t nLength);
    const std::string& Text() const { return m_Text; }

protected:
    std::string m_Text;
    std::map<std::string, std::string> m_Rules;
};

class CQV_SvgClassStyleSheet : public CQV_SvgStyleSheetBuffer {
public:
    // Fills the table from the buffer and empties the buffer.
    void Parse();
    // The declarations for the whole class text; empty when there is no rule.
    std::string Lookup(const char* pClass) const;
};

class CQV_SvgCdataStyleSheet : public CQV_SvgStyleSheetBuffer {
public:
    void Parse();
    // Each class name's declarations followed by ";"; none when no name matched.
    std::optional<std::string> Lookup(const char* pClass) const;
};

// One element as the selectors see it: its name, id, class text and short attributes.
// The key names the element across lookups (null: none), so that what its ancestors
// match is worked out once while the tree is walked.
struct CQV_SvgCssSubject {
    const void* key = nullptr;
    const std::string* tag = nullptr;
    const char* id = nullptr;
    const char* cls = nullptr;
    const std::vector<std::pair<std::string, std::string>>* attributes = nullptr;
};

// The rules of every style sheet of a file, looked up for each element as other
// readers do: selectors made of an element name, an id, classes and attributes
// ("rect", "#a", ".a.b", "rect[kind=x]"), joined by descendant and child
// combinators ("g rect", "g > rect"), lists of them with ","; the matching rules
// applied by specificity and then in file order. A selector this reader cannot
// match (sibling combinators, pseudo-classes) loses only its own rule.
class CQV_SvgCssRules {
public:
    // Adds the rules of a style sheet's text.
    void Parse(const std::string& text);
    bool Empty() const { return m_Rules.empty(); }
    // The declarations of every rule that matches, in the order they apply, joined by
    // ";" and ready for the style attribute reader; empty when none matches. The chain
    // holds the element first, then its parent, its parent's parent and so on. Those
    // marked "!important" go to pImportant, in the same order: they apply after the
    // element's style attribute.
    std::string Match(const std::vector<CQV_SvgCssSubject>& chain, std::string* pImportant = nullptr) const;

private:
    struct Compound {
        std::string tag; // empty or "*": any element
        std::string id;
        std::vector<std::string> classes;
        std::vector<std::pair<std::string, std::optional<std::string>>> attributes;
    };
    struct Selector {
        std::vector<Compound> compounds; // left to right
        // childOf[i]: compounds[i + 1] must be a child of compounds[i], not any descendant.
        std::vector<bool> childOf;
        int specificity = 0;
    };
    struct Rule {
        Selector selector;
        std::string declarations;
        std::string important;
        size_t order = 0;
    };
    // What one ancestor matches: per rule with combinators, per compound but the last,
    // bit 1 when that compound and those before it match there, bit 2 when they do
    // there or at an ancestor of it.
    typedef std::vector<uint8_t> AncestorState;
    struct PathEntry {
        const void* key;
        AncestorState state;
    };
    static bool ParseSelector(const std::string& text, Selector& out);
    static bool ParseCompound(const std::string& text, Compound& out, int& specificity);
    static bool CompoundMatches(const Compound& c, const CQV_SvgCssSubject& e);
    void StateOf(const CQV_SvgCssSubject& e, const AncestorState* pParent, AncestorState& out) const;
    std::vector<Rule> m_Rules;
    // Where each rule's entries start in an ancestor state, and their total.
    std::vector<size_t> m_StateOffsets;
    size_t m_StateSize = 0;
    // The states of the ancestors of the element looked up last, root first.
    mutable std::vector<PathEntry> m_Path;
};

} // namespace qvsvgparser
