/*
 * Turns style sheet text into rule tables and answers which declarations apply to an element. Two
 * small state machines fill name-to-declarations maps from a buffer that is reset, appended to and
 * then parsed, and their lookups take class text. CQV_SvgCssRules instead splits selectors into
 * compounds and matches them against an element and its ancestors. Its Parse gives every accepted
 * selector a range of slots in a state vector, and Match fills such vectors from the root down,
 * caching them in m_Path for the next lookup. Rule order, slot offsets and cached states have to
 * stay in step, so new rules discard the cache.
 */
#include "app/files/svg/CQV_SvgStyleSheets.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace qvsvgparser {

namespace {

// A fixed ASCII set, so the result does not depend on the locale and a negative char needs no
// cast, as std::isspace would require.
bool SheetIsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Skips a comment starting at i; false when it never ends.
bool SheetSkipComment(const std::string& t, size_t& i)
{
    const size_t end = t.find("*/", i + 2);
    if (end == std::string::npos)
        return false;
    i = end + 2;
    return true;
}

// After a selector: white space is skipped, "{" opens the declarations and
// anything else drops back to looking for a selector.
void SheetAfterSelector(char c, size_t& i, int& state, std::string& decl)
{
    if (SheetIsSpace(c)) {
        ++i;
    } else if (c == '{') {
        decl.clear();
        state = 3;
        ++i;
    } else {
        // The character is not consumed: the caller's loop sees it again in state 0, where it can
        // begin the next selector. In ".a .b{", the second "." arrives here and starts the name
        // "b".
        state = 0;
    }
}

} // namespace

void CQV_SvgStyleSheetBuffer::Reset()
{
    // Rules already parsed stay in m_Rules; clearing just the text lets several style elements add
    // to one table.
    m_Text.clear();
    m_Text.reserve(512);
}

int CQV_SvgStyleSheetBuffer::Append(const char* pText, size_t nLength)
{
    // Text may come in pieces, since each call adds to the end. A null pointer or zero length
    // changes nothing, and the result is 0 in either case.
    if (pText && nLength)
        m_Text.append(pText, nLength);
    return 0;
}

// States: 0 looks for ".", 1 collects the class name, 2 waits for "{", 3 collects declarations up
// to "}". White space is dropped inside the block, so ".a { fill: red }" stores "fill:red" under
// "a". An unterminated comment ends parsing but keeps the rules stored so far, and a block that
// never closes stores nothing.
void CQV_SvgClassStyleSheet::Parse()
{
    const std::string t = std::move(m_Text);
    // A moved-from string has an unspecified value, so the clear is what guarantees an empty
    // buffer.
    m_Text.clear();
    int state = 0;
    std::string name, decl;
    size_t i = 0;
    while (i < t.size()) {
        const char c = t[i];
        if (c == '/' && i + 1 < t.size() && t[i + 1] == '*') {
            if (!SheetSkipComment(t, i))
                return;
            continue;
        }
        switch (state) {
        case 0:
            if (c == '.') {
                name.clear();
                state = 1;
            }
            ++i;
            break;
        case 1:
            // The character is left for state 2, which needs to see the "{" itself to open the
            // block.
            if (SheetIsSpace(c) || c == '{')
                state = 2;
            else {
                name += c;
                ++i;
            }
            break;
        case 2:
            SheetAfterSelector(c, i, state, decl);
            break;
        default:
            if (c == '}') {
                // A repeated class name replaces the earlier block; the two are not merged.
                m_Rules[name] = decl;
                state = 0;
            } else if (!SheetIsSpace(c))
                decl += c;
            ++i;
            break;
        }
    }
}

std::string CQV_SvgClassStyleSheet::Lookup(const char* pClass) const
{
    if (!pClass)
        return {};
    const auto it = m_Rules.find(pClass);
    return it == m_Rules.end() ? std::string() : it->second;
}

