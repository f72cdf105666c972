/*
 * Runs short PostScript programs through a CQV_PostscriptVM and checks them from two sides: the
 * operand stack and error code they leave, and what the painting callbacks receive. Stack rows
 * pass through a formatter that evens out real numbers, so results compare as plain text. Painting
 * rows install callbacks whose user pointer leads to a recorder: the colour callback stores the
 * latest colour, and each fill or stroke then copies that colour and the path's points, so the
 * results outlive the interpreter. The last two tests set a small path limit before the run and
 * expect endless programs to be stopped.
 */
#include "app/files/postscript/CQV_PostscriptVM.h"
#include "app/files/postscript/CQV_PostscriptVM_GStateStack.h"
#include "app/files/postscript/CQV_PostscriptVM_Path.h"
#include "tests/app/files/postscript/PostscriptVMTest_p.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using psvm_test::FormatStack;
using psvm_test::RunProgram;

// Named so that the helpers of the test files of this folder never meet.
namespace psvm_graphics_test {
namespace {

// The expected text uses the notation of FormatStack, where a real carries a decimal point and an
// integer does not. [1 2.0] and [1.0 2.0] are therefore different results, and a row also pins
// down the number type an operator returns.
struct StackCase {
    const char* name;
    const char* program;
    const char* expected; // the operand stack, bottom first
    // In the rows below, 2 goes with an operand of the wrong type, 3 with too few operands and 6
    // with a value or array length that is out of range. 0 means the run set no error.
    int64_t nError;
};

// Formats reals rounded to 4 decimals so that trigonometry compares exactly.
std::string Rounded(const std::string& text)
{
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const size_t nStart = i;
        // The letter e is accepted for exponents, so the e of a word such as true also forms a
        // run; having no dot, it is copied back unchanged. The cast matters because isdigit is
        // undefined for negative char values.
        while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '-' ||
                                   text[i] == '.' || text[i] == 'e'))
            ++i;
        if (i > nStart) {
            const std::string number = text.substr(nStart, i - nStart);
            // Runs without a dot stay as they are, so integer 1 and real 1.0 still differ, as "1"
            // and "1.0000". A run with a dot must begin like a number, because std::stod throws
            // otherwise.
            if (number.find('.') != std::string::npos) {
                char buffer[64];
                double f = std::stod(number);
                // Rotating (1,0) by 90 degrees can leave an x near 6e-17, and a tiny negative
                // value would print as -0.0000, which is not the same text as 0.0000. Values that
                // round to zero become plain zero first.
                if (f > -0.00005 && f < 0.00005)
                    f = 0.0;
                std::snprintf(buffer, sizeof buffer, "%.4f", f);
                out += buffer;
            } else {
                out += number;
            }
            // The index already stands behind the run. Falling through would copy the next
            // character untested, or append a null character when the run ended the text.
            continue;
        }
        out += text[i++];
    }
    return out;
}

// Each row gets a fresh interpreter, so definitions, saved states and errors of one program cannot
// reach the next. A failing row does not stop the others, and the trace names it.
void RunStackCases(const std::vector<StackCase>& cases)
{
    for (const StackCase& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_PostscriptVM vm;
        RunProgram(vm, c.program);
        // Both sides are rounded, so rows may be written briefly: an expected 3.0 becomes 3.0000,
        // and a computed 0.333333 meets the expected 0.3333.
        EXPECT_EQ(Rounded(FormatStack(vm)), Rounded(c.expected));
        EXPECT_EQ(vm.m_nError, c.nError);
    }
}

// Records what the painting operators hand to the importer.
struct Painted {
    // The kind is set by the callback that was called, which lets a row check the order of fills
    // and strokes as well as their number.
    char kind; // 'F' fill, 'S' stroke
    double r, g, b;
    std::vector<std::vector<CQV_PostscriptVM_PathPoint>> subPaths;
    // Runs parallel to subPaths: entry i tells whether sub-path i was closed. RecordPath pushes to
    // both in the same pass, which keeps their lengths equal.
    std::vector<bool> closed;
    // The path's compound count at the moment of painting; a later program step may change the
    // count on the path itself.
    int64_t nCompound;
};

// Holds the latest colour and the list of paint calls. The colour starts as black, which fits the
// rows that paint without setting a colour and expect 0,0,0.
struct Recorder {
    double r = 0, g = 0, b = 0;
    std::vector<Painted> painted;
};

// Keeps the colour for the paint calls that follow. The void pointer must be the Recorder that
// Paint stored in m_pUserData.
void RecordColor(void* p, double r, double g, double b)
{
    auto* pRec = static_cast<Recorder*>(p);
    pRec->r = r;
    pRec->g = g;
    pRec->b = b;
}

