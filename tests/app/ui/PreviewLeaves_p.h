#pragma once
// What a window's preview shows on the mat against what its OK puts on the page: the
// closed pieces of each, by their bounds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"

namespace mivora_test {

// The leaves under the object that hold a closed outline and are not guides (guides are
// drawn dashed or as open lines).
inline void PreviewClosedLeaves(CQV_MivoObject* o, std::vector<CQV_MivoObject*>& out)
{
    if (!o)
        return;
    for (CQV_MivoObject* c : o->m_Children)
        PreviewClosedLeaves(c, out);
    if (!o->m_Children.empty() || o->GetLineStyle())
        return;
    for (const CQV_MivoSubPath* sp : o->m_PathList.SubPaths())
        if (sp->IsClosed()) {
            out.push_back(o);
            return;
        }
}

// The bounds of the closed leaves of the objects in document units, ordered by their left
// and top edges; the leaves in `except` are left out.
inline std::vector<CQV_Rect<double>> ClosedLeafBounds(const std::vector<CQV_MivoObject*>& roots,
                                                const std::vector<CQV_MivoObject*>& except = {})
{
    std::vector<CQV_MivoObject*> objects;
    for (CQV_MivoObject* r : roots)
        PreviewClosedLeaves(r, objects);
    std::vector<CQV_Rect<double>> out;
    for (CQV_MivoObject* o : objects) {
        if (std::find(except.begin(), except.end(), o) != except.end())
            continue;
        o->RecomputeBounds();
        const CQV_Rect<double>& b = o->m_Bounds;
        if (b.right >= b.left && b.bottom >= b.top)
            out.push_back(b);
    }
    std::sort(out.begin(), out.end(), [](const CQV_Rect<double>& x, const CQV_Rect<double>& y) {
        return x.left != y.left ? x.left < y.left : x.top < y.top;
    });
    return out;
}

// The page's objects, under whatever layers hold them.
inline std::vector<CQV_MivoObject*> PageRootObjects(CQV_MivoPage* page)
{
    return page && page->m_pRoot ? page->m_pRoot->m_Children : std::vector<CQV_MivoObject*>();
}

// The closed leaves of the page, as they are now.
inline std::vector<CQV_MivoObject*> ClosedPageLeaves(CQV_MivoPage* page)
{
    std::vector<CQV_MivoObject*> leaves;
    for (CQV_MivoObject* o : PageRootObjects(page))
        PreviewClosedLeaves(o, leaves);
    return leaves;
}

// The bounds of what the mat previews, in all its lists.
inline std::vector<CQV_Rect<double>> MatPreviewBounds(CQV_MivoControlMatUI* mat)
{
    std::vector<CQV_MivoObject*> shown;
    for (int list = 0; list < 3; ++list)
        for (CQV_MivoObject* o : mat->GetPreviewList(list))
            shown.push_back(o);
    return ClosedLeafBounds(shown);
}

// The same pieces, each with the same bounds to a hundredth of an inch. The mat's
// preview lists keep no order the user sees (under load a preview listed its pieces
// the other way round), so each piece of the result is looked for among the
// preview's; one that is not there is compared with the preview's piece at its place.
inline void ExpectSamePieces(std::vector<CQV_Rect<double>> preview, const std::vector<CQV_Rect<double>>& result)
{
    ASSERT_FALSE(preview.empty()) << "the preview showed nothing";
    ASSERT_EQ(preview.size(), result.size());
    const double tolerance = 0.01 * Mivo_UnitsPerInch;
    const auto same = [tolerance](const CQV_Rect<double>& a, const CQV_Rect<double>& b) {
        return std::abs(a.left - b.left) <= tolerance && std::abs(a.top - b.top) <= tolerance &&
               std::abs(a.right - b.right) <= tolerance && std::abs(a.bottom - b.bottom) <= tolerance;
    };
    for (size_t i = 0; i < result.size(); ++i) {
        for (size_t j = i; j < preview.size(); ++j)
            if (same(preview[j], result[i])) {
                std::swap(preview[i], preview[j]);
                break;
            }
        SCOPED_TRACE(i);
        EXPECT_NEAR(preview[i].left, result[i].left, tolerance);
        EXPECT_NEAR(preview[i].top, result[i].top, tolerance);
        EXPECT_NEAR(preview[i].right, result[i].right, tolerance);
        EXPECT_NEAR(preview[i].bottom, result[i].bottom, tolerance);
    }
}

}  // namespace mivora_test