// Uses the same state numbers as the class sheet's parser, but gathers every selector word before
// the block in pending and keeps white space inside declarations. With ".a .b{fill:red}", pending
// holds ".a" and ".b", and both names receive "fill:red".
void CQV_SvgCdataStyleSheet::Parse()
{
    const std::string t = std::move(m_Text);
    m_Text.clear();
    int state = 0;
    // Once switched off, this stays off for the rest of the text, not just for the current block.
    bool comments = true;
    std::vector<std::string> pending;
    std::string decl;
    size_t i = 0;
    while (i < t.size()) {
        const char c = t[i];
        if (comments && c == '/' && i + 1 < t.size() && t[i + 1] == '*') {
            if (!SheetSkipComment(t, i))
                return;
            continue;
        }
        switch (state) {
        case 0:
            if (SheetIsSpace(c))
                ++i;
            else {
                pending.emplace_back(1, c);
                state = 1;
                ++i;
            }
            break;
        case 1:
            if (SheetIsSpace(c)) {
                state = 2;
                ++i;
            } else if (c == '{') {
                decl.clear();
                state = 3;
                ++i;
            } else {
                pending.back() += c;
                ++i;
            }
            break;
        case 2:
            SheetAfterSelector(c, i, state, decl);
            break;
        default:
            if (c == '}') {
                // Class names lose their dot so that they match the words of a class attribute,
                // while "#x" or "rect" is stored as written. An entry has at least one character,
                // as state 0 creates it from one, so s[0] is valid.
                for (const std::string& s : pending)
                    m_Rules[s[0] == '.' ? s.substr(1) : s] = decl;
                pending.clear();
                state = 0;
            } else {
                // Embedded data may hold "/*": stop looking for comments.
                if (c == '\\' && decl.find("base64") != std::string::npos)
                    comments = false;
                decl += c;
            }
            ++i;
            break;
        }
    }
}

std::optional<std::string> CQV_SvgCdataStyleSheet::Lookup(const char* pClass) const
{
    if (!pClass)
        return std::nullopt;
    // Stays unset until a name matches, which lets callers tell "no rule" from a rule with an
    // empty block; the latter gives ";". Results follow the order of the names in the class text,
    // not the order of the sheet.
    std::optional<std::string> out;
    const char* p = pClass;
    while (*p) {
        while (*p && SheetIsSpace(*p))
            ++p;
        const char* s = p;
        while (*p && !SheetIsSpace(*p))
            ++p;
        // Reached with an empty word when the text ends in white space.
        if (p == s)
            break;
        const auto it = m_Rules.find(std::string(s, p));
        if (it != m_Rules.end()) {
            if (!out)
                out.emplace();
            *out += it->second;
            *out += ';';
        }
    }
    return out;
}