// Takes a snapshot by value. The path goes on changing while the program runs, and the interpreter
// may be gone before the test looks at the result, so no pointer into the path is kept.
void RecordPath(Recorder* pRec, CQV_PostscriptVM_Path* pPath, char kind)
{
    Painted painted{kind, pRec->r, pRec->g, pRec->b, {}, {}, pPath->m_CompoundCount};
    for (const auto& pSub : pPath->m_SubPaths) {
        painted.subPaths.push_back(pSub->m_Points);
        painted.closed.push_back(pSub->m_Closed);
    }
    pRec->painted.push_back(painted);
}

void RecordFill(CQV_PostscriptVM_Path* pPath, void* p)
{
    RecordPath(static_cast<Recorder*>(p), pPath, 'F');
}

void RecordStroke(CQV_PostscriptVM_Path* pPath, void* p)
{
    RecordPath(static_cast<Recorder*>(p), pPath, 'S');
}

// Runs one program with the recording callbacks in place and returns what was painted. The result
// of RunProgram is not looked at, so a test that cares about errors has to check them by other
// means.
Recorder Paint(const std::string& program, CQV_PostscriptVM* pVm = nullptr)
{
    Recorder rec;
    CQV_PostscriptVM local;
    CQV_PostscriptVM& vm = pVm ? *pVm : local;
    // The user pointer and all three callbacks have to be set before the run, since painting
    // happens while the program executes.
    vm.m_pUserData = &rec;
    vm.m_pfnSetColor = &RecordColor;
    vm.m_pfnFillPath = &RecordFill;
    vm.m_pfnStrokePath = &RecordStroke;
    RunProgram(vm, program);
    return rec;
}

// "x,y x,y ..." with a "c" after a control point.
std::string Points(const std::vector<CQV_PostscriptVM_PathPoint>& points)
{
    std::string text;
    char buffer[64];
    for (const auto& p : points) {
        // %g prints six significant digits, which is why the arc rows expect 5.52285 and 25.5228
        // rather than the full values. A separator goes before each point except the first, so the
        // text has no trailing space.
        std::snprintf(buffer, sizeof buffer, "%s%g,%g%s", text.empty() ? "" : " ", p.x, p.y,
                      p.m_IsControl ? "c" : "");
        text += buffer;
    }
    return text;
}

} // namespace

// The gstate rows tell a snapshot from a live reference. With "2 setlinewidth gstate 9
// setlinewidth setgstate" the width must return to 2. In the currentgstate row the object is made
// at width 1 and refilled at width 4, so a result of 1.0 would mean that the operand was not
// overwritten.
TEST(CQV_PostscriptVM_Graphics, GraphicsStateOperators)
{
    RunStackCases({
        {"grestore without gsave keeps the base", "grestore grestoreall currentlinewidth", "[1.0]", 0},
        {"gsave and grestore bring values back",
         "3 setlinewidth 0.5 setgray gsave 7 setlinewidth 1 setgray grestore currentlinewidth currentgray", "[3.0 0.5]",
         0},
        {"restore without anything saved", "save restore save restore currentlinewidth", "[1.0]", 0},
        {"gstate keeps its values; setgstate brings them back",
         "2 setlinewidth gstate 9 setlinewidth setgstate currentlinewidth", "[2.0]", 0},
        {"currentgstate fills its operand and leaves it", "gstate 4 setlinewidth currentgstate setgstate currentlinewidth",
         "[4.0]", 0},
        {"initgraphics resets the parameters", "5 setlinewidth 2 setlinecap 1 0 0 setrgbcolor 3 3 scale initgraphics "
                                               "currentlinewidth currentlinecap currentgray matrix currentmatrix",
         "[1.0 0.0 0.0 [1.0 0.0 0.0 1.0 0.0 0.0]]", 0},
        {"setgstate with an integer", "5 setgstate", "[]", 2},
        {"currentgstate on an empty stack", "currentgstate", "[]", 3},
        {"currentgstate keeps a wrong operand", "7 currentgstate", "[7]", 2},
    });
}

