#pragma once
// The jobs of one send to a cutter, in send order, with what they are made from: the
// page's objects, grouped by colour and by material preset, and the copies settings.
// The cut controller owns one list for its whole life and resets it after a send.

#include <cstdint>
#include <string>
#include <vector>

#include "app/cutting/drivers/CQV_MivoCutByColor.h"
#include "app/cutting/drivers/CQV_MivoCutByMaterialPreset.h"
#include "app/cutting/drivers/CUT_JOB.h"
#include "app/document/CQV_MivoTilingData.h"
#include "app/operations/CQV_MivoCutJobObjects.h"

class CQV_MivoCutter;
class CQV_MivoData;
class CQV_MivoPage;

struct CUT_SPLIT_OPTIONS {
    int64_t nByColor = 0;
    int64_t nPresetPerJob = 0;
    int64_t nPresetJoined = 0;
    bool bByMaterialPreset = false;
};

struct CUT_PREPARE_OPTIONS {
    CQV_MivoPage* pPage = nullptr;
    bool bNoToolSplit = false;
};

struct CUT_JOB_LIST {
    // The name of the object whose crop to a tile was refused for its size; empty when none.
    std::string m_strTileRefusal;

    CUT_JOB_LIST() = default;
    ~CUT_JOB_LIST();
    CUT_JOB_LIST(const CUT_JOB_LIST&) = delete;
    CUT_JOB_LIST& operator=(const CUT_JOB_LIST&) = delete;

    void Reset();
    void Clear();
    bool Add(CUT_JOB* job);
    CUT_JOB* GetAt(int64_t index) const;
    CUT_JOB* GetNext(const CUT_JOB* job) const;
    int64_t GetCount() const { return static_cast<int64_t>(m_Jobs.size()); }
    bool GetBounds(double* out) const;
    void GetTileBounds(int64_t* out) const;
    void SetCutSelectedOnly(bool on) { m_bCutSelectedOnly = on; }
    void SetMirrorHorizontal(bool on) { m_bMirrorHorizontal = on; }
    void SetMirrorVertical(bool on) { m_bMirrorVertical = on; }
    void SetTiling(bool on) { m_bTiling = on; }
    void SetCopies(bool on) { m_bCopies = on; }

    // With wholePage the page's printable objects are taken (images too), otherwise
    // its drawable objects without images; the layout arranges them by the settings.
    void FillFromPage(const CQV_MivoData* document, const CQV_MivoPage* page,
                      const CQV_MivoCutJobObjects::SETTINGS& settings, bool wholePage);
    // Lays the page out on the sheet of the settings and fills the list from it.
    void Prepare(const CQV_MivoData* document, const CQV_MivoPage* page,
                 const CQV_MivoCutJobObjects::SETTINGS& settings);
    int64_t SplitByColorAndMaterial(const CUT_SPLIT_OPTIONS& options);
    int64_t AddMaterialPresetJobs(const CQV_MivoCutByMaterialPreset::CUT_MATERIAL_PRESET_GROUPS* groups,
                                  uint64_t flags, const CQV_MivoCutByColor::CUT_COLOR* colourGroup);
    int64_t MergeCutJobs();
    void Build(const std::vector<CQV_MivoObject*>& objects, uint64_t flags);
    void AddPenJobs(const std::vector<CQV_MivoObject*>& objects);
    bool PrepareForCutter(CQV_MivoCutter* cutter, const CUT_PREPARE_OPTIONS& options);
    void SplitToolJobs(int64_t toolIndex, CUT_JOB* job, bool withNonDraw, std::vector<CUT_JOB*>* out);
    // False, with the jobs as they were and m_strTileRefusal naming the object, when an
    // object that meets a tile could not be cropped to it within its work budget: cut
    // whole, it would be cut again in every tile.
    bool ApplyTiles(const std::vector<CQV_MivoTilingData_Tile*>& tiles);
    // With cutting in tiles on, the jobs split by the page's active tiles (kept as they
    // are when no job meets one); false when the option is off or there is no page.
    bool ApplyPageTiles(const CQV_MivoPage* page);
    void RemoveEmptyJobs();
    void RemoveUnselected();
    void RemoveObjectsWithIds();
    bool HasOutput() const;
    int64_t CountPasses() const;

    bool SetCopiesAreaX(double inches);
    bool SetCopiesAreaY(double inches);
    bool SetCopiesSpacingX(double inches);
    bool SetCopiesSpacingY(double inches);
    bool SetCopiesCountX(int64_t count);
    bool SetCopiesCountY(int64_t count);
    void SetFitCopies(bool on);
    void FitCopies();
    void GetCopiesSize(double* x, double* y) const;

    std::vector<CUT_JOB*> m_Jobs;  // owned
    CQV_MivoCutJobObjects m_MatLayout;
    CQV_MivoCutByColor m_CutByColor;
    CQV_MivoCutByMaterialPreset::CUT_MATERIAL_PRESET_GROUPS m_MaterialGroups;
    double m_fCopiesAreaX = 1.0, m_fCopiesAreaY = 1.0;
    bool m_bCopies = false;
    int64_t m_nCopiesX = 1, m_nCopiesY = 1;
    double m_fCopiesSpacingX = 0.1, m_fCopiesSpacingY = 0.1;
    bool m_bFitCopies = false;
    bool m_bRotated = false;
    bool m_bCutSelectedOnly = false;
    bool m_bMirrorHorizontal = false, m_bMirrorVertical = false;
    bool m_bByMaterialPreset = false;
    bool m_bByColor = false;
    bool m_bTiling = false;

private:
    CUT_JOB* NewJob(uint32_t kind, uint64_t flags, const std::vector<CQV_MivoObject*>& objects);
    bool DesignSize(double& width, double& height) const;
    // Stores a copies value unless it is below the lowest allowed, then refits.
    bool StoreCopiesValue(double& field, double value, double lowest);
};

// Draw objects (cut/draw type 1) and the others, each keeping the given order.
void Mivo_SplitDrawObjects(const std::vector<CQV_MivoObject*>& objects, std::vector<CQV_MivoObject*>& draw,
                           std::vector<CQV_MivoObject*>& others);
