#pragma once
// The steps the end-to-end cut tests share: the SVG fixture page read into the current
// page's objects, and a member set to draw it with a pen (blade offset and overcut 0,
// placed as drawn) on a fake cutter's serial line.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "app/records/CQV_MivoBladePreset.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "tests/support/TestPaths.h"
#include "toolkit/core/CQV_Path.h"

namespace mivora_test {

// The shapes of an imported tree, taken out of their folders.
inline void TakePageShapes(CQV_MivoObject* o, std::vector<CQV_MivoObject*>& out)
{
    if (dynamic_cast<CQV_MivoObjectShape*>(o)) {
        out.push_back(o);
        return;
    }
    for (CQV_MivoObject* c : o->m_Children)
        TakePageShapes(c, out);
    o->m_Children.clear();
}

// The fixture page's outlines (four unless told), imported at their place, each to be cut.
inline void AddFixturePageShapes(CQV_MivoPage& page, const char* relativeSvg, size_t count = 4)
{
    CQV_MivoObjectImporterSvg importer;
    const CQV_Path svg(MivoraTestPath(relativeSvg));
    std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(
        svg, CQV_MivoObjectImporterSvg::kSvgKeepPosition | CQV_MivoObjectImporterSvg::kSvg96Dpi));
    ASSERT_NE(tree, nullptr);
    std::vector<CQV_MivoObject*> shapes;
    TakePageShapes(tree.get(), shapes);
    ASSERT_EQ(shapes.size(), count);
    for (CQV_MivoObject* o : shapes) {
        o->SetCutDrawType(1);
        page.AddObject(o, 0, nullptr);
    }
}

// The member's current record set to draw with its pen preset and the custom material
// as a pen, placed as drawn, on the serial line at `linePath`.
inline void UsePenOnSerialLine(CQV_MivoCutter& cutter, const std::string& linePath)
{
    CQV_MivoCutterSettings& s = *cutter.GetSettings();
    s.m_Tool0.m_nHolder = QV_HOLDER_PEN;
    s.m_Tool0.m_bBladePrompt = false;
    s.m_Tool0.m_dOvercut = 0;
    s.m_Tool0.m_dBladeOffset = 0;
    s.m_Tool0.m_nBladeOffsetIndex = 0;
    s.m_Tool0.m_nOvercutIndex = 0;
    CQV_MivoBladePresetManager* blades = s.GetBladePresetManager();
    for (int64_t i = 0; blades && i < blades->GetStandardCount(); ++i)
        if (blades->GetStandardAt(i)->m_nType == QV_PRESET_DRAW) {
            s.m_Tool0.SetBladePreset(blades->GetStandardAt(i));
            break;
        }
    CQV_MivoCutMaterialPreset* custom = s.GetMaterialPresetManager()->GetCustom(nullptr);
    custom->m_nType = QV_PRESET_DRAW;
    s.m_Tool0.SetMaterialPreset(custom);
    s.m_nCutMode = CQV_MivoCutterSettings::CUTMODE_WYSIWYG;
    s.m_bCutSelection = false;
    s.m_ConnectionMask |= QV_CONN_SERIAL;
    s.m_nConnectionKind = QV_PORT_SERIAL;
    s.GetPortOfKind(QV_PORT_SERIAL)->strPath = linePath.c_str();
    s.m_Serial.nFlowControl = 0;
}

// What the stream checks print: "covered A B", "best L", "extent x0 y0 x1 y1",
// "offset dx dy", and from the shape comparisons "curves N" and "shapes N M area A
// hausdorff H bounds B".
struct StreamReport {
    explicit StreamReport(const std::string& text)
    {
        std::istringstream words(text);
        std::string word;
        while (words >> word) {
            if (word == "covered")
                words >> theirs >> ours;
            else if (word == "best")
                words >> best;
            else if (word == "extent")
                words >> x0 >> y0 >> x1 >> y1;
            else if (word == "offset")
                words >> dx >> dy;
            else if (word == "curves")
                words >> curves;
            else if (word == "shapes")
                words >> outlines >> decoded >> word >> area >> word >> hausdorff >> word >> bounds;
        }
    }
    double theirs = 0, ours = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int64_t dx = 0, dy = 0, curves = -1, outlines = 0, decoded = 0;
    double area = 1, hausdorff = 99, bounds = 99;
    std::string best;
};

// The drawing is the page's: the named laying draws it and no other laying draws it
// better (the "F" the right way round), the design spans 4.5 inches both ways within a
// unit, and its corner lands where the member's origin puts it.
inline void ExpectDrawsThePage(const StreamReport& r, const std::string& text, const std::string& laying, double units,
                               int64_t offsetX, int64_t offsetY)
{
    EXPECT_GE(r.theirs, 0.97) << text;
    EXPECT_GE(r.ours, 0.97) << text;
    EXPECT_EQ(r.best, laying) << text;
    EXPECT_NEAR(r.x1 - r.x0, 4.5, 1.0 / units) << text;
    EXPECT_NEAR(r.y1 - r.y0, 4.5, 1.0 / units) << text;
    EXPECT_NEAR(r.dx, offsetX, 1) << text;
    EXPECT_NEAR(r.dy, offsetY, 1) << text;
}

// Each of the page's five outlines against its decoded one (shapely): areas within 1%,
// bounds within a unit, and every point within a unit on each axis, as the truncation
// to whole units allows.
inline void ExpectOutlinesMatch(const StreamReport& r, const std::string& text)
{
    EXPECT_EQ(r.outlines, 5) << text;
    EXPECT_EQ(r.decoded, 5) << text;
    EXPECT_LE(r.area, 0.01) << text;
    EXPECT_LE(r.bounds, 1.0) << text;
    EXPECT_LE(r.hausdorff, 1.5) << text;
}

// The record's blade in its holder, with the model's own cutting blade and the custom
// material set to cut.
inline void UseStandardBlade(CQV_MivoCutterSettings& s)
{
    s.m_Tool0.m_nHolder = QV_HOLDER_BLADE;
    CQV_MivoBladePresetManager* blades = s.GetBladePresetManager();
    for (int64_t i = 0; blades && i < blades->GetStandardCount(); ++i)
        if (blades->GetStandardAt(i)->m_nType == QV_PRESET_CUT) {
            s.m_Tool0.SetBladePreset(blades->GetStandardAt(i));
            break;
        }
    CQV_MivoCutMaterialPreset* custom = s.GetMaterialPresetManager()->GetCustom(nullptr);
    custom->m_nType = QV_PRESET_CUT;
    s.m_Tool0.SetMaterialPreset(custom);
}

}  // namespace mivora_test