// Several rows fix conversions by value: pure red gives gray 1/3, the equal-weight mean, and CMYK
// 0 1 1 0. Others fix what is stored unchecked, such as gray 2 and miter limit -3, against what is
// refused, such as a dash that is negative or all zero. Failing rows also show that the wrong
// operands have been removed from the stack.
TEST(CQV_PostscriptVM_Graphics, ColourAndParameterOperators)
{
    RunStackCases({
        {"cmyk black", "0 0 0 1 setcmykcolor currentcmykcolor", "[0.0 0.0 0.0 1.0]", 0},
        {"cmyk red", "0 1 1 0 setcmykcolor currentrgbcolor", "[1.0 0.0 0.0]", 0},
        {"hsb red", "0 1 1 sethsbcolor currentrgbcolor", "[1.0 0.0 0.0]", 0},
        {"hsb hue 1 is red", "1 1 1 sethsbcolor currentrgbcolor", "[1.0 0.0 0.0]", 0},
        {"hsb without saturation", "0.5 0 0.7 sethsbcolor currentrgbcolor", "[0.7 0.7 0.7]", 0},
        {"hsb without saturation as gray", "0.5 0 0.7 sethsbcolor currentgray", "[0.7]", 0},
        {"hsb round trip", "0.25 0.5 0.8 sethsbcolor currenthsbcolor", "[0.25 0.5 0.8]", 0},
        {"gray of red", "1 0 0 setrgbcolor currentgray", "[0.3333]", 0},
        {"setgray keeps the colour space",
         "/DeviceRGB setcolorspace 0.5 setgray currentcolorspace 0 get currentcolor", "[/DeviceRGB [0.5 0.5 0.5]]", 0},
        {"cmyk space snapshot of red", "1 0 0 setrgbcolor /DeviceCMYK setcolorspace currentcolorspace",
         "[[/DeviceCMYK 0.0 1.0 1.0 0.0]]", 0},
        {"default colour space", "currentcolorspace", "[[/DeviceGray 0.0]]", 0},
        {"setcolor in rgb", "[/DeviceRGB] setcolorspace 0.1 0.2 0.3 setcolor currentrgbcolor", "[0.1 0.2 0.3]", 0},
        {"setcolor in a pattern space", "9 /Pattern setcolorspace 1 2 setcolor currentrgbcolor", "[9 0.0 0.0 0.0]",
         0},
        {"setcolor short", "/DeviceRGB setcolorspace 1 2 setcolor", "[]", 3},
        {"line cap truncates", "1.9 setlinecap currentlinecap", "[1.0]", 0},
        {"line join", "2 setlinejoin currentlinejoin", "[2.0]", 0},
        {"miter limit any value", "-3 setmiterlimit currentmiterlimit", "[-3.0]", 0},
        {"flatness", "0.5 setflat currentflat", "[0.5]", 0},
        {"dash is stored", "[3 4] 1 setdash currentdash", "[[3.0 4.0] 1.0]", 0},
        {"solid again", "[3 4] 1 setdash [] 0 setdash currentdash", "[[] 0.0]", 0},
        {"dash saved and restored", "gsave [2] 0 setdash grestore currentdash", "[[] 0.0]", 0},
        {"negative dash", "[3 -1] 0 setdash", "[]", 6},
        {"all-zero dash", "[0 0] 0 setdash", "[]", 6},
        {"dash of a name", "[3 /a] 0 setdash", "[]", 2},
        {"dash needs an array", "5 1 setdash", "[]", 2},
        {"stroke adjust from an integer", "5 setstrokeadjust currentstrokeadjust", "[true]", 0},
        {"setgray typecheck", "(x) setgray", "[]", 2},
        {"setrgbcolor underflow", "1 2 setrgbcolor", "[]", 3},
        {"out of range values are stored", "2 setgray currentgray", "[2.0]", 0},
    });
}

