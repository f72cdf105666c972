#include "app/geometry/CQV_SvgStyleSheet.h"

#include <cctype>
#include <cstring>
#include <new>

namespace qvsvgparser {

namespace {

constexpr int64_t kInitialCapacity = 512;
constexpr int64_t kGrowth = 512;

bool IsSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

CQV_SvgStyleSheet::CQV_SvgStyleSheet(void* pOwner) : m_pOwner(pOwner) {}

CQV_SvgStyleSheet::~CQV_SvgStyleSheet() = default;

void CQV_SvgStyleSheet::Begin()
{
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
    m_pCursor = m_pText ? m_pText.get() : nullptr;
    m_nRemaining = m_pText ? m_nLength : 0;

    enum { kOutside, kInName, kAfterName, kInDeclarations } state = kOutside;
    std::string name, declarations;
    while (m_nRemaining > 0) {
        const char c = *m_pCursor;
        if (c == '/' && m_nRemaining > 1 && m_pCursor[1] == '*') {
            // Skip the comment; one without its end finishes the parse.
            const char* p = m_pCursor + 2;
            int64_t left = m_nRemaining - 2;
            while (left > 1 && !(p[0] == '*' && p[1] == '/')) {
                ++p;
                --left;
            }
            if (left <= 1) {
                m_nRemaining = 0;
                break;
            }
            m_pCursor = p + 2;
            m_nRemaining = left - 2;
            continue;
        }
        bool consume = true;
        switch (state) {
        case kOutside:
            if (c == '.') {
                state = kInName;
                name.clear();
            }
            break;
        case kInName:
            if (IsSpace(c)) {
                state = kAfterName;
            } else if (c == '{') {
                state = kAfterName;
                consume = false;
            } else {
                name += c;
            }
            break;
        case kAfterName:
            if (c == '{') {
                state = kInDeclarations;
                declarations.clear();
            } else if (!IsSpace(c)) {
                // Not a rule for this name (for example a list of selectors).
                state = kOutside;
                consume = false;
            }
            break;
        case kInDeclarations:
            if (c == '}') {
                const std::string key = (!name.empty() && name[0] == '.') ? name.substr(1) : name;
                m_Classes[key] = declarations;
                state = kOutside;
            } else if (!IsSpace(c)) {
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
}

std::string CQV_SvgStyleSheet::Lookup(const char* pName) const
{
    if (pName == nullptr)
        return std::string();
    const auto it = m_Classes.find(pName);
    return it == m_Classes.end() ? std::string() : it->second;
}

}  // namespace qvsvgparser
