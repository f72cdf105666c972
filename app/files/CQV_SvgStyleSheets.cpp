/*
 * Turns the text of SVG style elements into rules and finds the declarations that apply to an
 * element. The two sheet classes collect text through Append; their Parse moves it out and walks
 * it one character at a time (0 seeks a selector, 1 reads it, 2 waits for the brace, 3 reads
 * declarations), filling the map that Lookup searches. CQV_SvgCssRules takes its text directly,
 * keeps a list of parsed selectors, and Match filters and ranks that list. Parsing has to come
 * before looking up, and each Parse adds to the rules already there.
 */
#include "app/files/CQV_SvgStyleSheets.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace qvsvgparser {

namespace {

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
        // i stays where it is, so state 0 sees this same character again: in ".a .b {" the second
        // dot has to start a new name.
        state = 0;
    }
}

} // namespace

void CQV_SvgStyleSheetBuffer::Reset()
{
    // Only the text goes; rules from earlier sheets stay in the table.
    m_Text.clear();
    m_Text.reserve(512);
}

int CQV_SvgStyleSheetBuffer::Append(const char* pText, size_t nLength)
{
    // Pieces are joined with nothing between them, so a sheet delivered in several chunks parses
    // as one text.
    if (pText && nLength)
        m_Text.append(pText, nLength);
    return 0;
}

