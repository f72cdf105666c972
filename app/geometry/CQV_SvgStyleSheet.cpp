/*
 * Turns style sheet text into a table from class name to declaration text. Append gathers the text
 * in one growing buffer, Parse walks it once with a small state machine and hands finished rules
 * to StoreRule, and the two lookups read the resulting m_Classes. Lookups find nothing until Parse
 * has run. Parse also releases the buffer, so text appended later forms a new sheet whose rules
 * join the same table.
 */
#include "app/geometry/CQV_SvgStyleSheet.h"

#include <cctype>
#include <cstring>
#include <new>
#include <vector>

namespace qvsvgparser {

namespace {

constexpr int64_t kInitialCapacity = 512;
constexpr int64_t kGrowth = 512;

bool IsSpace(char c)
{
    // The cast matters because isspace is undefined for negative values other than EOF, and bytes
    // above 127 are negative where char is signed.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

CQV_SvgStyleSheet::CQV_SvgStyleSheet(void* pOwner) : m_pOwner(pOwner) {}

CQV_SvgStyleSheet::~CQV_SvgStyleSheet() = default;

void CQV_SvgStyleSheet::Begin()
{
    // The extra byte holds the terminator, which m_nCapacity leaves out. If the allocation fails,
    // the next Append finds no buffer and tries again.
    m_pText.reset(new (std::nothrow) char[kInitialCapacity + 1]);
    m_nCapacity = m_pText ? kInitialCapacity : 0;
    m_nLength = 0;
    if (m_pText)
        m_pText[0] = '\0';
}

int CQV_SvgStyleSheet::Append(const char* pText, int64_t nLength)
{
    if (pText == nullptr || nLength <= 0)
        return 0;
    if (nLength > INT64_MAX - m_nLength - kGrowth - 1)
        return -1;
    if (!m_pText || m_nCapacity < m_nLength + nLength) {
        // Growing by the new text plus 512 leaves room for small pieces to follow: 500 characters
        // held in 512 and 20 more give 512 + 20 + 512 = 1044. The old buffer is kept until the
        // copy is done, so a failed allocation loses no collected text.
        const int64_t capacity = m_nCapacity + nLength + kGrowth;
        std::unique_ptr<char[]> grown(new (std::nothrow) char[capacity + 1]);
        if (!grown)
            return -1;
        if (m_pText && m_nLength > 0)
            std::memcpy(grown.get(), m_pText.get(), size_t(m_nLength));
        m_pText = std::move(grown);
        m_nCapacity = capacity;
    }
    std::memcpy(m_pText.get() + m_nLength, pText, size_t(nLength));
    m_nLength += nLength;
    m_pText[m_nLength] = '\0';
    return 0;
}

void CQV_SvgStyleSheet::Parse()
{
    m_nStatus = 0;
    if (!m_pText) {
        m_nCapacity = 0;
        return;
    }
    m_pText[m_nLength] = '\0';
    m_pCursor = m_pText.get();
    m_nRemaining = m_nLength;

    enum { kBetweenRules, kInSelector, kAfterSelector, kInDeclarations } state = kBetweenRules;
    std::vector<std::string> selectors;
    std::string declarations;
    bool bBase64 = false;
    while (m_nRemaining > 0) {
        const char c = *m_pCursor;
        // Inside a data URL a "/" is no comment.
        if (c == '\\' && !bBase64)
            bBase64 = declarations.find("base64") != std::string::npos;
        if (c == '/' && !bBase64 && m_nRemaining > 1 && m_pCursor[1] == '*') {
            const char* p = m_pCursor + 2;
            int64_t left = m_nRemaining - 2;
            while (left > 1 && !(p[0] == '*' && p[1] == '/')) {
                ++p;
                --left;
            }
            if (left <= 1) {
                // An unterminated comment ends the sheet; the rules read so far stay,
                // and the text is released all the same.
                m_nStatus = 1;
                break;
            }
            m_pCursor = p + 2;
            m_nRemaining = left - 2;
            continue;
        }
        bool consume = true;
        switch (state) {
        case kBetweenRules:
            if (!IsSpace(c)) {
                // Blanks separate entries, so ".a .b {" stores its declarations under both a and
                // b.
                selectors.emplace_back(1, c);
                state = kInSelector;
            }
            break;
        case kInSelector:
            if (IsSpace(c)) {
                state = kAfterSelector;
            } else if (c == '{') {
                declarations.clear();
                state = kInDeclarations;
            } else {
                selectors.back() += c;
            }
            break;
        case kAfterSelector:
            if (c == '{') {
                declarations.clear();
                state = kInDeclarations;
            } else if (!IsSpace(c)) {
                state = kBetweenRules;
                // The character is left in place so that kBetweenRules sees it again and opens the
                // next selector with it.
                consume = false;
            }
            break;
        case kInDeclarations:
            if (c == '}') {
                // Rules are stored only here, so one whose "}" is missing at the end of the text
                // is dropped.
                for (const std::string& selector : selectors)
                    StoreRule(selector, declarations);
                selectors.clear();
                declarations.clear();
                state = kBetweenRules;
            } else {
                declarations += c;
            }
            break;
        }
        if (consume) {
            ++m_pCursor;
            --m_nRemaining;
        }
    }
    m_pText.reset();
    m_nCapacity = 0;
    m_nLength = 0;
    m_pCursor = nullptr;
    m_nRemaining = 0;
}

void CQV_SvgStyleSheet::StoreRule(const std::string& selector, const std::string& declarations)
{
    // A selector list is split at its commas, so ".a, .b" and ".a,.b" both style a and b.
    size_t start = 0;
    // The bound includes size() itself: for ".a," the second pass starts at 3, where substr yields
    // an empty key that is skipped.
    while (start <= selector.size()) {
        size_t comma = selector.find(',', start);
        if (comma == std::string::npos)
            comma = selector.size();
        std::string key = selector.substr(start, comma - start);
        if (!key.empty() && key[0] == '.')
            key.erase(0, 1);
        // A name seen again replaces its earlier declarations. Only a leading dot is cut, so
        // "rect" and ".rect" share one entry.
        if (!key.empty())
            m_Classes[key] = declarations;
        start = comma + 1;
    }
}

std::string CQV_SvgStyleSheet::Lookup(const char* pName) const
{
    if (pName == nullptr)
        return std::string();
    const auto it = m_Classes.find(pName);
    return it == m_Classes.end() ? std::string() : it->second;
}

const char* CQV_SvgStyleSheet::LookupClasses(const char* pClassText)
{
    m_Result.clear();
    if (pClassText == nullptr)
        return nullptr;
    const char* p = pClassText;
    while (*p) {
        while (*p && IsSpace(*p))
            ++p;
        const char* word = p;
        while (*p && !IsSpace(*p))
            ++p;
        // Blanks at the end of the text leave an empty word.
        if (p == word)
            continue;
        const auto it = m_Classes.find(std::string(word, size_t(p - word)));
        if (it != m_Classes.end())
            m_Result += it->second + ";";
    }
    return m_Result.empty() ? nullptr : m_Result.c_str();
}

}  // namespace qvsvgparser
