#include "app/online/CQV_MivoDownloadManager.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <string_view>

namespace {

// The store's answers list a few hundred purchases at most; a larger count is a
// broken or hostile reply.
constexpr size_t kMivoOrderMaxItems = 100000;
constexpr size_t kMivoOrderMaxLine = 4096;

template <class N>
bool ParseOrderNumber(std::string_view text, N& value)
{
    if (text.empty())
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

bool HasControlBytes(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

} // namespace

CQV_MivoDownloadManager::~CQV_MivoDownloadManager()
{
    for (CQV_MivoDownloadManagerItem* p : m_Items)
        delete p;
}

bool CQV_MivoDownloadManager::IsIdle() const
{
    std::lock_guard<std::mutex> lock(m_QueueMutex);
    return !m_bRunning;
}

size_t CQV_MivoDownloadManager::GetItemCount() const
{
    std::lock_guard<std::mutex> lock(m_QueueMutex);
    return m_Items.size();
}

CQV_MivoDownloadManagerItem* CQV_MivoDownloadManager::GetItem(size_t index) const
{
    std::lock_guard<std::mutex> lock(m_QueueMutex);
    return index < m_Items.size() ? m_Items[index] : nullptr;
}

void CQV_MivoDownloadManager::AddItem(CQV_MivoDownloadManagerItem* pItem)
{
    if (!pItem)
        return;
    std::lock_guard<std::mutex> lock(m_QueueMutex);
    m_Items.push_back(pItem);
}

bool CQV_MivoDownloadManager::RemoveItem(CQV_MivoDownloadManagerItem* pItem)
{
    std::lock_guard<std::mutex> lock(m_QueueMutex);
    auto it = std::find(m_Items.begin(), m_Items.end(), pItem);
    if (it == m_Items.end())
        return false;
    delete *it;
    m_Items.erase(it);
    return true;
}

void CQV_MivoDownloadManager::MoveItemsFrom(CQV_MivoDownloadManager& other)
{
    if (&other == this)
        return;
    std::vector<CQV_MivoDownloadManagerItem*> moved;
    {
        std::lock_guard<std::mutex> lock(other.m_QueueMutex);
        moved.swap(other.m_Items);
    }
    std::lock_guard<std::mutex> lock(m_QueueMutex);
    for (CQV_MivoDownloadManagerItem* p : moved) {
        const bool queued = std::any_of(m_Items.begin(), m_Items.end(), [p](const CQV_MivoDownloadManagerItem* q) {
            return q->nId == p->nId && q->nState != CQV_MivoDownloadManagerItem::kFinished;
        });
        if (queued)
            delete p;
        else
            m_Items.push_back(p);
    }
}

bool CQV_MivoDownloadManager::ParseOrder(const char* pBytes, size_t length)
{
    if (!pBytes)
        return false;
    std::string_view rest(pBytes, length);
    auto nextLine = [&rest](std::string_view& line) {
        const size_t end = rest.find('\n');
        if (end == std::string_view::npos)
            return false;  // every line, the last one too, ends with a line feed
        line = rest.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        rest.remove_prefix(end + 1);
        return line.size() <= kMivoOrderMaxLine;
    };
    std::string_view line;
    if (!nextLine(line) || line.substr(0, 6) != "ORDER ")
        return false;
    size_t count = 0;
    if (!ParseOrderNumber(line.substr(6), count) || count > kMivoOrderMaxItems)
        return false;
    std::vector<std::unique_ptr<CQV_MivoDownloadManagerItem>> items;
    for (size_t i = 0; i < count; ++i) {
        if (!nextLine(line) || HasControlBytes(line))
            return false;
        size_t a = line.find(';');
        size_t b = a == std::string_view::npos ? a : line.find(';', a + 1);
        size_t c = b == std::string_view::npos ? b : line.find(';', b + 1);
        if (c == std::string_view::npos)
            return false;
        auto item = std::make_unique<CQV_MivoDownloadManagerItem>();
        if (!ParseOrderNumber(line.substr(0, a), item->nId) ||
            !ParseOrderNumber(line.substr(a + 1, b - a - 1), item->nByteSize) || item->nByteSize < 0)
            return false;
        const std::string kind(line.substr(b + 1, c - b - 1));
        const std::string title(line.substr(c + 1));
        item->strKind.SetString(kind.c_str(), kind.size());
        item->strTitle.SetString(title.c_str(), title.size());
        items.push_back(std::move(item));
    }
    if (!rest.empty())
        return false;  // more lines than the count said
    for (auto& item : items)
        AddItem(item.release());
    return true;
}