void CQV_SvgClassStyleSheet::Parse()
{
    const std::string t = std::move(m_Text);
    // A moved-from string has unspecified contents, so it is emptied explicitly before the next
    // Append.
    m_Text.clear();
    int state = 0;
    std::string name, decl;
    size_t i = 0;
    while (i < t.size()) {
        const char c = t[i];
        if (c == '/' && i + 1 < t.size() && t[i + 1] == '*') {
            // An unterminated comment ends parsing: rules already stored remain, the one in
            // progress is lost.
            if (!SheetSkipComment(t, i))
                return;
            continue;
        }
        switch (state) {
        case 0:
            // Everything before the dot is skipped, so "rect.big {" is stored under "big" and
            // applies whatever the element is.
            if (c == '.') {
                name.clear();
                state = 1;
            }
            ++i;
            break;
        case 1:
            // Leaves i alone so that state 2 gets this character; a "{" consumed here would never
            // open the block.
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
                // A repeated name replaces the earlier rule as a whole, nothing is merged. White
                // space was left out on the way: ".a { fill: red; }" stores "fill:red;" under "a".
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
    // Stored names end at white space, so a class text such as "a b" finds nothing here.
    const auto it = m_Rules.find(pClass);
    return it == m_Rules.end() ? std::string() : it->second;
}

void CQV_SvgCdataStyleSheet::Parse()
{
    const std::string t = std::move(m_Text);
    m_Text.clear();
    int state = 0;
    // Once switched off, this stays off for the rest of the text.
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
                // State 1 is entered only from here, so pending.back() always has a string to
                // extend.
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
                // Every selector gathered since the last block gets the same text: ".a .b { fill:
                // red }" stores " fill: red ", spaces kept, under both "a" and "b". Only a leading
                // dot is removed, so "#x" keeps its mark, while ".a" and "a" share one key and the
                // later block wins.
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
    std::optional<std::string> out;
    const char* p = pClass;
    while (*p) {
        while (*p && SheetIsSpace(*p))
            ++p;
        const char* s = p;
        while (*p && !SheetIsSpace(*p))
            ++p;
        if (p == s)
            break;
        const auto it = m_Rules.find(std::string(s, p));
        // Text is added in the order of the names in the class attribute, not of the sheet. A name
        // whose rule is empty still yields ";", which keeps it distinct from no match.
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
    // Bytes from 0x80 up are accepted so that UTF-8 names stay whole. The cast is needed because
    // isalnum is undefined for negative values other than EOF.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// "name: value; ..." with the spaces the style attribute reader does not take
// removed, and "!important" dropped.
std::string SheetDeclarations(const std::string& block)
{
    std::string out;
    size_t i = 0;
    // "<=" is harmless after a final ";", where substr yields an empty piece that is skipped.
    // "fill: red !important; r: 2" comes out as "fill:red;r:2;".
    while (i <= block.size()) {
        size_t end = block.find(';', i);
        if (end == std::string::npos)
            end = block.size();
        const std::string decl = block.substr(i, end - i);
        const size_t colon = decl.find(':');
        if (colon != std::string::npos) {
            const std::string name = SheetTrim(decl.substr(0, colon));
            std::string value = SheetTrim(decl.substr(colon + 1));
            const size_t bang = value.find("!important");
            if (bang != std::string::npos)
                value = SheetTrim(value.substr(0, bang));
            if (!name.empty() && !value.empty())
                out += name + ":" + value + ";";
        }
        i = end + 1;
    }
    return out;
}

} // namespace

// Tags weigh 1, classes and attributes 100, an id 10000: "rect.big#a" adds up to 10101, and "*"
// adds nothing. The weights are added to what out holds, so it has to be fresh; after a false
// return it may be half filled and must be dropped.
bool CQV_SvgCssRules::ParseSelector(const std::string& text, Selector& out)
{
    const std::string t = SheetTrim(text);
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
        out.specificity += 1;
    }
    while (i < t.size()) {
        const char c = t[i];
        if (c == '#' || c == '.') {
            ++i;
            const std::string n = name();
            if (n.empty())
                return false;
            if (c == '#')
                out.id = n, out.specificity += 10000;
            else
                out.classes.push_back(n), out.specificity += 100;
        } else if (c == '[') {
            const size_t close = t.find(']', i);
            if (close == std::string::npos)
                return false;
            const std::string inner = t.substr(i + 1, close - i - 1);
            i = close + 1;
            const size_t eq = inner.find('=');
            std::pair<std::string, std::optional<std::string>> a;
            // Without "=", eq is npos and substr takes the whole text: "[fill]" then only asks
            // that the attribute exists, since second stays empty.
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
            out.specificity += 100;
        } else {
            // Combinators and pseudo-classes.
            return false;
        }
    }
    return !t.empty();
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
        for (int depth = 1; close < t.size(); ++close) {
            if (t[close] == '{')
                ++depth;
            else if (t[close] == '}' && --depth == 0)
                break;
        }
        const std::string selectors = SheetTrim(t.substr(i, open - i));
        const std::string block = t.substr(open + 1, std::min(close, t.size()) - open - 1);
        // A block that never closes runs to the end of the text and still counts; i then lies past
        // the end and the loop stops.
        i = close + 1;
        // At-rules are skipped together with the blocks inside them, so rules within "@media" do
        // not apply.
        if (selectors.empty() || selectors[0] == '@' || block.find('{') != std::string::npos)
            continue;
        const std::string declarations = SheetDeclarations(block);
        if (declarations.empty())
            continue;
        // Each selector in the list succeeds or fails alone: "rect, .a:hover, #b" stores rules for
        // rect and #b. An empty part, as after a trailing comma, is refused by ParseSelector.
        size_t from = 0;
        while (from <= selectors.size()) {
            size_t comma = selectors.find(',', from);
            if (comma == std::string::npos)
                comma = selectors.size();
            Rule rule;
            if (ParseSelector(selectors.substr(from, comma - from), rule.selector)) {
                rule.declarations = declarations;
                rule.order = m_Rules.size();
                m_Rules.push_back(std::move(rule));
            }
            from = comma + 1;
        }
    }
}

std::string CQV_SvgCssRules::Match(const std::string& tag, const char* pId, const char* pClass,
                                   const std::vector<std::pair<std::string, std::string>>& attributes) const
{
    std::vector<std::string> classes;
    for (const char* p = pClass ? pClass : ""; *p;) {
        while (*p && SheetIsSpace(*p))
            ++p;
        const char* start = p;
        while (*p && !SheetIsSpace(*p))
            ++p;
        if (p > start)
            classes.emplace_back(start, p);
    }
    // Pointers into m_Rules stay valid because nothing here changes the list.
    std::vector<const Rule*> matched;
    for (const Rule& rule : m_Rules) {
        const Selector& s = rule.selector;
        if (!s.tag.empty() && s.tag != tag)
            continue;
        if (!s.id.empty() && (!pId || s.id != pId))
            continue;
        bool ok = std::all_of(s.classes.begin(), s.classes.end(), [&](const std::string& c) {
            return std::find(classes.begin(), classes.end(), c) != classes.end();
        });
        for (size_t k = 0; ok && k < s.attributes.size(); ++k) {
            const auto& want = s.attributes[k];
            const auto it = std::find_if(attributes.begin(), attributes.end(),
                                         [&](const auto& a) { return a.first == want.first; });
            ok = it != attributes.end() && (!want.second || *want.second == it->second);
        }
        if (ok)
            matched.push_back(&rule);
    }
    // Weakest first, so the strongest selector's declarations end the text; equal weights follow
    // the order of reading. Each rule's text ends in ";", so they can simply be joined.
    std::stable_sort(matched.begin(), matched.end(), [](const Rule* a, const Rule* b) {
        return a->selector.specificity != b->selector.specificity ? a->selector.specificity < b->selector.specificity
                                                                  : a->order < b->order;
    });
    std::string out;
    for (const Rule* r : matched)
        out += r->declarations;
    return out;
}

} // namespace qvsvgparser
