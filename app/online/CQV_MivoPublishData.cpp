/*
 * Collects files as publish items, checks their texts and writes one package per item into a
 * folder. AddFileItem makes the items and the data object owns them; Validate checks them all and
 * WritePackage then names and writes each through WriteItem. WritePackage does not call Validate,
 * so callers run that first; by itself it refuses only a title that cannot name a file. The
 * selection holds plain pointers to the same items, edits them together and keeps flags telling
 * which properties differ.
 */
#include "app/online/CQV_MivoPublishData.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "toolkit/graphics/CQV_MediaImporter.h"
#include "app/records/CQV_MivoDigiFile.h"

namespace {

std::string PublishText(const CQV_String& text)
{
    // The string's pointer may be null, and a std::string must not be built from null. Null and ""
    // therefore compare as equal in SameText.
    return text.GetString() ? std::string(text.GetString(), text.GetLength()) : std::string();
}

bool SameText(const CQV_String& a, const CQV_String& b)
{
    return PublishText(a) == PublishText(b);
}

} // namespace

void CQV_MivoPublishItem::SetCutType(int cutType)
{
    if (m_nSourceKind == kSourceImage)
        m_nCutType = cutType;
}

bool CQV_MivoPublishItem::IsFileNameTitle(const CQV_String& title)
{
    const std::string text = PublishText(title);
    if (text.empty() || text == "." || text == "..")
        return false;
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative, pass as
    // below 0x20 and bar every accented title. A zero byte is refused too, so the title survives
    // use as a C string.
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// Gives the first failure in this order, so a title both too long and holding "/" reports the
// length.
int CQV_MivoPublishItem::Validate() const
{
    if (m_Title.GetLength() == 0)
        return kErrorNoTitle;
    // The limit counts bytes, not letters: 30 pass and 31 fail, and 16 letters of two bytes each
    // are already too long. Mats have no limit.
    if (m_nCutType != kCutMat && m_Title.GetLength() > kMaxTitleBytes)
        return kErrorTitleTooLong;
    if (!IsFileNameTitle(m_Title))
        return kErrorTitleNotAName;
    if (m_Category.GetLength() == 0)
        return kErrorNoCategory;
    if (m_nPrice < 0)
        return kErrorNegativePrice;
    return kOk;
}

CQV_MivoDigiFile_TagHeader* CQV_MivoPublishItem::NewPackageHeader() const
{
    auto* header = new CQV_MivoDigiFile_TagHeader();
    header->SetTitle(m_Title);
    header->SetArtist(m_Artist);
    header->SetCategory(m_Category);
    header->SetDescription(m_Description);
    // Empty keyword slots are left out, so slots 1 and 4 filled give two keywords. Price and stock
    // code do not go into the header.
    for (const CQV_String& keyword : m_Keywords)
        if (keyword.GetLength() > 0)
            header->AddKeyword(&keyword);
    return header;
}

// A pattern titled "Rose" becomes "Rose.mivopat". The title is an argument and not part of the
// format, so a "%" in it stays as it is. WritePackage takes an empty result as a bad title.
CQV_String CQV_MivoPublishItem::GetPackageFileName() const
{
    CQV_String name;
    if (!IsFileNameTitle(m_Title))
        return name;
    const char* pFormat = m_nCutType == kCutPattern ? "%s.mivopat"
                          : m_nCutType == kCutFont  ? "%s.mivofont"
                          : m_nCutType == kCutMat   ? "%s.mivomat"
                                                    : "%s.mivo";
    name.Format(pFormat, m_Title.GetString());
    return name;
}

const char* CQV_MivoPublishItem::CutTypeWord(int cutType)
{
    switch (cutType) {
    case kCutCut:
        return "Cut";
    case kCutPrintAndCut:
        return "Print2Cut";
    case kCutPattern:
        return "Pattern";
    case kCutFont:
        return "Font";
    default:
        return "Unknown";
    }
}

// The pointer returned belongs to this object and stays good while other items are added, until
// RemoveItems or RemoveAll drops the item. The title is taken unchecked; Validate judges it later.
CQV_MivoPublishItem* CQV_MivoPublishData::AddFileItem(const CQV_Path& path)
{
    std::string extension = path.GetExtension(false);
    // Lower case lets "ROSE.SVG" match the names below.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    auto item = std::make_unique<CQV_MivoPublishItem>();
    std::error_code ec;
    const bool drawing =
        extension == "svg" || extension == "svgz" || extension == "pdf" || extension == "eps" || extension == "ai";
    if (drawing || extension == "ttf") {
        // Drawings and fonts only have to exist as regular files; their contents are not read
        // here. The error code form reports a failed lookup as false instead of throwing.
        if (!std::filesystem::is_regular_file(path.GetPathString(), ec))
            return nullptr;
        item->m_nSourceKind = drawing ? CQV_MivoPublishItem::kSourceSvg : CQV_MivoPublishItem::kSourceFont;
        item->m_nCutType = drawing ? CQV_MivoPublishItem::kCutCut : CQV_MivoPublishItem::kCutFont;
    } else {
        // The picture is loaded just to prove it can be read, and the item keeps only the path.
        // Its cut type stays at the default kCutCut until SetCutType; WriteItem writes a picture
        // only as kCutPattern.
        std::unique_ptr<CQV_MediaImporter> importer = QV_FindMediaImporter(path);
        if (!importer || !importer->Load(path))
            return nullptr;
        item->m_nSourceKind = CQV_MivoPublishItem::kSourceImage;
    }
    item->m_SourcePath = path;
    const std::string title = path.GetFilenameString(true);
    item->m_Title.SetString(title.c_str(), title.size());
    m_Items.push_back(std::move(item));
    return m_Items.back().get();
}

CQV_MivoPublishItem* CQV_MivoPublishData::GetItem(size_t index) const
{
    return index < m_Items.size() ? m_Items[index].get() : nullptr;
}

long CQV_MivoPublishData::IndexOf(const CQV_MivoPublishItem* pItem) const
{
    for (size_t i = 0; i < m_Items.size(); ++i)
        if (m_Items[i].get() == pItem)
            return long(i);
    return -1;
}

// Pointers to removed items, also those in a selection, are dead afterwards, so a selection must
// be cleared before its next use. Indices past the end are ignored.
void CQV_MivoPublishData::RemoveItems(size_t count, const size_t* pIndices)
{
    if (!pIndices)
        return;
    std::vector<size_t> indices(pIndices, pIndices + count);
    std::sort(indices.begin(), indices.end());
    // A repeated index would remove a neighbour: after item 1 goes, the old item 2 sits at index
    // 1.
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    // Going from the highest index down keeps the lower ones valid: 3 and 1 are erased in that
    // order.
    for (auto it = indices.rbegin(); it != indices.rend(); ++it)
        if (*it < m_Items.size() && !m_Items[*it]->IsCollection())
            m_Items.erase(m_Items.begin() + long(*it));
}

void CQV_MivoPublishData::RemoveAll()
{
    m_Items.clear();
}

bool CQV_MivoPublishData::IsReady() const
{
    // Tells only that there is something to write, not that it passes Validate.
    return std::any_of(m_Items.begin(), m_Items.end(), [](const auto& p) { return !p->IsCollection(); });
}

bool CQV_MivoPublishData::Validate()
{
    m_nError = 0;
    // Goes on after a failure so that every item gets its own status; the first failure becomes
    // the overall error.
    for (auto& item : m_Items) {
        item->m_nStatus = item->Validate();
        if (item->m_nStatus != 0 && m_nError == 0)
            m_nError = item->m_nStatus;
    }
    if (m_nError != 0)
        return false;
    // Reached only when each item passed, so no title is empty here. Each pair is compared once,
    // whatever the cut types: a pattern "Rose" and a font "rose" clash. The clash is kept only in
    // m_nError; the items' own status stays kOk.
    for (size_t i = 0; i < m_Items.size(); ++i)
        for (size_t j = i + 1; j < m_Items.size(); ++j)
            if (strcasecmp(m_Items[i]->m_Title.GetString(), m_Items[j]->m_Title.GetString()) == 0) {
                m_nError = CQV_MivoPublishItem::kErrorSameTitle;
                return false;
            }
    return true;
}

void CQV_MivoPublishData::SetWriteFlag(bool write)
{
    for (auto& item : m_Items)
        item->m_bWrite = write;
}

void CQV_MivoPublishData::SetArtist(const CQV_String& artist)
{
    // Kept here as well, because WritePackage gives it to items added after this call.
    m_Artist = artist;
    for (auto& item : m_Items)
        item->m_Artist = artist;
}

// In hundredths, so 250 stands for 2.50. Like the write flag and the category, it reaches only the
// items present now; later ones start with their defaults.
void CQV_MivoPublishData::SetPrice(int hundredths)
{
    for (auto& item : m_Items)
        item->m_nPrice = hundredths;
}

void CQV_MivoPublishData::SetCategory(const CQV_String& category)
{
    for (auto& item : m_Items)
        item->m_Category = category;
}

// Meant for failures only: kOk would also get the default text, which kErrorTitleTooLong and
// kErrorSameTitle share.
unsigned long CQV_MivoPublishData::ErrorTextId(int error)
{
    switch (error) {
    case CQV_MivoPublishItem::kErrorNoTitle:
        return 3100;
    case CQV_MivoPublishItem::kErrorNoCategory:
        return 3101;
    case CQV_MivoPublishItem::kErrorNegativePrice:
        return 3102;
    case CQV_MivoPublishItem::kErrorTitleNotAName:
        return 3104;
    case CQV_MivoPublishItem::kErrorNotWritten:
        return 3105;
    default:
        return 3103;
    }
}

bool CQV_MivoPublishData::WriteItem(const CQV_MivoPublishItem& item, const CQV_Path& target) const
{
    if (item.m_nCutType == CQV_MivoPublishItem::kCutCut && item.m_nSourceKind == CQV_MivoPublishItem::kSourceSvg)
        return m_WriteDesign && m_WriteDesign(item, target);
    if (item.m_nCutType != CQV_MivoPublishItem::kCutPattern)
        return false;  // only pattern packages are written from pictures here
    CQV_MivoDigiPattern package;
    package.SetHeader(item.NewPackageHeader());
    auto* pattern = new CQV_MivoDigiFile_TagContentPattern();
    package.SetContentPattern(pattern);
    // The picture is read before anything is saved, so an unreadable one leaves no package behind.
    if (!pattern->SetImageFile(item.m_SourcePath))
        return false;
    return package.Save(target, 0);
}

bool CQV_MivoPublishData::WritePackage(const CQV_Path& folder, int flags, void*, CQV_MivoPublishProgress* pProgress)
{
    m_nError = 0;
    // Needs kWriteIndividual and refuses kWriteCollection: 16 and 48 (with replace) go on, 4 and
    // 20 fail before any item is touched.
    if ((flags & kWriteCollection) || !(flags & kWriteIndividual)) {
        m_nError = CQV_MivoPublishItem::kErrorNotWritten;
        return false;
    }
    if (pProgress)
        pProgress->SetRange(int(m_Items.size()));
    for (const auto& item : m_Items) {
        if (pProgress && pProgress->IsCancelled())
            return true;  // written packages stay; the rest is left as the user asked
        if (!item->m_bWrite || item->IsCollection())
            continue;
        // The artist of the whole list replaces the item's own, and must do so before WriteItem
        // builds the header.
        item->m_Artist = m_Artist;
        const CQV_String name = item->GetPackageFileName();
        if (name.GetLength() == 0) {
            m_nError = CQV_MivoPublishItem::kErrorTitleNotAName;
            return false;
        }
        CQV_Path target;
        target.SetPathInFolder(folder, name.GetString());
        std::error_code ec;
        const bool exists = std::filesystem::exists(target.GetPathString(), ec);
        // An existing file that is kept counts as done and still takes its progress step.
        if (!exists || (flags & kWriteReplace)) {
            if (!WriteItem(*item, target)) {
                m_nError = CQV_MivoPublishItem::kErrorNotWritten;
                return false;
            }
        }
        if (pProgress)
            pProgress->Step();
    }
    return true;
}

void CQV_MivoPublishItemSelection::Clear()
{
    m_Items.clear();
    // With nothing selected, every flag becomes false.
    UpdateDiffers();
}

// Null and items already selected are ignored. The pointer is borrowed, so the item must outlive
// its place in the selection.
void CQV_MivoPublishItemSelection::AddItem(CQV_MivoPublishItem* pItem)
{
    if (pItem && std::find(m_Items.begin(), m_Items.end(), pItem) == m_Items.end())
        m_Items.push_back(pItem);
    UpdateDiffers();
}

// No flags to refresh: whether titles differ is not tracked.
void CQV_MivoPublishItemSelection::SetSingleItemText(const CQV_String& title)
{
    if (m_Items.size() == 1)
        m_Items[0]->m_Title = title;
}

void CQV_MivoPublishItemSelection::SetAllItemsText2(const CQV_String& category)
{
    for (CQV_MivoPublishItem* p : m_Items)
        p->m_Category = category;
    UpdateDiffers();
}

void CQV_MivoPublishItemSelection::SetAllItemsKeyword(int index, const CQV_String& keyword)
{
    if (index < 0 || index > 3)
        return;
    for (CQV_MivoPublishItem* p : m_Items)
        p->m_Keywords[index] = keyword;
    UpdateDiffers();
}

void CQV_MivoPublishItemSelection::SetAllItemsText8(const CQV_String& description)
{
    for (CQV_MivoPublishItem* p : m_Items)
        p->m_Description = description;
    UpdateDiffers();
}

// Compares every item with the first, which is enough to find any difference. Changes made
// directly on an item show only after the next call from this class.
void CQV_MivoPublishItemSelection::UpdateDiffers()
{
    auto differs = [this](auto field) {
        // Starting at 1 makes an empty or single selection differ in nothing, and leaves
        // m_Items[0] untouched when there is none.
        for (size_t i = 1; i < m_Items.size(); ++i)
            if (!SameText(field(*m_Items[0]), field(*m_Items[i])))
                return true;
        return false;
    };
    m_bCategoryDiffers = differs([](const CQV_MivoPublishItem& p) -> const CQV_String& { return p.m_Category; });
    for (int k = 0; k < 4; ++k)
        m_bKeywordDiffers[k] =
            differs([k](const CQV_MivoPublishItem& p) -> const CQV_String& { return p.m_Keywords[k]; });
    m_bDescriptionDiffers =
        differs([](const CQV_MivoPublishItem& p) -> const CQV_String& { return p.m_Description; });
    m_bSkuDiffers = differs([](const CQV_MivoPublishItem& p) -> const CQV_String& { return p.m_Sku; });
    auto valueDiffers = [this](auto value) {
        // On an empty selection any_of never calls the test, so m_Items[0] is not read here
        // either.
        return std::any_of(m_Items.begin(), m_Items.end(),
                           [&](const CQV_MivoPublishItem* p) { return value(*p) != value(*m_Items[0]); });
    };
    m_bCutTypeDiffers = valueDiffers([](const CQV_MivoPublishItem& p) { return p.m_nCutType; });
    m_bIndividualPurchaseDiffers = valueDiffers([](const CQV_MivoPublishItem& p) { return p.m_bIndividualPurchase; });
    m_bPriceDiffers = valueDiffers([](const CQV_MivoPublishItem& p) { return p.m_nPrice; });
}
