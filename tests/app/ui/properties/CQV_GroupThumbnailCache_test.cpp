/*
 * Checks which group thumbnails the cache frees and which it keeps. A repaint is played as
 * ResetUsedFlags, NoteDrawn for each group drawn, then ReleaseUnused. The limit of ten counts only
 * groups not drawn since the reset, and the lowest addresses go first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/ui/properties/CQV_GroupThumbnailCache.h"

namespace {

// Groups with rendered thumbnails, in ascending address order.
std::vector<std::unique_ptr<CQV_MivoObjectGroup>> RenderedGroups(size_t count)
{
    std::vector<std::unique_ptr<CQV_MivoObjectGroup>> groups;
    for (size_t i = 0; i < count; ++i) {
        groups.push_back(std::make_unique<CQV_MivoObjectGroup>());
        // Without a rendered thumbnail, the later checks for a null one would prove nothing.
        EXPECT_NE(groups.back()->GetThumbnail(26, 26), nullptr);
    }
    // Allocation order need not be address order; after sorting, an index is also the rank in
    // which groups are released.
    std::sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.get() < b.get(); });
    return groups;
}

} // namespace

TEST(CQV_GroupThumbnailCache, ReleasesTheLowestAddressesBeyondTen)
{
    for (size_t count : {12u, 10u, 3u}) {
        SCOPED_TRACE(count);
        // Declared before the cache, so the groups outlive it.
        auto groups = RenderedGroups(count);
        CQV_GroupThumbnailCache cache;
        EXPECT_EQ(cache.GetCapacity(), 10);
        // Null must add no entry, or the count at the end would be one too high.
        cache.NoteDrawn(nullptr);
        for (auto& g : groups)
            cache.NoteDrawn(g.get());
        // The next repaint draws none of them.
        cache.ResetUsedFlags();
        cache.ReleaseUnused();
        // 12 groups release 2; 10 and 3 release none.
        const size_t released = count > 10 ? count - 10 : 0;
        for (size_t i = 0; i < count; ++i) {
            EXPECT_EQ(groups[i]->m_pThumbnail == nullptr, i < released) << i;
            EXPECT_EQ(cache.Holds(groups[i].get()), i >= released) << i;
        }
        EXPECT_EQ(cache.GetCount(), count - released);
    }
}

TEST(CQV_GroupThumbnailCache, AReleasedGroupRendersAgainWhenDrawn)
{
    auto groups = RenderedGroups(12);
    CQV_GroupThumbnailCache cache;
    for (auto& g : groups)
        cache.NoteDrawn(g.get());
    cache.ResetUsedFlags();
    cache.NoteDrawn(groups[11].get());
    cache.ReleaseUnused();
    EXPECT_EQ(groups[0]->m_pThumbnail, nullptr);
    EXPECT_NE(groups[11]->m_pThumbnail, nullptr) << "drawn in this repaint";
    // Eleven groups were not drawn, one over the limit, so one goes; the ten left and the drawn
    // one make 11.
    EXPECT_EQ(cache.GetCount(), 11u);

    cache.ResetUsedFlags();
    // Noted as drawn, this group survives the release despite having the lowest address.
    cache.NoteDrawn(groups[0].get());
    EXPECT_NE(groups[0]->GetThumbnail(26, 26), nullptr);
    cache.ReleaseUnused();
    EXPECT_TRUE(cache.Holds(groups[0].get()));
    EXPECT_NE(groups[0]->m_pThumbnail, nullptr);

    cache.KeepOnly({groups[0].get()});
    EXPECT_EQ(cache.GetCount(), 1u);
    EXPECT_NE(groups[5]->m_pThumbnail, nullptr) << "forgetting touches nothing";
    EXPECT_EQ(cache.Clear(), 0);
    EXPECT_EQ(cache.GetCount(), 0u);
}