// The numbers separate the possible orders of multiplication. After "10 20 translate 2 2 scale",
// itransform of 30 40 gives (30-10)/2 and (40-20)/2, so 10 10, while dtransform of 3 4 ignores the
// offset and gives 6 8. Inverting a singular matrix sets no error and fills the target with zeros.
// defaultmatrix writes six elements and leaves a seventh alone.
TEST(CQV_PostscriptVM_Graphics, MatrixOperators)
{
    RunStackCases({
        {"matrix after initmatrix", "initmatrix matrix currentmatrix", "[[1.0 0.0 0.0 1.0 0.0 0.0]]", 0},
        {"rotate then transform", "90 rotate 1 0 transform", "[0.0 1.0]", 0},
        {"scale then transform", "2 3 scale 1 1 transform", "[2.0 3.0]", 0},
        {"concat then translate", "[1 0 0 1 5 5] concat 10 0 translate matrix currentmatrix",
         "[[1.0 0.0 0.0 1.0 15.0 5.0]]", 0},
        {"translate into a matrix", "1 2 3 matrix translate", "[1 [1.0 0.0 0.0 1.0 2.0 3.0]]", 0},
        {"setmatrix short array", "[1 2 3] setmatrix", "[]", 6},
        {"setmatrix skips non-matrices", "5 [2 0 0 2 0 0] 7 setmatrix matrix currentmatrix",
         "[5 [2.0 0.0 0.0 2.0 0.0 0.0]]", 0},
        {"invert a singular matrix", "[0 0 0 0 0 0] matrix invertmatrix", "[[0.0 0.0 0.0 0.0 0.0 0.0]]", 0},
        {"invert a scaling", "[0.5 0 0 0.5 0 0] matrix invertmatrix", "[[2.0 0.0 0.0 2.0 0.0 0.0]]", 0},
        {"transform short", "1 transform", "[]", 3},
        {"itransform inverts", "10 20 translate 2 2 scale 30 40 itransform", "[10.0 10.0]", 0},
        {"dtransform ignores translation", "10 20 translate 2 2 scale 3 4 dtransform", "[6.0 8.0]", 0},
        {"idtransform with a matrix", "4 6 [2 0 0 3 9 9] idtransform", "[2.0 2.0]", 0},
        {"concatmatrix", "[2 0 0 2 0 0] [1 0 0 1 5 6] matrix concatmatrix", "[[2.0 0.0 0.0 2.0 5.0 6.0]]", 0},
        {"identmatrix", "[9 9 9 9 9 9] identmatrix", "[[1.0 0.0 0.0 1.0 0.0 0.0]]", 0},
        {"defaultmatrix", "[9 9 9 9 9 9 9] defaultmatrix", "[[1.0 0.0 0.0 1.0 0.0 0.0 9]]", 0},
        {"currentmatrix needs an array", "5 currentmatrix", "[]", 2},
    });
}

// Many rows fix deliberate-looking simplifications, such as a zero pathbbox. In "5 moveto 1 2" the
// stack ends empty although the error stays 0, so the numbers after the failed moveto must not
// remain. Adding an operator to systemdict changes the 288. The pattern rows must all end and
// reach the final 7: a step of 0.001 over 900 units would ask for 900,000 cells in each direction,
// and a cell's leftover 5 must not stay on the stack.
TEST(CQV_PostscriptVM_Graphics, PathAndDeviceOperators)
{
    RunStackCases({
        {"lineto before moveto moves the current point", "7 8 lineto currentpoint", "[7.0 8.0]", 0},
        {"newpath keeps the current point", "3 4 moveto newpath currentpoint", "[3.0 4.0]", 0},
        {"pathbbox is zero", "0 0 moveto 10 10 lineto pathbbox", "[0.0 0.0 0.0 0.0]", 0},
        {"arcs pop five numbers", "1 2 3 4 5 6 arc", "[1]", 0},
        {"missing moveto operand sets no error", "5 moveto 1 2", "[]", 0},
        {"infill with two numbers", "1 2 infill", "[false]", 0},
        {"infill with a user path", "9 {} infill", "[9 false]", 0},
        {"image with a dictionary", "1 << >> image", "[1]", 0},
        {"image with five operands", "1 2 3 4 5 {} image", "[1]", 0},
        {"showpage changes nothing", "1 2 showpage 3 4 moveto showpage currentpoint", "[1 2 3.0 4.0]", 0},
        // The 280 entries of the registry, and eight operators real files use that it
        // leaves out: colorimage, glyphshow, makepattern, rectclip, rectfill,
        // rectstroke, setpattern, status.
        {"systemdict once a run starts", "systemdict length", "[288]", 0},
        {"makepattern keeps the dictionary's entries",
         "<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 1 1] /XStep 2 /YStep 2 /PaintProc {pop} >> "
         "matrix makepattern dup /XStep get exch /Implementation known", "[2 true]", 0},
        {"makepattern with a zero step", "<< /PatternType 1 /PaintType 1 /BBox [0 0 1 1] /XStep 0 /YStep 2 "
                                         "/PaintProc {pop} >> matrix makepattern", "[]", 6},
        {"makepattern with a short matrix", "<< >> [1 0 0] makepattern", "[]", 6},
        {"makepattern without a dictionary", "1 matrix makepattern", "[]", 2},
        {"setpattern sets the pattern space",
         "<< /PatternType 1 /PaintType 1 /BBox [0 0 1 1] /XStep 2 /YStep 2 /PaintProc {pop} >> matrix "
         "makepattern setpattern currentcolorspace 0 get", "[/Pattern]", 0},
        {"an uncoloured pattern takes its colour", "[/Pattern /DeviceRGB] setcolorspace 0.5 0 1 "
         "<< /PatternType 1 /PaintType 2 /BBox [0 0 1 1] /XStep 2 /YStep 2 /PaintProc {pop} >> matrix "
         "makepattern setcolor /DeviceRGB setcolorspace currentrgbcolor", "[0.5 0.0 1.0]", 0},
        {"setpattern with a number", "1 setpattern", "[]", 2},
        {"a cell filling with its own pattern ends", "/p << /PatternType 1 /PaintType 1 /BBox [0 0 1 1] /XStep 1 "
         "/YStep 1 /PaintProc {pop p setpattern 0 0 1 1 rectfill} >> matrix makepattern def p setpattern "
         "0 0 30 30 rectfill 7", "[7]", 0},
        {"a cell restoring past its saves", "<< /PatternType 1 /PaintType 1 /BBox [0 0 1 1] /XStep 1 /YStep 1 "
         "/PaintProc {pop grestore grestore grestore 5} >> matrix makepattern setpattern 0 0 9 9 rectfill 7",
         "[7]", 0},
        {"cells too many for one fill", "<< /PatternType 1 /PaintType 1 /BBox [0 0 1 1] /XStep 0.001 /YStep 0.001 "
         "/PaintProc {pop 1 0 0 setrgbcolor} >> matrix makepattern setpattern 0 0 900 900 rectfill 7", "[7]", 0},
        {"the six beside the registry", "systemdict /rectfill known systemdict /rectclip known "
                                        "systemdict /colorimage known", "[true true true]", 0},
        {"setscreen leaves its operands", "60 45 {} setscreen", "[60 45 {}]", 0},
        {"currentscreen is fixed", "currentscreen", "[60 0 null]", 0},
        {"settransfer needs a procedure", "[1] settransfer", "[]", 2},
        {"currenttransfer is the first colour transfer",
         "currenttransfer currentcolortransfer pop pop pop eq", "[true]", 0},
        {"banddevice underflow", "1 2 3 banddevice", "[]", 3},
        {"setoverprint needs a boolean", "1 setoverprint", "[]", 2},
        {"halftone entries", "currenthalftone dup /Frequency get exec exch /HalftoneType get exec", "[1 1]", 0},
        {"black generation", "currentblackgeneration currentundercolorremoval", "[{} {}]", 0},
    });
}

