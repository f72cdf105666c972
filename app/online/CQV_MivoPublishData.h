#pragma once
// The package builder the import and publish windows share: items made from files,
// their titles, categories and keywords, the checks before writing, and the writing
// of one design package per item.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"

// What a writer reports while it runs, and how it learns of a Stop. Called from the
// writing thread.
class CQV_MivoDigiFile_TagHeader;

class CQV_MivoPublishProgress {
public:
    virtual ~CQV_MivoPublishProgress() = default;
    virtual void SetStatusId(unsigned long textId) = 0;
    virtual void SetRange(int count) = 0;
    virtual void Step() = 0;
    virtual void SetFinished() = 0;
    virtual bool IsCancelled() const = 0;
};

class CQV_MivoPublishItem {
public:
    enum SourceKind { kSourceImage = 0, kSourceSvg = 1, kSourceSelection = 2, kSourceFont = 3 };
    enum CutType { kCutCut = 0, kCutPrintAndCut = 1, kCutPattern = 2, kCutFont = 3, kCutMat = 4 };
    // Validate's answers; the data adds kErrorSameTitle.
    enum Status {
        kOk = 0,
        kErrorNoTitle = 1,
        kErrorTitleTooLong = 2,
        kErrorNoCategory = 3,
        kErrorNegativePrice = 4,
        kErrorSameTitle = 5,
        // The title cannot name a file: "/", a control character, "." or "..".
        kErrorTitleNotAName = 6,
        kErrorNotWritten = 7,
    };
    static constexpr size_t kMaxTitleBytes = 30;

    // An image item becomes the cut type given; fonts stay fonts, others keep theirs.
    void SetCutType(int cutType);
    void SetPrice(int hundredths) { m_nPrice = hundredths; }
    bool IsCollection() const { return m_bCollection; }
    int Validate() const;
    // "<title>.mivopat" for patterns, ".mivofont" for fonts, ".mivomat" for mats,
    // ".mivo" otherwise; empty when the title is not a safe file name.
    CQV_String GetPackageFileName() const;
    // False for a title holding "/" or a control character, and for "." and "..".
    static bool IsFileNameTitle(const CQV_String& title);
    // A new package header with the item's title, artist, category, description and
    // keywords; the caller owns it.
    CQV_MivoDigiFile_TagHeader* NewPackageHeader() const;
    // The word the lists show for a cut type.
    static const char* CutTypeWord(int cutType);

    CQV_Path m_SourcePath;
    int m_nSourceKind = kSourceImage;
    int m_nCutType = kCutCut;
    CQV_String m_Title;
    CQV_String m_Artist;
    CQV_String m_Category;
    CQV_String m_Keywords[4];
    CQV_String m_Description;
    CQV_String m_Sku;  // stock-keeping code
    bool m_bIndividualPurchase = false;
    int m_nPrice = 0;
    CQV_Path m_PreviewPath;
    bool m_bWrite = true;
    int m_nStatus = kOk;
    bool m_bCollection = false;
};

class CQV_MivoPublishData {
public:
    // Write flags: 4 one package for all items (not built here); 16 write each item on
    // its own; 32 replace an existing file.
    enum : int { kWriteCollection = 4, kWriteIndividual = 16, kWriteReplace = 32 };

    CQV_MivoPublishData() = default;
    CQV_MivoPublishData(const CQV_MivoPublishData&) = delete;
    CQV_MivoPublishData& operator=(const CQV_MivoPublishData&) = delete;