namespace {

std::string SheetTrim(const std::string& t)
{
    size_t a = 0, b = t.size();
    while (a < b && SheetIsSpace(t[a]))
        ++a;
    while (b > a && SheetIsSpace(t[b - 1]))
        --b;
    return t.substr(a, b - a);
}

bool SheetNameChar(char c)
{
    // std::isalnum is undefined for negative values, hence the cast. Bytes from 0x80 up are
    // accepted so that UTF-8 names are not cut in the middle of a character.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// "name: value; ..." with the spaces the style attribute reader does not take
// removed: the declarations marked "!important" (without the mark) or the others.
std::string SheetDeclarations(const std::string& block, bool important)
{
    std::string out;
    size_t i = 0;
    // For "fill: red; stroke: blue !important", the call with false gives "fill:red;" and the call
    // with true gives "stroke:blue;". The "<=" allows one pass over an empty tail, which has no
    // colon and adds nothing.
    while (i <= block.size()) {
        size_t end = block.find(';', i);
        if (end == std::string::npos)
            end = block.size();
        const std::string decl = block.substr(i, end - i);
        // Splits at the first colon, so later colons remain part of the value.
        const size_t colon = decl.find(':');
        if (colon != std::string::npos) {
            const std::string name = SheetTrim(decl.substr(0, colon));
            std::string value = SheetTrim(decl.substr(colon + 1));
            const size_t bang = value.find("!important");
            const bool marked = bang != std::string::npos;
            if (marked)
                value = SheetTrim(value.substr(0, bang));
            if (marked == important && !name.empty() && !value.empty())
                out += name + ":" + value + ";";
        }
        i = end + 1;
    }
    return out;
}

} // namespace

// Reads one compound such as "rect#a.b" and adds its weight to specificity: 1 for the name, 10000
// for the id and 100 for the class, 10101 in all. "*" adds nothing and leaves the tag empty. On
// false, out and specificity may be partly filled, so the caller has to discard them.
bool CQV_SvgCssRules::ParseCompound(const std::string& t, Compound& out, int& specificity)
{
    size_t i = 0;
    auto name = [&]() {
        const size_t start = i;
        while (i < t.size() && SheetNameChar(t[i]))
            ++i;
        return t.substr(start, i - start);
    };
    if (i < t.size() && t[i] == '*') {
        ++i;
    } else if (i < t.size() && SheetNameChar(t[i])) {
        out.tag = name();
        specificity += 1;
    }
    while (i < t.size()) {
        const char c = t[i];
        if (c == '#' || c == '.') {
            ++i;
            const std::string n = name();
            if (n.empty())
                return false;
            if (c == '#')
                out.id = n, specificity += 10000;
            else
                out.classes.push_back(n), specificity += 100;
        } else if (c == '[') {
            const size_t close = t.find(']', i);
            if (close == std::string::npos)
                return false;
            const std::string inner = t.substr(i + 1, close - i - 1);
            i = close + 1;
            const size_t eq = inner.find('=');
            std::pair<std::string, std::optional<std::string>> a;
            // Without "=", eq is npos and the whole text is the name; the value then stays unset,
            // which asks only that the attribute exists.
            a.first = SheetTrim(inner.substr(0, eq));
            if (a.first.empty() || !std::all_of(a.first.begin(), a.first.end(), [](char ch) {
                    return SheetNameChar(ch) || ch == ':';
                }))
                return false;
            if (eq != std::string::npos) {
                // Only "=": "~=", "|=", "^=" and the like are not matched.
                if (eq > 0 && std::strchr("~|^$*", inner[eq - 1]))
                    return false;
                std::string v = SheetTrim(inner.substr(eq + 1));
                if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
                    v = v.substr(1, v.size() - 2);
                a.second = v;
            }
            out.attributes.push_back(std::move(a));
            specificity += 100;
        } else {
            // Pseudo-classes and pseudo-elements.
            return false;
        }
    }
    return !t.empty();
}

// Compounds split at white space and ">"; text in brackets (attribute values) is
// kept whole. Sibling combinators ("+", "~") are not matched.
bool CQV_SvgCssRules::ParseSelector(const std::string& text, Selector& out)
{
    const std::string t = SheetTrim(text);
    std::vector<std::string> parts;
    std::string current;
    // A compound is pushed when the next one begins, not when white space is met, because a ">"
    // may still follow. In "g > rect", the first space sets ' ', ">" upgrades it to '>', the
    // second space leaves it, and "r" pushes "g" with childOf true. This keeps childOf one shorter
    // than compounds.
    char pending = 0; // the combinator seen since the last compound: ' ' or '>'
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (SheetIsSpace(c)) {
            if (!current.empty() && !pending)
                pending = ' ';
            continue;
        }
        if (c == '>') {
            if (current.empty())
                return false;
            pending = '>';
            continue;
        }
        if (c == '+' || c == '~')
            return false;
        if (pending) {
            parts.push_back(std::move(current));
            current.clear();
            out.childOf.push_back(pending == '>');
            pending = 0;
        }
        if (c == '[') {
            // Up to the closing bracket outside quotes.
            size_t k = i + 1;
            // Copying the bracket whole keeps "rect[kind='a b']" as one compound, although its
            // value contains a space.
            for (char quote = 0; k < t.size() && (quote || t[k] != ']'); ++k)
                if (quote ? t[k] == quote : (t[k] == '"' || t[k] == '\''))
                    quote = quote ? 0 : t[k];
            if (k >= t.size())
                return false;
            current += t.substr(i, k - i + 1);
            i = k;
            continue;
        }
        current += c;
    }
    // Rejects a selector that ends in ">" as well as an empty one, such as the gap in "a,,b".
    if (pending == '>' || current.empty())
        return false;
    parts.push_back(std::move(current));
    for (const std::string& part : parts) {
        out.compounds.emplace_back();
        if (!ParseCompound(part, out.compounds.back(), out.specificity))
            return false;
    }
    return true;
}

