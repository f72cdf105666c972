/*
 * Checks how ellipse and circle elements are initialised, copied and handed to a render callback.
 * Each render test installs RecordEllipse on a parser whose user data is a Client, so the calls
 * that get through can be counted and their arguments compared. Elements with a zero radius must
 * be dropped before the callback, and what the callback returns must not reach the caller.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/files/svg/CQV_SvgParser.h"
#include "app/files/svg/QV_SvgEllipse.h"


namespace {

// Keeps the pointers to show which of the element's lengths were passed, and the values as they
// were at the time of the call. The pointers lead into the element, so they are good only while it
// lives.
struct EllipseCall {
    const svgtk::CQV_SvgLength* cx;
    const svgtk::CQV_SvgLength* cy;
    const svgtk::CQV_SvgLength* rx;
    const svgtk::CQV_SvgLength* ry;
    double values[4];
};

struct Client {
    std::vector<EllipseCall> calls;
};

int RecordEllipse(void* user, const svgtk::CQV_SvgLength* cx, const svgtk::CQV_SvgLength* cy,
                  const svgtk::CQV_SvgLength* rx, const svgtk::CQV_SvgLength* ry)
{
    static_cast<Client*>(user)->calls.push_back({cx, cy, rx, ry, {cx->value, cy->value, rx->value, ry->value}});
    return 4; // a failing client must not change the element's status
}

// Initialises first and then sets only the values, so units and axes stay those of a fresh
// element.
qvsvgparser::QV_SVG_ELLIPSE Ellipse(double cx, double cy, double rx, double ry)
{
    qvsvgparser::QV_SVG_ELLIPSE e;
    qvsvgparser::QV_SvgEllipseInit(&e);
    e.cx.value = cx;
    e.cy.value = cy;
    e.rx.value = rx;
    e.ry.value = ry;
    return e;
}

} // namespace

TEST(QV_SvgEllipse, InitGivesZeroPixelsOnTheirAxes)
{
    // Two fields are spoiled beforehand, so the zeros and pixels expected below must come from the
    // init.
    qvsvgparser::QV_SVG_ELLIPSE e;
    e.cx.value = 9;
    e.ry.unit = svgtk::QV_SVG_UNIT_MM;
    EXPECT_EQ(qvsvgparser::QV_SvgEllipseInit(&e), 0);
    const svgtk::CQV_SvgLength* lengths[] = {&e.cx, &e.cy, &e.rx, &e.ry};
    const int axes[] = {0, 1, 0, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lengths[i]->value, 0.0);
        EXPECT_EQ(lengths[i]->unit, svgtk::QV_SVG_UNIT_PX);
        EXPECT_EQ(lengths[i]->orientation, axes[i]);
    }
}

TEST(QV_SvgEllipse, EllipseRendersOnlyWithBothRadii)
{
    Client client;
    qvsvgparser::CQV_SvgParser parser;
    parser.m_pUserData = &client;
    parser.m_Engine.render_ellipse = &RecordEllipse;

    qvsvgparser::QV_SVG_ELLIPSE fresh;
    qvsvgparser::QV_SvgEllipseInit(&fresh);
    EXPECT_EQ(qvsvgparser::QV_SvgEllipseRender(&fresh, &parser), 0);
    // One zero radius is enough to drop the ellipse, whatever its unit.
    auto flat = Ellipse(1, 2, 10, 0);
    flat.ry.unit = svgtk::QV_SVG_UNIT_IN;
    EXPECT_EQ(qvsvgparser::QV_SvgEllipseRender(&flat, &parser), 0);
    EXPECT_TRUE(client.calls.empty());

    auto e = Ellipse(1, 2, 10, 5);
    EXPECT_EQ(qvsvgparser::QV_SvgEllipseRender(&e, &parser), 0);
    ASSERT_EQ(client.calls.size(), 1u);
    EXPECT_EQ(client.calls[0].cx, &e.cx);
    EXPECT_EQ(client.calls[0].ry, &e.ry);
    EXPECT_EQ(client.calls[0].values[3], 5.0);

    // The copy is rendered from its own lengths, so the values are compared here and not the
    // addresses.
    qvsvgparser::QV_SVG_ELLIPSE copy;
    EXPECT_EQ(qvsvgparser::QV_SvgEllipseCopy(&copy, &e), 0);
    EXPECT_EQ(qvsvgparser::QV_SvgEllipseRender(&copy, &parser), 0);
    ASSERT_EQ(client.calls.size(), 2u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(client.calls[1].values[i], client.calls[0].values[i]);

    // NaN is not equal to zero, so this radius does not count as missing and the ellipse is handed
    // on as the third call.
    auto notANumber = Ellipse(0, 0, std::nan(""), 1);
    qvsvgparser::QV_SvgEllipseRender(&notANumber, &parser);
    EXPECT_EQ(client.calls.size(), 3u);
}

TEST(QV_SvgEllipse, CircleHandsItsRadiusTwice)
{
    Client client;
    qvsvgparser::CQV_SvgParser parser;
    parser.m_pUserData = &client;
    parser.m_Engine.render_ellipse = &RecordEllipse;

    auto zero = Ellipse(3, 3, 0, 0);
    EXPECT_EQ(qvsvgparser::QV_SvgCircleRender(&zero, &parser), 0);
    EXPECT_TRUE(client.calls.empty());

    auto c = Ellipse(3, 3, 4, 4);
    c.ry.value = 99; // the circle reads rx only
    EXPECT_EQ(qvsvgparser::QV_SvgCircleRender(&c, &parser), 0);
    ASSERT_EQ(client.calls.size(), 1u);
    EXPECT_EQ(client.calls[0].rx, &c.rx);
    // The same length is passed for both radii, so the vertical radius carries the horizontal axis
    // as well.
    EXPECT_EQ(client.calls[0].ry, &c.rx);

    qvsvgparser::CQV_SvgParser silent; // no callback installed
    EXPECT_EQ(qvsvgparser::QV_SvgCircleRender(&c, &silent), 0);
}