    // An item for a picture, SVG or ".ttf" file, titled by the file's name without
    // extension; null when the file does not load.
    // Pictures, fonts and drawings (SVG, SVGZ, PDF, EPS, AI); null for a file that is
    // none of these or does not load.
    CQV_MivoPublishItem* AddFileItem(const CQV_Path& path);
    // Writes a cut item's drawing as a design package; set by the window that imports
    // drawings (the drawing readers sit above this folder). Called on the worker.
    std::function<bool(const CQV_MivoPublishItem& item, const CQV_Path& target)> m_WriteDesign;
    size_t GetItemCount() const { return m_Items.size(); }
    CQV_MivoPublishItem* GetItem(size_t index) const;
    long IndexOf(const CQV_MivoPublishItem* pItem) const;
    // Removes the items at the indices (never the collection item).
    void RemoveItems(size_t count, const size_t* pIndices);
    void RemoveAll();
    // The collection item stands for several items; none is made here.
    void RefreshCollection() {}
    bool IsReady() const;
    // Every item's check, the first failing status kept as the error; then equal titles
    // (ignoring letter case) give kErrorSameTitle.
    bool Validate();
    int GetError() const { return m_nError; }
    void SetWriteFlag(bool write);
    // The same three steps under the names the import-shapes window gives them.
    void UpdateHeader() { RefreshCollection(); }
    bool ValidateItems() { return Validate(); }
    void SetImportFlag(bool import) { SetWriteFlag(import); }
    void SetArtist(const CQV_String& artist);
    void SetPrice(int hundredths);
    void SetCategory(const CQV_String& category);
    // Writes each item whose write flag is set as its own package in the folder, one
    // progress step per item; an existing file is kept unless kWriteReplace is given.
    // Stops at the first item that cannot be written (error set, false) or at a Stop.
    bool WritePackage(const CQV_Path& folder, int flags, void* pList, CQV_MivoPublishProgress* pProgress);

    // The message text of an item error.
    static unsigned long ErrorTextId(int error);

    CQV_String m_Artist;

private:
    bool WriteItem(const CQV_MivoPublishItem& item, const CQV_Path& target) const;

    std::vector<std::unique_ptr<CQV_MivoPublishItem>> m_Items;
    int m_nError = 0;
};

// The items a window has selected and, per property, whether their values differ.
class CQV_MivoPublishItemSelection {
public:
    void Clear();
    void AddItem(CQV_MivoPublishItem* pItem);
    size_t GetCount() const { return m_Items.size(); }
    CQV_MivoPublishItem* GetFirst() const { return m_Items.empty() ? nullptr : m_Items.front(); }
    const std::vector<CQV_MivoPublishItem*>& GetItems() const { return m_Items; }
    // The title, only when exactly one item is selected.
    void SetSingleItemText(const CQV_String& title);
    void SetAllItemsText2(const CQV_String& category);
    // Keyword 1-4 (index 0-3).
    void SetAllItemsKeyword(int index, const CQV_String& keyword);
    void SetAllItemsText4(const CQV_String& text) { SetAllItemsKeyword(0, text); }
    void SetAllItemsText5(const CQV_String& text) { SetAllItemsKeyword(1, text); }
    void SetAllItemsText6(const CQV_String& text) { SetAllItemsKeyword(2, text); }
    void SetAllItemsText7(const CQV_String& text) { SetAllItemsKeyword(3, text); }
    void SetAllItemsText8(const CQV_String& description);

    // Whether the selected items do not all share the first item's value.
    bool CategoryDiffers() const { return m_bCategoryDiffers; }
    bool SkuDiffers() const { return m_bSkuDiffers; }
    bool Keyword1Differs() const { return m_bKeywordDiffers[0]; }
    bool Keyword2Differs() const { return m_bKeywordDiffers[1]; }
    bool Keyword3Differs() const { return m_bKeywordDiffers[2]; }
    bool Keyword4Differs() const { return m_bKeywordDiffers[3]; }
    bool DescriptionDiffers() const { return m_bDescriptionDiffers; }
    bool IndividualPurchaseDiffers() const { return m_bIndividualPurchaseDiffers; }
    bool PriceDiffers() const { return m_bPriceDiffers; }

    bool m_bCutTypeDiffers = false;
    bool m_bCategoryDiffers = false;
    bool m_bSkuDiffers = false;
    bool m_bKeywordDiffers[4] = {false, false, false, false};
    bool m_bDescriptionDiffers = false;
    bool m_bIndividualPurchaseDiffers = false;
    bool m_bPriceDiffers = false;

private:
    void UpdateDiffers();
    std::vector<CQV_MivoPublishItem*> m_Items;
};