void CQV_SvgCssRules::Parse(const std::string& text)
{
    // Comments out first; an unterminated one ends the sheet.
    std::string t;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const size_t end = text.find("*/", i + 2);
            if (end == std::string::npos)
                break;
            i = end + 2;
            continue;
        }
        t += text[i++];
    }
    size_t i = 0;
    while (i < t.size()) {
        const size_t open = t.find('{', i);
        if (open == std::string::npos)
            break;
        // The block ends at its matching brace: at-rules hold blocks of their own.
        size_t close = open + 1;
        // If the braces never balance, close ends at t.size(); the block then runs to the end of
        // the text and the next i stops the loop.
        for (int depth = 1; close < t.size(); ++close) {
            if (t[close] == '{')
                ++depth;
            else if (t[close] == '}' && --depth == 0)
                break;
        }
        const std::string selectors = SheetTrim(t.substr(i, open - i));
        const std::string block = t.substr(open + 1, std::min(close, t.size()) - open - 1);
        i = close + 1;
        // A block containing another block is skipped whole, so rules nested in an at-rule are not
        // added.
        if (selectors.empty() || selectors[0] == '@' || block.find('{') != std::string::npos)
            continue;
        const std::string declarations = SheetDeclarations(block, false);
        const std::string important = SheetDeclarations(block, true);
        if (declarations.empty() && important.empty())
            continue;
        size_t from = 0;
        while (from <= selectors.size()) {
            size_t comma = selectors.find(',', from);
            if (comma == std::string::npos)
                comma = selectors.size();
            // Each selector of a list becomes a rule of its own with its own specificity: "rect,
            // .a" gives two rules, weighing 1 and 100, with the same declarations.
            Rule rule;
            if (ParseSelector(selectors.substr(from, comma - from), rule.selector)) {
                rule.declarations = declarations;
                rule.important = important;
                // Counts on across calls, so rules of a later sheet rank after those of earlier
                // sheets when specificity is equal.
                rule.order = m_Rules.size();
                // One slot per compound except the last. For "g > rect", "rect" and "svg g .a" the
                // offsets are 0, 1 and 1, and the total is 3. m_StateOffsets must grow together
                // with m_Rules, as both are indexed by rule number.
                m_StateOffsets.push_back(m_StateSize);
                m_StateSize += rule.selector.compounds.size() - 1;
                m_Rules.push_back(std::move(rule));
                // States worked out before this rule came lack its entries.
                m_Path.clear();
            }
            from = comma + 1;
        }
    }
}

namespace {

bool SheetHasClass(const char* pClass, const std::string& name)
{
    for (const char* p = pClass ? pClass : ""; *p;) {
        while (*p && SheetIsSpace(*p))
            ++p;
        const char* start = p;
        while (*p && !SheetIsSpace(*p))
            ++p;
        // Compares whole words, so "a" is not found in "ab". Parsed class names are never empty,
        // so the empty word after trailing white space cannot match.
        if (size_t(p - start) == name.size() && name.compare(0, name.size(), start, name.size()) == 0)
            return true;
    }
    return false;
}

} // namespace

// Every part the compound names must hold, and parts it leaves out are not checked. An element
// lacking a tag, id or attribute list fails only when the compound asks for one.
bool CQV_SvgCssRules::CompoundMatches(const Compound& c, const CQV_SvgCssSubject& e)
{
    if (!c.tag.empty() && (!e.tag || c.tag != *e.tag))
        return false;
    if (!c.id.empty() && (!e.id || c.id != e.id))
        return false;
    for (const std::string& name : c.classes)
        if (!SheetHasClass(e.cls, name))
            return false;
    for (const auto& want : c.attributes) {
        if (!e.attributes)
            return false;
        const auto it = std::find_if(e.attributes->begin(), e.attributes->end(),
                                     [&](const auto& a) { return a.first == want.first; });
        if (it == e.attributes->end() || (want.second && *want.second != it->second))
            return false;
    }
    return true;
}

