#pragma once
// The image effects: they change the pictures of the image objects of a selection
// (gray levels, brightness and contrast, black and white, halftone). The base
// collects the selection's image objects (through groups), keeps one result per
// image, draws the previews and on commit gives every image object its new
// picture, stored as a new picture file. Each effect runs one image filter of the
// toolkit over the object's source picture in Process.
//
// The dialog drives an effect: constructed with the defaults, SetObjects once,
// Apply for every preview and once more on OK, then Commit; only Commit changes
// the document.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>

class CQV_Image;
class CQV_MivoGfxContext;
class CQV_MivoObject;
class CQV_MivoObjectGroup;
class CQV_MivoObjectImage;
class CQV_MivoPathList;
class CQV_MivoSelection;
class CQV_UndoAction_Mivo;

// What one image object's computation left.
struct QV_IMAGE_FX_RESULT {
    CQV_Image* pResultImage = nullptr;           // owned
    CQV_MivoObjectImage* pResultObject = nullptr; // owned; shows the result in previews
    bool bChanged = false;                        // the result's pixels differ from the source's
    // Not used by image effects; always null.
    CQV_MivoPathList* pSourcePaths = nullptr;
    CQV_MivoPathList* pPathsCopy = nullptr;
    CQV_MivoPathList* pResultPaths = nullptr;
};

class CQV_MivoImageFxSettings {
public:
    virtual ~CQV_MivoImageFxSettings() = default;
};

// The dithering choice of the image filters: method 0 none, 1 ordered, 2 Floyd,
// 3 Jarvis, 4 Stucki; the ordered matrix side and pattern (0 dot, 1 Bayer,
// 2 corner, 3 45 degree).
class CQV_MivoImageFxDitherBaseSettings : public CQV_MivoImageFxSettings {
public:
    int64_t m_nDitherMethod = 0;
    int64_t m_nDitherMatrix = 8;
    int m_nDitherPattern = 1;
};

// Whether the ordered patterns have a table for this side: 2 to 8 for the dot,
// Bayer and corner patterns, 4, 6, 8 or 10 for the 45-degree pattern.
bool Mivo_ImageFxPatternHasTable(int pattern, int64_t matrix);

class CQV_MivoImageFxGrayscaleSettings : public CQV_MivoImageFxDitherBaseSettings {
public:
    bool SetMode(int64_t mode)
    {
        m_nMode = mode;
        return true;
    }
    // 2 to 255; false, unchanged, for any other value.
    bool SetLevels(int64_t levels);

    int64_t m_nMode = 0;
    int64_t m_nLevels = 255;
};

class CQV_MivoImageFxBrightnessSettings : public CQV_MivoImageFxSettings {
public:
    // Each -100 to 100; false, unchanged, for any other value.
    bool SetBrightness(int64_t value);
    bool SetContrast(int64_t value);

    int64_t m_nBrightness = 0;
    int64_t m_nContrast = 0;
};

class CQV_MivoImageFxBlackWhiteSettings : public CQV_MivoImageFxDitherBaseSettings {
public:
    // 0 to 255; false, unchanged, for any other value.
    bool SetThreshold(int64_t value);

    int64_t m_nThreshold = 128;
};

class CQV_MivoImageFxHalftoneSettings : public CQV_MivoImageFxSettings {
public:
    void SetType(int64_t type) { m_nType = type; }
    void SetKernel(int64_t kernel) { m_nKernel = kernel; }
    void SetMatrixSize(int64_t size) { m_nMatrixSize = size; }
    void SetPattern(int pattern) { m_nPattern = pattern; }

    int64_t m_nType = 0;       // 0 dithering, 1 error diffusion
    int64_t m_nKernel = 0;     // 0 Floyd, 1 Stucki, 2 Jarvis
    int64_t m_nMatrixSize = 8;
    int m_nPattern = 1;
};

class CQV_MivoImageFx {
public:
    CQV_MivoImageFx() = default;
    CQV_MivoImageFx(const CQV_MivoImageFx&) = delete;
    CQV_MivoImageFx& operator=(const CQV_MivoImageFx&) = delete;
    virtual ~CQV_MivoImageFx();