// Operands are taken from the top, so in "0 0 (x) 0 k" the last 0 and the string are gone when the
// type error occurs and the lower two zeros remain. The last row shows that a definition made by
// the program is found before the built-in operator of the same name.
TEST(CQV_PostscriptVM_Graphics, IllustratorOperators)
{
    RunStackCases({
        {"Lb removes nine operands", "0 1 2 3 4 5 6 7 8 9 Lb", "[0]", 0},
        {"l with one operand sets no error", "1 l", "[]", 0},
        {"Ln with a name", "/x Ln", "[]", 2},
        {"XI with a short matrix", "[1 2] 1 2 3 4 5 6 7 8 9 10 11 12 XI", "[]", 6},
        {"XI consumes its operands", "5 [1 0 0 1 0 0] 1 2 3 4 5 6 7 8 9 10 11 12 XI", "[5]", 0},
        {"XR needs an operand", "XR", "[]", 3},
        {"k needs numbers", "0 0 (x) 0 k", "[0 0]", 2},
        {"a file's own f wins", "/f {42} def f", "[42]", 0},
    });
}

// Points arrive with the matrix applied: after "100 100 translate 2 2 scale", 10 5 rlineto from
// the origin is recorded as 120,110. A paint operator calls its callback even when the path is
// empty, hence "F0,0,0|" for the fill after a stroke. closepath adds the start point again even if
// the path already ended there. Illustrator v uses the current point as first control point, and y
// uses the end point as second.
TEST(CQV_PostscriptVM_Graphics, PaintingHandsPathsToTheImporter)
{
    struct Case {
        const char* name;
        const char* program;
        const char* expected; // kind colour | sub-paths ; ...
    };
    const Case cases[] = {
        {"fill then stroke of one path", "0 0 moveto 10 0 lineto stroke fill", "S0,0,0|0,0 10,0; F0,0,0|"},
        {"gsave fill grestore stroke", "1 0 0 setrgbcolor 0 0 moveto 10 0 lineto gsave fill grestore stroke",
         "F1,0,0|0,0 10,0; S1,0,0|0,0 10,0"},
        {"closepath adds the line back", "0 0 moveto 10 0 lineto 10 10 lineto closepath fill",
         "F0,0,0|0,0 10,0 10,10 0,0 closed"},
        {"closepath even on the start point", "0 0 moveto 10 0 lineto 0 0 lineto closepath fill",
         "F0,0,0|0,0 10,0 0,0 0,0 closed"},
        // After closepath the current point is the start, and drawing on begins a new
        // sub-path there, as Ghostscript reads it (the line ran on from 10,10 in the
        // closed sub-path).
        {"rlineto after closepath", "0 0 moveto 10 0 lineto 10 10 lineto closepath 5 0 rlineto fill",
         "F0,0,0|0,0 10,0 10,10 0,0 closed / 0,0 5,0"},
        {"arc after closepath", "0 0 moveto 10 0 lineto closepath 0 0 5 0 0 arc stroke",
         "S0,0,0|0,0 10,0 0,0 closed / 0,0 5,0"},
        {"closepath twice", "0 0 moveto 10 0 lineto closepath closepath fill", "F0,0,0|0,0 10,0 0,0 closed"},
        {"two movetos", "1 1 moveto 2 2 moveto 3 3 lineto fill", "F0,0,0|1,1 / 2,2 3,3"},
        {"translate and scale", "100 100 translate 2 2 scale 0 0 moveto 10 5 rlineto stroke",
         "S0,0,0|100,100 120,110"},
        {"curveto control points", "0 0 moveto 1 2 3 4 5 6 curveto eofill", "F0,0,0|0,0 1,2c 3,4c 5,6"},
        {"arc after a point draws a line to its start", "0 0 moveto 20 0 10 0 90 arc stroke",
         "S0,0,0|0,0 30,0 30,5.52285c 25.5228,10c 20,10"},
        {"rectfill leaves the current path", "0 0 moveto 5 5 lineto 1 2 3 4 rectfill stroke",
         "F0,0,0|1,2 4,2 4,6 1,6 1,2 closed; S0,0,0|0,0 5,5"},
        {"rectstroke of an array of rectangles", "[0 0 1 1 5 5 2 2] rectstroke",
         "S0,0,0|0,0 1,0 1,1 0,1 0,0 closed / 5,5 7,5 7,7 5,7 5,5 closed"},
        {"clip does not change the path", "0 0 moveto 5 5 lineto clip fill", "F0,0,0|0,0 5,5"},
        {"lineto after gsave adds nothing", "0 0 moveto 1 1 lineto gsave 2 2 lineto fill grestore 3 3 lineto stroke",
         "F0,0,0|0,0 1,1; S0,0,0|0,0 1,1 3,3"},
        {"Illustrator f closes with the fill colour", "0 0 1 0 k 1 0 0 0 K 0 0 m 100 0 l 100 100 l f",
         "F1,1,0|0,0 100,0 100,100 0,0 closed"},
        {"Illustrator F as drawn", "0 0 m 100 0 l 100 100 l F", "F0,0,0|0,0 100,0 100,100"},
        {"Illustrator S and s", "0 0 m 100 0 l S 0 0 m 100 0 l s", "S0,0,0|0,0 100,0; S0,0,0|0,0 100,0 0,0 closed"},
        {"Illustrator v and y", "0 0 m 10 10 20 20 v 0 0 m 10 10 20 20 y S",
         "S0,0,0|0,0 0,0c 10,10c 20,20 / 0,0 10,10c 20,20c 20,20"},
        {"Illustrator B fills then strokes", "0.5 g 0 1 1 0 K 0 0 m 5 5 l B", "F0.5,0.5,0.5|0,0 5,5; S1,0,0|0,0 5,5"},
        {"Illustrator stroke colour from K", "1 0 0 0 K 0 0 m 1 1 l S", "S0,1,1|0,0 1,1"},
        {"Illustrator N paints nothing", "0 0 m 1 1 l N 2 2 m 3 3 l S", "S0,0,0|2,2 3,3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The interpreter inside Paint is already destroyed here; the loop below reads the
        // recorder's own copies.
        const Recorder rec = Paint(c.program);
        std::string text;
        char buffer[96];
        for (const Painted& p : rec.painted) {
            // Paint calls are joined by "; " and sub-paths by " / ", so one string comparison
            // covers number, order, colour and geometry of all calls. A surplus or missing call
            // fails the row too.
            std::snprintf(buffer, sizeof buffer, "%s%c%g,%g,%g|", text.empty() ? "" : "; ", p.kind, p.r, p.g, p.b);
            text += buffer;
            for (size_t i = 0; i < p.subPaths.size(); ++i)
                text += (i ? " / " : "") + Points(p.subPaths[i]) + (p.closed[i] ? " closed" : "");
        }
        EXPECT_EQ(text, c.expected);
    }
}

// Regression: arc, arcn, arct and arcto added nothing, so every circle vanished.
TEST(CQV_PostscriptVM_Graphics, ArcsFollowTheirCircles)
{
    struct Case {
        const char* name;
        const char* program;
        double cx, cy, r;
        // The end angle is given after the direction is applied. "90 0 arc" has to go up, so it
        // ends at 360, and "0 90 arcn" has to go down, so it ends at -270.
        double fStartDeg, fEndDeg; // angles of the first and last arc points
        // One curve for each started quarter turn: 360 degrees give 4, 270 give 3, 180 give 2 and
        // 30 give 1.
        int nCurves;
    };
    const Case cases[] = {
        {"full circle", "newpath 50 40 10 0 360 arc fill", 50, 40, 10, 0, 360, 4},
        {"end below start goes up by a turn", "newpath 0 0 5 90 0 arc fill", 0, 0, 5, 90, 360, 3},
        {"arcn runs clockwise", "newpath 0 0 5 0 90 arcn fill", 0, 0, 5, 0, -270, 3},
        {"small arc is one curve", "newpath 0 0 2 10 40 arc fill", 0, 0, 2, 10, 40, 1},
        {"under a matrix", "10 20 translate newpath 0 0 3 0 180 arc fill", 10, 20, 3, 0, 180, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Recorder rec = Paint(c.program);
        // These are ASSERTs because the lines after them index element 0 and would read outside
        // the vector if nothing had been painted.
        ASSERT_EQ(rec.painted.size(), 1u);
        ASSERT_EQ(rec.painted[0].subPaths.size(), 1u);
        const auto& pts = rec.painted[0].subPaths[0];
        // The start point plus two control points and an end point for each curve, so a full
        // circle has 1 + 3 * 4 = 13 points. It also rules out an extra line before the arc.
        ASSERT_EQ(static_cast<int>(pts.size()), 1 + 3 * c.nCurves);
        const double kRad = 3.14159265358979323846 / 180.0;
        EXPECT_NEAR(pts.front().x, c.cx + c.r * std::cos(c.fStartDeg * kRad), 1e-9);
        EXPECT_NEAR(pts.front().y, c.cy + c.r * std::sin(c.fStartDeg * kRad), 1e-9);
        EXPECT_NEAR(pts.back().x, c.cx + c.r * std::cos(c.fEndDeg * kRad), 1e-9);
        EXPECT_NEAR(pts.back().y, c.cy + c.r * std::sin(c.fEndDeg * kRad), 1e-9);
        // Every curve's middle lies on the circle to within a thousandth of the radius.
        for (size_t i = 1; i + 2 < pts.size(); i += 3) {
            // Neighbouring curves share a point: the end of one is p0 of the next, which is why
            // the index advances by three and not by four.
            const auto &p0 = pts[i - 1], &p1 = pts[i], &p2 = pts[i + 1], &p3 = pts[i + 2];
            EXPECT_TRUE(p1.m_IsControl && p2.m_IsControl && !p3.m_IsControl);
            // The Bezier curve at its half-way parameter, with weights 1, 3, 3, 1 over 8. For a
            // quarter of a unit circle with handles of 0.552285, x is (1 + 3 + 1.656855 + 0) / 8,
            // about 0.7071, and y is the same, which gives a distance of 1 from the centre.
            const double x = (p0.x + 3 * p1.x + 3 * p2.x + p3.x) / 8, y = (p0.y + 3 * p1.y + 3 * p2.y + p3.y) / 8;
            EXPECT_NEAR(std::hypot(x - c.cx, y - c.cy), c.r, c.r * 1e-3);
            EXPECT_NEAR(std::hypot(p3.x - c.cx, p3.y - c.cy), c.r, 1e-9);
        }
    }
}

// The corner at 10,0 is a right angle, so each tangent point lies 2 / tan(45 degrees) = 2 units
// from it: 8,0 on the first leg and 10,2 on the second. When the three points are in line there is
// no corner to round, and both tangent points fall on the middle point.
TEST(CQV_PostscriptVM_Graphics, TangentArcs)
{
    RunStackCases({
        {"arcto gives the tangent points", "0 0 moveto 10 0 10 10 2 arcto", "[8.0 0.0 10.0 2.0]", 0},
        {"arcto on a straight line", "0 0 moveto 5 0 10 0 2 arcto", "[5.0 0.0 5.0 0.0]", 0},
        {"arct ends at the second tangent", "0 0 moveto 10 0 10 10 2 arct currentpoint", "[10.0 2.0]", 0},
        {"arct without a current point", "newpath 3 4 10 10 2 arct currentpoint", "[3.0 4.0]", 0},
    });
    const Recorder rec = Paint("0 0 moveto 10 0 10 10 2 arct 10 10 lineto stroke");
    ASSERT_EQ(rec.painted.size(), 1u);
    // The line to the first tangent point, one curve round the corner, the line on.
    EXPECT_EQ(Points(rec.painted[0].subPaths[0]).substr(0, 8), "0,0 8,0 ");
    // Start, first tangent point, three points of the curve and the final lineto make six. The
    // text check before it also ends in a space, which proves that 8,0 is an ordinary point and
    // not a control point marked with c.
    EXPECT_EQ(rec.painted[0].subPaths[0].size(), 6u);
}

// *u raises the count from 0 to 1 and *U takes it back to 0. Each f finishes its path, so the
// second 1 shows that the count carries over to the path that follows.
TEST(CQV_PostscriptVM_Graphics, CompoundCounterSurvivesNewPath)
{
    const Recorder rec = Paint("*u 0 0 m 1 0 l 1 1 l f 2 2 m 3 2 l 3 3 l f *U 4 4 m 5 5 l f");
    ASSERT_EQ(rec.painted.size(), 3u);
    EXPECT_EQ(rec.painted[0].nCompound, 1);
    EXPECT_EQ(rec.painted[1].nCompound, 1); // nobody raised it: no importer here
    EXPECT_EQ(rec.painted[2].nCompound, 0);
}

// The colour-space array put into itself is a cycle that reference counting
// alone never frees; the leak checker sees it if the interpreter does not break it.
TEST(CQV_PostscriptVM_Graphics, ColourSpaceArrayInItselfIsFreed)
{
    // The first program puts the array into its own element 0, the second into element 1 while a
    // gsave without a grestore still holds a saved state.
    for (const char* program : {"currentcolorspace dup 0 exch put", "gsave currentcolorspace dup 1 exch put"}) {
        SCOPED_TRACE(program);
        CQV_PostscriptVM vm;
        RunProgram(vm, program);
        // The second run starts on an interpreter that has already met a cycle. There is no EXPECT
        // here; the leak checker judges the result once vm is destroyed.
        RunProgram(vm, program);
    }
}

// Each graphics state copied into the colour space holds the one before: copying
// such a chain recursed once per level, without bound; deep levels are shared.
TEST(CQV_PostscriptVM_Graphics, NestedStatesInTheColourSpaceCopyBoundedly)
{
    CQV_PostscriptVM vm;
    // Each round drops the loop counter and wraps the current state, colour space included, in a
    // new two-element array, so 400 rounds build 400 levels. The length of 2 shows that the
    // outermost array is still whole.
    EXPECT_TRUE(RunProgram(vm, "1 1 400 { pop [/Pattern gstate] setcolorspace } for "
                               "currentcolorspace length"));
    EXPECT_EQ(FormatStack(vm), "[2]");
}

// A path that grows without end must stop the run, not exhaust memory.
TEST(CQV_PostscriptVM_Graphics, PathBudgetEndsTheRun)
{
    CQV_PostscriptVM vm;
    QV_PSVM_LIMITS limits;
    // The other limits keep their defaults, so the path limit is the one meant to end the run. It
    // has to be handed over with SetLimits before the program starts.
    limits.nMaxPathPoints = 10'000;
    vm.SetLimits(limits);
    EXPECT_FALSE(RunProgram(vm, "0 0 moveto { 1 1 rlineto } loop"));
    EXPECT_EQ(vm.m_nError, QV_PSVM_ERROR_LIMITCHECK);
    // Checks that the run was really stopped. The program is an endless loop, so an error code
    // alone would not show why control came back.
    EXPECT_TRUE(vm.IsAborted());
}

// Saving a large path over and over copies it each time: the copies count too.
TEST(CQV_PostscriptVM_Graphics, GSaveCopiesCountAgainstThePathBudget)
{
    CQV_PostscriptVM vm;
    QV_PSVM_LIMITS limits;
    // Leaves ample room for the path itself, about 1,001 points, so building it must not trip the
    // limit. With one copy per gsave, the budget is used up after roughly fifty rounds.
    limits.nMaxPathPoints = 50'000;
    vm.SetLimits(limits);
    // The grestore drops each copy at once, so few points are alive at any time. The loop ends on
    // this limit just because the copies are added up over the run and not given back.
    EXPECT_FALSE(RunProgram(vm, "0 0 moveto 1000 { 1 0 rlineto } repeat { gsave grestore } loop"));
    EXPECT_EQ(vm.m_nError, QV_PSVM_ERROR_LIMITCHECK);
    // A second interpreter starts with an unused budget, so its failure must come from save and
    // restore and not from points the first program spent.
    CQV_PostscriptVM other;
    other.SetLimits(limits);
    EXPECT_FALSE(RunProgram(other, "0 0 moveto 1000 { 1 0 rlineto } repeat { save restore } loop"));
    EXPECT_EQ(other.m_nError, QV_PSVM_ERROR_LIMITCHECK);
}

} // namespace psvm_graphics_test