// An ancestor's state from its parent's: compound p matches here when it matches this
// element and the compounds before it matched on the parent (child) or on the parent
// or further up (descendant).
void CQV_SvgCssRules::StateOf(const CQV_SvgCssSubject& e, const AncestorState* pParent, AncestorState& out) const
{
    // Example with "svg g rect", which has slots for "svg" and "g". At the root svg they become 3
    // and 0. At a g inside it, the first becomes 2 (matched above, not here) and the second 3,
    // because the parent's first slot has bit 2 set.
    out.assign(m_StateSize, 0);
    for (size_t r = 0; r < m_Rules.size(); ++r) {
        const Selector& s = m_Rules[r].selector;
        const size_t at = m_StateOffsets[r];
        for (size_t p = 0; p + 1 < s.compounds.size(); ++p) {
            bool before = p == 0;
            // A child combinator needs the exact parent, bit 1; a descendant one accepts the
            // parent or anything above it, bit 2.
            if (p > 0 && pParent)
                before = ((*pParent)[at + p - 1] & (s.childOf[p - 1] ? 1 : 2)) != 0;
            const bool here = before && CompoundMatches(s.compounds[p], e);
            const bool above = pParent && ((*pParent)[at + p] & 2);
            out[at + p] = uint8_t((here ? 1 : 0) | (here || above ? 2 : 0));
        }
    }
}

std::string CQV_SvgCssRules::Match(const std::vector<CQV_SvgCssSubject>& chain, std::string* pImportant) const
{
    // Cleared before the early return, so the caller never sees text from a previous lookup.
    if (pImportant)
        pImportant->clear();
    if (chain.empty())
        return {};
    // The ancestors' states, root first; those this chain shares with the last one's
    // are kept (the tree is walked parent before child).
    const size_t ancestors = chain.size() - 1;
    // Entries are compared by key alone. A key must therefore stand for the same element, with
    // unchanged tag, id, classes and attributes, while its state is cached. A null key is never
    // reused. Siblings share all their ancestors, so the second one computes no states. Although
    // the method is const it writes m_Path, so calls on one object must not overlap between
    // threads.
    size_t keep = 0;
    while (keep < m_Path.size() && keep < ancestors && chain[ancestors - keep].key &&
           m_Path[keep].key == chain[ancestors - keep].key)
        ++keep;
    m_Path.resize(keep);
    // chain runs from the element upwards and m_Path from the root downwards, hence the reversed
    // index. Each state needs its parent's, so the order cannot be changed.
    for (size_t i = keep; i < ancestors; ++i) {
        PathEntry entry{chain[ancestors - i].key, {}};
        StateOf(chain[ancestors - i], i ? &m_Path[i - 1].state : nullptr, entry.state);
        m_Path.push_back(std::move(entry));
    }
    // Taken after the loop, since push_back may move the entries.
    const AncestorState* parent = m_Path.empty() ? nullptr : &m_Path.back().state;
    std::vector<const Rule*> matched;
    for (size_t r = 0; r < m_Rules.size(); ++r) {
        const Selector& s = m_Rules[r].selector;
        const size_t parts = s.compounds.size();
        // The last compound is tested on the element itself; the ones before it are already summed
        // up in the parent's state, so no walk up the chain is needed.
        if (!CompoundMatches(s.compounds.back(), chain[0]))
            continue;
        if (parts > 1 &&
            !(parent && ((*parent)[m_StateOffsets[r] + parts - 2] & (s.childOf[parts - 2] ? 1 : 2))))
            continue;
        matched.push_back(&m_Rules[r]);
    }
    // Weakest first, so the strongest rule's declarations come last: "rect{fill:red}" and
    // ".a{fill:blue}" give "fill:red;fill:blue;" for a rect of class "a". The rule order settles
    // equal weights.
    std::stable_sort(matched.begin(), matched.end(), [](const Rule* a, const Rule* b) {
        return a->selector.specificity != b->selector.specificity ? a->selector.specificity < b->selector.specificity
                                                                  : a->order < b->order;
    });
    std::string out;
    // Each stored string is empty or ends in ";", so plain concatenation is enough.
    for (const Rule* r : matched)
        out += r->declarations;
    if (pImportant)
        for (const Rule* r : matched)
            *pImportant += r->important;
    return out;
}

} // namespace qvsvgparser
