#pragma once
// Counts what a page uses for the project information pane: colours, fonts and
// rhinestones. The counts go into maps the caller owns.

#include <cstdint>
#include <map>
#include <vector>

#include "app/operations/CQV_MivoObjectUtilsBase.h"
#include "app/document/CQV_MivoFontUsageCount.h"
#include "toolkit/graphics/QV_ColorCountMap.h"

// Packed fill colour -> stone size -> stone count.
typedef std::map<uint64_t, std::map<double, int64_t>> QV_RHINESTONE_COUNT_MAP;

// Adds count stones of the size under the colour (a new colour or size starts at 0).
void Mivo_AddStones(QV_RHINESTONE_COUNT_MAP* pTable, uint64_t colour, int64_t count, double size);
// Adds every colour, size and count of one table into another.
void Mivo_MergeStoneTables(QV_RHINESTONE_COUNT_MAP* pInto, const QV_RHINESTONE_COUNT_MAP* pFrom);
// Frees a table made on the heap; null is ignored.
void Mivo_DeleteStoneTable(QV_RHINESTONE_COUNT_MAP* pTable);

class CQV_MivoObjectUtilsColorCounter : public CQV_MivoObjectUtilsBase {
public:
    // 0 when the page or the map is null, else 1.
    int CountColors(CQV_MivoPage* page, QV_COLOR_COUNT_MAP* map);
    void CountColorsIn(CQV_MivoObject* object, QV_COLOR_COUNT_MAP* map);
};

class CQV_MivoObjectUtilsFontCounter : public CQV_MivoObjectUtilsBase {
public:
    bool CountFonts(CQV_MivoPage* page, CQV_MivoFontUsageCount* map);
    void CountFontsIn(CQV_MivoObject* object, CQV_MivoFontUsageCount* map);
};

class CQV_MivoObjectUtilsRhinestoneCounter : public CQV_MivoObjectUtilsBase {
public:
    // Per colour and stone size, the stones of every object without children on the
    // page; false without a page or a table.
    bool CountByColor(CQV_MivoPage* page, QV_RHINESTONE_COUNT_MAP* map);
    // The stones of the given objects (containers and texts descended into).
    static int64_t CountStones(const std::vector<CQV_MivoObject*>& objects);
    int64_t GetStoneTotal();

private:
    void CountStonesIn(CQV_MivoObject* object, QV_RHINESTONE_COUNT_MAP* map);
    static int64_t StoneTotalOf(CQV_MivoObject* object);
};