    // Every image object of the objects (children searched, so images inside groups
    // count) gets an empty record and widens the bounds; other objects are ignored.
    virtual bool SetObjects(CQV_MivoSelection* pSelection, int flags);
    virtual bool Apply() { return true; }
    virtual bool RefitResults() { return true; }
    // Image effects have no result shapes: an empty group (the caller's).
    virtual CQV_MivoObjectGroup* NewResultGroup();
    // Every image object with a result picture takes it as a new picture file; the
    // dialog's page snapshot covers the change, so the action is not used.
    virtual bool Commit(CQV_UndoAction_Mivo* pAction);
    virtual CQV_MivoImageFxSettings* GetSettings() = 0;
    virtual void ApplyToParent(CQV_MivoObject* pObject);
    virtual void OnResultImage(CQV_MivoObjectImage*) {}
    virtual void OnCommitted() {}
    // Computes one image's result; false (and no result) when it cannot.
    virtual bool Process(CQV_MivoObjectImage* pObject, QV_IMAGE_FX_RESULT& record) = 0;

    void FreeResults();
    // Each record's result object, or the source where there is none.
    void DrawResults(CQV_MivoGfxContext& context);
    // How many records hold a result.
    int64_t GetResultCount() const;
    // The results whose pixels differ from their source's.
    int64_t GetChangedCount() const;

    // Ordered by address, as the map of sources.
    std::map<CQV_MivoObjectImage*, std::unique_ptr<QV_IMAGE_FX_RESULT>> m_Objects;
    // Left, top, right, bottom of the collected images in inches.
    double m_Bounds[4] = {0, 0, 0, 0};
    // Set while Apply runs on a worker: once it is true no further image is begun.
    const std::atomic<bool>* m_pCancel = nullptr;

protected:
    void AddObject(CQV_MivoObject* pObject);
    // The common Apply: the previous results freed, then Process for every record.
    bool ApplyAll();
    // Reads the picture, makes the result of the source's size and depth, lets
    // pFilter fill it and keeps it with a preview object; false, no result, when the
    // picture cannot be read or the filter fails.
    template <class Filter>
    bool ProcessWith(CQV_MivoObjectImage* pObject, QV_IMAGE_FX_RESULT& record, Filter&& filter);
    bool Finish(CQV_MivoObjectImage* pObject, QV_IMAGE_FX_RESULT& record, std::unique_ptr<CQV_Image> result);
};

class CQV_MivoImageFxGrayscale : public CQV_MivoImageFx {
public:
    ~CQV_MivoImageFxGrayscale() override = default;
    bool Apply() override { return ApplyAll(); }
    CQV_MivoImageFxSettings* GetSettings() override { return &m_Settings; }
    bool Process(CQV_MivoObjectImage* pObject, QV_IMAGE_FX_RESULT& record) override;

    CQV_MivoImageFxGrayscaleSettings m_Settings;
};

class CQV_MivoImageFxBrightness : public CQV_MivoImageFx {
public:
    ~CQV_MivoImageFxBrightness() override = default;
    bool Apply() override { return ApplyAll(); }
    CQV_MivoImageFxSettings* GetSettings() override { return &m_Settings; }
    bool Process(CQV_MivoObjectImage* pObject, QV_IMAGE_FX_RESULT& record) override;

    CQV_MivoImageFxBrightnessSettings m_Settings;
};

class CQV_MivoImageFxBlackWhite : public CQV_MivoImageFx {
public:
    ~CQV_MivoImageFxBlackWhite() override = default;
    bool Apply() override { return ApplyAll(); }
    CQV_MivoImageFxSettings* GetSettings() override { return &m_Settings; }
    bool Process(CQV_MivoObjectImage* pObject, QV_IMAGE_FX_RESULT& record) override;

    CQV_MivoImageFxBlackWhiteSettings m_Settings;
};

class CQV_MivoImageFxHalftone : public CQV_MivoImageFx {
public:
    ~CQV_MivoImageFxHalftone() override = default;
    bool Apply() override { return ApplyAll(); }
    CQV_MivoImageFxSettings* GetSettings() override { return &m_Settings; }
    bool Process(CQV_MivoObjectImage* pObject, QV_IMAGE_FX_RESULT& record) override;

    CQV_MivoImageFxHalftoneSettings m_Settings;
};
