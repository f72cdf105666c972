/*
 * Runs complete PostScript programs and judges each by the operand stack it leaves or by the name
 * of the error that ended it. The table tests build a new CQV_PostscriptVM for each row, set
 * limits first where a row needs them, call RunProgram, and then read FormatStack or
 * ErrorName(m_nError). Expected results come from recorded Ghostscript output, from tables in the
 * code, or from the C library. Other tests inspect the system dictionary directly, or check
 * limits, threads, the release of cyclic and deeply nested objects, and the reuse of operator
 * dictionaries between runs.
 */
#include "app/files/postscript/CQV_PostscriptVM.h"
#include "app/files/postscript/CQV_PostscriptVM_Object_Dict.h"
#include "app/files/postscript/CQV_PostscriptVM_Object_Operator.h"
#include "tests/app/files/postscript/PostscriptVMTest_p.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <chrono>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <cstdlib>
#include <typeinfo>
#include <vector>

using psvm_test::FormatStack;
using psvm_test::RunProgram;
using psvm_test::RunText;

namespace {

// One program with its recorded result: either a printed stack or "error:" followed by an error
// name. An empty result means that none was recorded for this name.
struct GsCase {
    std::string name;
    std::string program;
    std::string expected;
};

// Joins two tab-separated tables by case name, keeping the order of operators.txt. Each line is
// split at its first tab, so later tabs belong to the program or result. A table that can't be
// opened yields no lines and raises no error here; the caller's checks have to notice it.
std::vector<GsCase> LoadGsCases()
{
    const std::string dir = std::string(MivoraTestPath("tests/app/files/data")) + "/postscript/";
    std::map<std::string, std::string> expected;
    std::ifstream expectedFile(dir + "expected.txt");
    for (std::string line; std::getline(expectedFile, line);) {
        const size_t nTab = line.find('\t');
        // If a name occurs twice, the later line wins.
        if (nTab != std::string::npos)
            expected[line.substr(0, nTab)] = line.substr(nTab + 1);
    }
    std::vector<GsCase> cases;
    std::ifstream programs(dir + "operators.txt");
    for (std::string line; std::getline(programs, line);) {
        const size_t nTab = line.find('\t');
        // Blank lines, lines starting with # and lines without a tab are not cases.
        if (line.empty() || line[0] == '#' || nTab == std::string::npos)
            continue;
        const std::string name = line.substr(0, nTab);
        // Indexing the map creates an empty string for an unknown name instead of failing, and the
        // test reports that as missing output.
        cases.push_back({name, line.substr(nTab + 1), expected[name]});
    }
    return cases;
}

} // namespace

// Every program of the table leaves what Ghostscript leaves, or stops with the
// error Ghostscript names.
TEST(CQV_PostscriptVM, OperatorGroupsMatchGhostscript)
{
    const std::vector<GsCase> cases = LoadGsCases();
    // Without this check, a missing or shortened table would let the loop pass after testing
    // little or nothing.
    ASSERT_GE(cases.size(), 80u);
    for (const GsCase& c : cases) {
        SCOPED_TRACE(c.name + ": " + c.program);
        ASSERT_FALSE(c.expected.empty()) << "no Ghostscript output; run make_expected.sh";
        CQV_PostscriptVM vm;
        const bool bResult = RunProgram(vm, c.program);
        // The search is pinned to position 0, so it is a prefix test. The prefix has six
        // characters, and substr(6) therefore turns "error:rangecheck" into "rangecheck".
        if (c.expected.rfind("error:", 0) == 0) {
            EXPECT_FALSE(bResult);
            EXPECT_EQ(c.expected.substr(6), CQV_PostscriptVM::ErrorName(vm.m_nError));
        } else {
            EXPECT_TRUE(bResult) << CQV_PostscriptVM::ErrorName(vm.m_nError);
            EXPECT_EQ(c.expected, FormatStack(vm));
        }
    }
}

TEST(CQV_PostscriptVM, ErrorNames)
{
    // The rows separate wrong type from wrong value: "3.0 string" is a typecheck although 3.0 is
    // whole, while "-4 string" has the right type and fails on range. Indexes start at 0, so 3 is
    // the first one past a three-element array, and 3 + 2 = 5 exceeds the four characters in the
    // getinterval row. quit also ends the run through an error code, so RunProgram returns false
    // for it.
    struct Case {
        const char* name;
        const char* program;
        const char* error;
    } const cases[] = {
        {"pop on an empty stack", "pop", "stackunderflow"},
        {"add with one operand", "1 add", "stackunderflow"},
        {"add of a name", "/a 1 add", "typecheck"},
        {"string of a real", "3.0 string", "typecheck"},
        {"if without a procedure", "true 1 if", "typecheck"},
        {"get past the end", "[1 2 3] 3 get", "rangecheck"},
        {"string get past the end", "(abc) 5 get", "rangecheck"},
        {"negative string", "-4 string", "rangecheck"},
        {"getinterval past the end", "(abcd) 3 2 getinterval", "rangecheck"},
        {"load of an unknown name", "/nope load", "undefined"},
        {"quit", "quit", "quit"},
        {"close bracket without open", "1 2 ]", "typecheck"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_PostscriptVM vm;
        EXPECT_FALSE(RunProgram(vm, c.program));
        EXPECT_STREQ(c.error, CQV_PostscriptVM::ErrorName(vm.m_nError));
    }
}

// Untrusted files: each runaway program ends with an error instead of hanging,
// overflowing the native stack or exhausting memory.
TEST(CQV_PostscriptVM, BudgetStopsRunawayPrograms)
{
    // Several limits could end some of these programs, so the error name shows which one did.
    // Recursion must report execstackoverflow even inside stopped, and a time budget error must
    // pass through stopped, or a program could catch it and carry on.
    struct Case {
        const char* name;
        const char* program;
        const char* error;
    } const cases[] = {
        {"loop without exit", "{ } loop", "timeout"},
        {"loop with a body", "{ 1 pop } loop", "timeout"},
        {"for with increment 0", "1 0 0 { pop } for", "timeout"},
        {"repeat absorbs nothing", "2147483647 { } repeat", "timeout"},
        {"infinite recursion", "/f { f } def f", "execstackoverflow"},
        {"recursion inside stopped", "/f { f } def { f } stopped", "execstackoverflow"},
        {"recursion through an executable array", "/g [ /g cvx ] cvx def g", "execstackoverflow"},
        {"huge array", "2000000000000 array", "limitcheck"},
        {"huge string", "2000000000000 string", "limitcheck"},
        {"growing operand stack", "{ 1 } loop", "stackoverflow"},
        {"growing dictionary stack", "{ 1 dict begin } loop", "stackoverflow"},
        {"stopped does not catch the budget", "{ { } loop } stopped", "timeout"},
        {"saves without restore", "{ save pop } loop", "stackoverflow"},
        {"allocation budget", "{ 5000 array pop } loop", "VMerror"},
        {"allocation budget in search", "5000 string { dup () search pop pop pop } loop", "VMerror"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_PostscriptVM vm;
        QV_PSVM_LIMITS limits;
        limits.nMaxOperations = 50'000;
        // A tenth of the operation limit, so "{ 1 } loop" fills the operand stack before it runs
        // out of operations and reports stackoverflow, not timeout.
        limits.nMaxOperands = 5'000;
        // The rows for this budget drop what they allocate in every round, so they reach VMerror
        // through the sum of allocations and not through what is held at one time.
        limits.nMaxAllocation = 50'000;
        vm.SetLimits(limits);
        EXPECT_FALSE(RunProgram(vm, c.program));
        EXPECT_STREQ(c.error, CQV_PostscriptVM::ErrorName(vm.m_nError));
        // The operation that crosses the limit may itself be counted, hence the extra one: at most
        // 50,001 here.
        EXPECT_LE(vm.GetOperationCount(), limits.nMaxOperations + 1);
    }
}

TEST(CQV_PostscriptVM, TimeBudgetEndsRun)
{
    CQV_PostscriptVM vm;
    QV_PSVM_LIMITS limits;
    // Takes the operation count out of play so that the clock alone can end the loop. Both budgets
    // report the same name, timeout, so the error could not tell them apart.
    limits.nMaxOperations = INT64_MAX;
    limits.maxTime = std::chrono::milliseconds(20);
    vm.SetLimits(limits);
    EXPECT_FALSE(RunProgram(vm, "{ } loop"));
    EXPECT_STREQ("timeout", CQV_PostscriptVM::ErrorName(vm.m_nError));
}

TEST(CQV_PostscriptVM, CancelFromAnotherThread)
{
    CQV_PostscriptVM vm;
    QV_PSVM_LIMITS limits;
    limits.nMaxOperations = INT64_MAX;
    // Far longer than the test needs, so the time budget doesn't end the run first; if cancelling
    // failed, the loop would still end, with the wrong error name.
    limits.maxTime = std::chrono::minutes(10);
    vm.SetLimits(limits);
    // Starts as true so that the false checked below must come from the worker.
    bool bResult = true;
    std::thread worker([&] { bResult = RunProgram(vm, "{ } loop"); });
    // Waits for the first counted operation, so the request meets a program that is already
    // running.
    while (vm.GetOperationCount() == 0)
        std::this_thread::yield();
    vm.RequestCancel();
    // The worker writes bResult and the interpreter's error through references to locals here, so
    // both may be read only after the join.
    worker.join();
    EXPECT_FALSE(bResult);
    EXPECT_STREQ("interrupt", CQV_PostscriptVM::ErrorName(vm.m_nError));
}

// The operators' edge cases where this interpreter deliberately differs from
// Ghostscript (looser checks, stubs that keep files running).
TEST(CQV_PostscriptVM, OperatorEdgeCases)
{
    // In "1 index exch dup put" the array is fetched again and the control value serves as both
    // index and element, so storing 0, 1 and 2 gives [0 1 2]; reusing one number object too early
    // would show the same value in all cells. In "putinterval drops the tail" only the 7 fits at
    // index 2 of three cells. In the second cache row, "7 1 roll" moves the limit below the six
    // other values, which are then popped.
    struct Case {
        const char* name;
        const char* program;
        const char* stack;
    } const cases[] = {
        {"integer overflow wraps", "9223372036854775807 1 add", "[-9223372036854775808]"},
        // A result written into its operand must leave the procedure's own number
        // and the defined value as they were.
        // The for loop's control value is reused only once nothing holds it.
        {"for values left on the stack", "0 1 2 { } for", "[0 1 2]"},
        {"for values stored in an array", "3 array 0 1 2 { 1 index exch dup put } for", "[[0 1 2]]"},
        {"add keeps the procedure's numbers", "/p { 1 2 add } def p p 1.5 2 add", "[3 3 3.5]"},
        {"add keeps a defined value", "/x 5 def x 1 add x /y 0.5 def y y mul y", "[6 5 0.25 0.5]"},
        {"real divided by zero", "1 0 div 0 gt", "[true]"},
        {"idiv truncates reals", "7.9 2 idiv", "[3]"},
        {"mod of most negative by -1", "-9223372036854775807 1 sub -1 mod", "[0]"},
        {"sqrt of negative", "-1 sqrt dup eq", "[false]"},
        {"undefined name stays", "foo", "[foo]"},
        {"bitshift count modulo 64", "1 64 bitshift 5.9 1 bitshift", "[1 10]"},
        {"and with boolean top", "true 5 and", "[1]"},
        {"same element eq", "[true] dup 0 get exch 0 get eq true dup eq", "[true false]"},
        {"copy with too few", "1 2 5 copy", "[1 2]"},
        {"index out of range", "1 2 5 index", "[1 2]"},
        {"roll deeper than stack", "1 2 5 1 roll", "[1 2]"},
        {"get from absent dict key", "5 dict /k get", "[null]"},
        {"putinterval drops the tail", "[0 0 0] dup 2 [7 8] putinterval", "[[0 0 7]]"},
        // Regression: "exit" let the rest of its procedure run and left forall going.
        {"exit ends forall", "[1 2 3] { dup 2 eq { exit } if } forall", "[1 2]"},
        {"exit ends its procedure at once", "{ 1 exit 2 } loop", "[1]"},
        {"exit in stopped is caught there", "{ { exit } stopped 3 exit } loop", "[true 3]"},
        {"loop absorbs stop", "{ { stop } loop 7 } stopped", "[7 true]"},
        {"exec ignores stop", "{ stop } exec 5", "[5]"},
        {"stopped of a number", "3 stopped", "[3 false]"},
        {"stopped of an executable name", "/p { 1 0 get } def /p cvx stopped", "[true]"},
        {"def at start goes to the Illustrator dictionary", "/x 1 def userdict /x known currentdict /x known",
         "[false true]"},
        {"store without definition", "/x 2 store x", "[2]"},
        {"countdictstack", "countdictstack end countdictstack", "[4 3]"},
        {"dictstack into short array", "2 array dictstack", "[]"},
        {"undef changes nothing", "5 dict dup /k 1 put dup /k undef /k known", "[true]"},
        {"maxlength counts entries", "10 dict maxlength", "[0]"},
        {"cvs of a real", "2.5 12 string cvs", "[(2.500000)]"},
        {"cvrs keeps 32 bits in hex", "-1 16 8 string cvrs", "[(FFFFFFFF)]"},
        {"cvlit on empty stack", "cvlit", "[]"},
        {"token gives false", "(abc) token", "[false]"},
        {"named files are never opened", "(x) (r) file read", "[false]"},
        {"currentfile reads the program's next byte", "currentfile read", "[37 true]"},
        {"= leaves its operand", "1 = ==", "[1]"},
        {"font stubs", "/Helvetica findfont 12 scalefont setfont (hi) show", "[]"},
        {"cachestatus", "500 setcachelimit cachestatus", "[1000 10000 1101 11001 1202 12002 500]"},
        {"setcachelimit of a real", "7.9 setcachelimit cachestatus 7 1 roll 6 { pop } repeat", "[7]"},
        {"version and vmstatus", "version vmstatus", "[(1.0) 0 0 1]"},
        {"resourcestatus is false", "/R 1 /ProcSet defineresource pop /R /ProcSet resourcestatus", "[false]"},
        {"resource in unknown category", "/R 1 /Nope defineresource /R /Nope findresource", "[1 null]"},
        {"undefineresource", "/R 1 /ProcSet defineresource pop /R /ProcSet undefineresource /R /ProcSet findresource",
         "[null]"},
        {"languagelevel", "languagelevel", "[2]"},
        {"too large an array is catchable", "{ 100000 array } stopped", "[true]"},
        {"exit consumed by forall leaves the for going", "0 1 2 { [1 2] { pop exit } forall } for", "[0 1 2]"},
        {"dictstack", "10 array dictstack length", "[4]"},
        {"begin runs an executable operand", "{ 5 dict } begin /q 1 def currentdict /q known", "[true]"},
        {"executeonly blocks rcheck", "(a) executeonly rcheck", "[false]"},
        {"break is stop", "{ break } stopped", "[true]"},
        {"no-op leaves operands", "1 2 3 countexecstack", "[1 2 3]"},
        {"restore without save", "save dup restore restore 1", "[1]"},
        {"search with empty seek", "(abc) () search", "[(abc) () () true]"},
        {"anchorsearch result is a copy", "(abcdef) dup (abc) anchorsearch pop pop 0 88 put", "[(abcdef)]"},
        {"integer dictionary keys", "5 dict dup 1 (a) put dup 1.0 get exch 2 get", "[(a) null]"},
        {"procedure copies share", "{ 1 2 } dup cvlit xcheck exch xcheck", "[false false]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.program);
        CQV_PostscriptVM vm;
        // The result is ignored on purpose: some rows end with an error and are judged by the
        // operands left behind.
        RunProgram(vm, c.program);
        // The error name is printed on a mismatch, since an unexpected stack often means that the
        // program stopped early.
        EXPECT_EQ(c.stack, FormatStack(vm)) << CQV_PostscriptVM::ErrorName(vm.m_nError);
    }
}

// Names remember where they were found: a new value, a definition that shadows
// the old one, an "end" that uncovers it and a first definition must all be seen.
TEST(CQV_PostscriptVM, NamesFollowEveryRedefinition)
{
    // The rows run the same procedure before and after a change, because a name that remembers its
    // first lookup can only go stale on a later call. In the second row g gives 1, then 3 while
    // the new dictionary is on top, then 1 again after end. In the operator row h first adds 1 and
    // 2 to 3, then multiplies them to 2.
    const struct {
        const char* name;
        const char* program;
        const char* stack;
    } cases[] = {
        {"new value in the same dictionary", "/f {1} def /g {f} def g /f {2} def g", "[1 2]"},
        {"shadowed and uncovered", "/f {1} def /g {f} def g 5 dict begin /f {3} def g end g", "[1 3 1]"},
        {"defined where it was not found before", "/g {q1} def g pop /q1 {7} def g", "[7]"},
        {"an operator redefined", "/h { 1 2 add } def h /add { mul } def h", "[3 2]"},
        {"in a loop", "/n 0 def 1 1 5 { pop /n n 1 add def } for n", "[5]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_PostscriptVM vm;
        RunProgram(vm, c.program);
        EXPECT_EQ(FormatStack(vm), c.stack);
    }
}

// The scanner reads plain decimals itself; every value must be the one the C
// library's conversion gives for the same text.
TEST(CQV_PostscriptVM, ScannedNumbersMatchTheLibraryConversion)
{
    // A fixed seed makes each run test the same 2000 texts.
    std::mt19937_64 random(7);
    std::string program;
    std::vector<std::string> texts;
    for (int i = 0; i < 2000; ++i) {
        char buffer[64];
        // Between 0 and 7 decimals. With 0 the text has no point and is checked as an integer
        // below, including forms such as "-0".
        const int nDecimals = static_cast<int>(random() % 8);
        // The numerator runs from -1000000 to 999999, giving values within about 1003 of zero.
        // Dividing by 997 rarely ends after a few digits, so the printed decimals are mostly
        // filled.
        const double f = static_cast<double>(static_cast<int64_t>(random() % 2000000) - 1000000) / 997.0;
        std::snprintf(buffer, sizeof buffer, "%.*f", nDecimals, f);
        texts.push_back(buffer);
        program += texts.back() + " ";
    }
    texts.push_back("123456789012345678");
    texts.push_back("-0.000000000000001");
    texts.push_back("+7");
    texts.push_back(".5");
    texts.push_back("5.");
    // The random texts joined the program inside the loop above; only the five fixed ones are
    // still to be added. The 5 must follow the number of push_back calls above, or the count check
    // below fails.
    for (size_t i = texts.size() - 5; i < texts.size(); ++i)
        program += texts[i] + " ";
    CQV_PostscriptVM vm;
    RunProgram(vm, program);
    // One object per text, 2005 in all. This must hold before the comparison, which pairs texts
    // and objects by position.
    ASSERT_EQ(vm.m_OperandStack.GetCount(), static_cast<int64_t>(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i]);
        CQV_PostscriptVM_Object* p = vm.m_OperandStack.GetAt(static_cast<int64_t>(i));
        // The decimal point alone decides the type: "+7" must be an integer, ".5" and "5." reals.
        if (texts[i].find('.') == std::string::npos) {
            ASSERT_EQ(p->m_nType, QV_PSVM_TYPE_INTEGER);
            EXPECT_EQ(p->GetInt(), std::strtoll(texts[i].c_str(), nullptr, 10));
        } else {
            ASSERT_EQ(p->m_nType, QV_PSVM_TYPE_REAL);
            // Compared exactly and without tolerance, so an error in the last bit fails.
            EXPECT_EQ(p->GetReal(), std::strtod(texts[i].c_str(), nullptr));
        }
    }
}

// The graphics operators sit in the system dictionary under their PostScript
// names, each of its own class.
TEST(CQV_PostscriptVM, GraphicsOperatorsAreRegisteredByClass)
{
    CQV_PostscriptVM_DictStack stack;
    ASSERT_TRUE(stack.Init());
    CQV_PostscriptVM_Object_Dict* pSystem = stack.m_pSystemDict;
    // pTyped is a null pointer that only carries a class; decltype turns it into the target of the
    // cast. The check fails if the name is absent, if the entry has an unrelated class, or if its
    // text differs from the name.
    auto is = [pSystem](const char* name, auto* pTyped) {
        CQV_PostscriptVM_Object* p = pSystem->Get(name);
        return p && dynamic_cast<decltype(pTyped)>(p) != nullptr && p->m_Text == name;
    };
// Pastes the class suffix onto the common prefix and makes the typed null pointer, so each line
// below needs just a name and a suffix.
#define QV_EXPECT_OPERATOR(name, Class) \
    EXPECT_TRUE(is(name, static_cast<CQV_PostscriptVM_Object_Operator_##Class*>(nullptr))) << name
    QV_EXPECT_OPERATOR("arc", Arc);
    QV_EXPECT_OPERATOR("arcn", Arcn);
    QV_EXPECT_OPERATOR("arct", Arct);
    QV_EXPECT_OPERATOR("arcto", ArcTo);
    QV_EXPECT_OPERATOR("eofill", EoFill);
    QV_EXPECT_OPERATOR("eoclip", EoClip);
    QV_EXPECT_OPERATOR("shfill", ShFill);
    QV_EXPECT_OPERATOR("concat", Concat);
    QV_EXPECT_OPERATOR("currentmatrix", CurrentMatrix);
    QV_EXPECT_OPERATOR("setrgbcolor", SetRgbColor);
    QV_EXPECT_OPERATOR("uefill", UeoFill);
    QV_EXPECT_OPERATOR("idtransform", IdTransform);
    QV_EXPECT_OPERATOR("setcmykcolor", SetCmykColor);
    QV_EXPECT_OPERATOR("currentstrokeadjust", CurrentStrokeAdjust);
    QV_EXPECT_OPERATOR("rectfill", RectFill);
    QV_EXPECT_OPERATOR("rectstroke", RectStroke);
    QV_EXPECT_OPERATOR("colorimage", ColorImage);
    QV_EXPECT_OPERATOR("filter", Filter);
    QV_EXPECT_OPERATOR("currentfile", CurrentFile);
#undef QV_EXPECT_OPERATOR
}

TEST(CQV_PostscriptVM, RandIsRepeatableAfterSrand)
{
    CQV_PostscriptVM vm;
    ASSERT_TRUE(RunProgram(vm, "42 srand rand rand rrand 42 srand rand rand"));
    ASSERT_EQ(5, vm.m_OperandStack.GetCount());
    // The stack holds two rand values, the rrand result, and two more rand values after the same
    // seed, so 0 pairs with 3 and 1 with 4.
    EXPECT_EQ(vm.m_OperandStack.GetAt(0)->GetInt(), vm.m_OperandStack.GetAt(3)->GetInt());
    EXPECT_EQ(vm.m_OperandStack.GetAt(1)->GetInt(), vm.m_OperandStack.GetAt(4)->GetInt());
    EXPECT_GE(vm.m_OperandStack.GetAt(2)->GetInt(), 0);
}

TEST(CQV_PostscriptVM, SystemDictIsPerInterpreter)
{
    CQV_PostscriptVM_DictStack first, second;
    ASSERT_TRUE(first.Init());
    ASSERT_TRUE(second.Init());
    // Both stacks are alive at the same time, so they must not be given the same dictionary.
    EXPECT_NE(first.m_pSystemDict, second.m_pSystemDict);
    // The table's entries and rectfill, rectstroke, rectclip, colorimage, status,
    // glyphshow, makepattern and setpattern.
    EXPECT_EQ(288, first.m_pSystemDict->GetLength());
    CQV_PostscriptVM_Object* pCeiling = first.m_pSystemDict->Get("ceiling");
    ASSERT_NE(nullptr, dynamic_cast<CQV_PostscriptVM_Object_Operator_Ceiling*>(pCeiling));
    EXPECT_EQ("ceiling", pCeiling->m_Text);
    // A copy keeps the operator's class but not its registered name, so the text comes back empty.
    CQV_PostscriptVM_Object* pCopy = first.m_pSystemDict->Get("add")->Copy();
    EXPECT_NE(nullptr, dynamic_cast<CQV_PostscriptVM_Object_Operator_Add*>(pCopy));
    EXPECT_EQ("", pCopy->m_Text);
    pCopy->Release();
    // Init leaves exactly three dictionaries, so the very first Pop is already refused with null.
    EXPECT_EQ(3, first.GetCount());
    EXPECT_EQ(nullptr, first.Pop()); // never below the three permanent dictionaries
}

// Every entry of the system dictionary is an executable operator registered under
// its name whose copy is a new operator of the same class with an empty text; the
// names that share a class behave as one; no-ops leave their operands.
TEST(CQV_PostscriptVM, EveryRegisteredOperatorCopiesAsItsOwnClass)
{
    CQV_PostscriptVM_DictStack stack;
    ASSERT_TRUE(stack.Init());
    CQV_PostscriptVM_Object_Dict* pSystem = stack.m_pSystemDict;
    int nOperators = 0;
    for (const std::string& key : pSystem->SortedKeys()) {
        SCOPED_TRACE(key);
        CQV_PostscriptVM_Object* p = pSystem->Get(key);
        ASSERT_NE(p, nullptr);
        // The one entry that is an integer and not an operator. Skipping it explains the 287
        // counted below against the 288 entries of the dictionary.
        if (key == "languagelevel") {
            EXPECT_EQ(p->m_nType, QV_PSVM_TYPE_INTEGER);
            EXPECT_EQ(p->GetInt(), 2);
            continue;
        }
        ASSERT_EQ(p->m_nType, QV_PSVM_TYPE_OPERATOR);
        EXPECT_EQ(p->m_nExec, 1);
        EXPECT_EQ(p->m_Text, key);
        CQV_PostscriptVM_Object* pCopy = p->Copy();
        ASSERT_NE(pCopy, p);
        EXPECT_EQ(typeid(*pCopy), typeid(*p));
        EXPECT_EQ(pCopy->m_Text, "");
        EXPECT_EQ(pCopy->m_nExec, 1);
        pCopy->Release();
        ++nOperators;
    }
    EXPECT_EQ(nOperators, 287);
    // Each pair shares a class but not an object, since the loop above found every entry's text
    // equal to its own key.
    const std::pair<const char*, const char*> shared[] = {
        {"$error", "errordict"}, {"globaldict", "shareddict"},
        {"SharedFontDirectory", "GlobalFontDirectory"}, {"stop", "break"}};
    for (const auto& [a, b] : shared) {
        CQV_PostscriptVM_Object* pa = pSystem->Get(a);
        CQV_PostscriptVM_Object* pb = pSystem->Get(b);
        ASSERT_TRUE(pa && pb) << a;
        EXPECT_EQ(typeid(*pa), typeid(*pb)) << a << " " << b;
    }
    const struct {
        const char* name;
        const char* program;
        const char* expected;
    } cases[] = {
        {"break stops as stop does", "{1 break 2} stopped {3 stop 4} stopped", "[1 true 3 true]"},
        {"shareddict is globaldict", "shareddict globaldict eq", "[true]"},
        {"languagelevel pushes 2", "languagelevel", "[2]"},
        {"a no-op leaves its operands", "1 2 3 setscreen 4 5 6 7 annotatepage", "[1 2 3 4 5 6 7]"},
        {"flush and the printing no-ops", "9 flush = == stack pstack", "[9]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_PostscriptVM vm;
        psvm_test::RunProgram(vm, c.program);
        EXPECT_EQ(psvm_test::FormatStack(vm), c.expected);
        // The stack alone would not show an error raised after the last push, so the error code is
        // checked as well.
        EXPECT_EQ(vm.m_nError, 0);
    }
}

TEST(CQV_PostscriptVM, CategoryDictionary)
{
    CQV_PostscriptVM_Object_DictCategory category("Font");
    EXPECT_EQ(8, category.GetLength());
    CQV_PostscriptVM_Object* pCategory = category.Get("Category");
    ASSERT_NE(nullptr, pCategory);
    EXPECT_EQ(QV_PSVM_TYPE_NAME, pCategory->m_nType);
    EXPECT_EQ("Category", pCategory->m_Text);
    // The value is a literal name, so it would be pushed and not looked up when executed.
    EXPECT_EQ(0, pCategory->m_nExec);
    // The category's FindResource procedure runs the findresource operator.
    CQV_PostscriptVM vm;
    // /K and /ProcSet stay on the stack while the Generic category is fetched and its FindResource
    // procedure is taken out. exec then runs that procedure on the two waiting operands and finds
    // the 5 stored at the start.
    ASSERT_TRUE(RunProgram(vm, "/K 5 /ProcSet defineresource pop "
                               "/K /ProcSet /Generic /Category findresource /FindResource get exec"));
    EXPECT_EQ("[5]", FormatStack(vm));
}

TEST(CQV_PostscriptVM, CyclesAreFreedWithTheInterpreter)
{
    // Regression: a dictionary or array that holds itself was never freed (the leak
    // checker of the sanitizer build reports it at exit).
    CQV_PostscriptVM vm;
    // Makes four self-references: the user dictionary, the current dictionary, array a, and a
    // dictionary left on the stack. In the last, two dup calls give three references; put uses
    // two, as target and as value, and one remains as the expected -dict-. Reference counts alone
    // can't bring such objects to zero.
    ASSERT_TRUE(RunProgram(vm, "userdict /u userdict put currentdict /me currentdict put "
                               "/a 1 array def a 0 a put 5 dict dup dup /self exch put"));
    EXPECT_EQ("[-dict-]", FormatStack(vm));
    EXPECT_GT(vm.GetLiveObjectCount(), 0);
}

TEST(CQV_PostscriptVM, DeeplyNestedArraysAreReleasedWithoutRecursion)
{
    // Regression: releasing arrays nested 50,000 deep recursed once per level and
    // overflowed the native stack.
    CQV_PostscriptVM vm;
    // Each round drops the loop value and wraps the object below it in a new one-element array:
    // the mark is pushed, exch lifts the object above it, and the bracket closes. length then
    // consumes the outermost array, so the whole chain is released during the run.
    ASSERT_TRUE(RunProgram(vm, "null 1 1 50000 { pop [ exch ] } for length"));
    EXPECT_EQ("[1]", FormatStack(vm));
}

namespace {

// Has the signature that pthread_create needs. The interpreter belongs to the test, which joins
// this thread before it looks at the error.
void* RunRecursion(void* pArg)
{
    auto* pVM = static_cast<CQV_PostscriptVM*>(pArg);
    // Each level of f enters a further procedure through exec, so one call adds two nested
    // executions, and nothing in the program ends the recursion.
    RunProgram(*pVM, "/f { 1 pop { f } exec } def f");
    return nullptr;
}

} // namespace

TEST(CQV_PostscriptVM, NestingLimitFitsAWorkerStack)
{
    // Imports run on worker threads: the nesting limit must end a runaway recursion
    // before it uses up a 4 MB thread stack, even in the sanitizer build.
    CQV_PostscriptVM vm;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // Set explicitly because the default thread stack may be larger, and the test would then not
    // show that the nesting limit fits in 4 MB.
    pthread_attr_setstacksize(&attr, 4 * 1024 * 1024);
    pthread_t thread;
    // Asserted because joining a thread that was never created is undefined.
    ASSERT_EQ(0, pthread_create(&thread, &attr, RunRecursion, &vm));
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_STREQ("execstackoverflow", CQV_PostscriptVM::ErrorName(vm.m_nError));
}

TEST(CQV_PostscriptVM, InterpretersOnTwoThreadsDoNotShareState)
{
    // Imports may run side by side: each interpreter keeps its own dictionaries,
    // random generator and object registry.
    auto run = [](const char* program, std::string* pStack) {
        CQV_PostscriptVM vm;
        RunProgram(vm, program);
        *pStack = FormatStack(vm);
    };
    std::string first, second;
    // Both programs use the name n, so a shared dictionary would disturb the results. This one
    // adds 1 to 2000, which is 2000 * 2001 / 2 = 2001000; the other starts at 1 and counts 2000
    // steps to 2001.
    std::thread a(run, "/n 0 def 1 1 2000 { n add /n exch def } for 5 srand n", &first);
    std::thread b(run, "/n 1 def 1 1 2000 { pop /n n 1 add def } for 9 srand n", &second);
    a.join();
    b.join();
    EXPECT_EQ("[2001000]", first);
    EXPECT_EQ("[2001]", second);
}

// The operator dictionaries a run leaves as they were built serve the next run on the
// thread; whatever a run did to them, the next one sees the operators as made.
TEST(CQV_PostscriptVM, ARunSeesNothingTheRunBeforeDidToTheOperators)
{
    const struct {
        const char* what;
        const char* program;
    } cases[] = {
        {"nothing", "1 pop"},
        {"an operator made literal", "/add load cvlit pop"},
        {"an operator made read-only", "/add load executeonly pop /add load noaccess pop"},
        {"an operator kept after the run", "/keep /add load def /moveto load /add load"},
        {"an entry replaced", "systemdict /add /sub load put"},
        {"an entry removed", "systemdict /add undef systemdict /moveto undef"},
        {"an entry added", "systemdict /add2 { add } put"},
        {"the language level changed", "systemdict /languagelevel get 1 add pop"},
        {"a name defined over the Illustrator operators", "/moveto { pop pop } def currentdict /add { pop } put"},
        {"the dictionary held by itself", "systemdict /me systemdict put"},
        {"the dictionary left on the stack", "systemdict"},
    };
    // Each part watches for one kind of damage: the sum for a replaced add, xcheck for one made
    // literal, rcheck for reduced access, the type of moveto for a redefinition, and the last word
    // for a changed level.
    const std::string check = "2 3 add /add load xcheck /add load rcheck /moveto load type languagelevel";
    // As a thread's first run sees them, built afresh.
    std::string fresh;
    // A new thread has had no earlier run, so nothing can be left over for it. The join must come
    // before fresh is read.
    std::thread([&] {
        CQV_PostscriptVM vm;
        RunProgram(vm, check);
        fresh = FormatStack(vm);
    }).join();
    // Checks the baseline against fixed text, because comparing later runs with a wrong baseline
    // would prove nothing.
    ASSERT_EQ("[5 true true /operatortype 2]", fresh);
    // The second round repeats the rows after all the changes were made once, so even the first
    // row then follows a run that kept the system dictionary on its stack.
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            {
                // The inner block destroys this interpreter before the next is built, so its
                // dictionaries are already given back when the checking run looks for some to
                // reuse.
                CQV_PostscriptVM vm;
                RunProgram(vm, c.program);
            }
            CQV_PostscriptVM vm;
            RunProgram(vm, check);
            EXPECT_EQ(fresh, FormatStack(vm));
        }
}

// Random programs from the operator vocabulary: whatever they do, the interpreter
// ends them with a result and leaks nothing.
TEST(CQV_PostscriptVM, RandomProgramsEndCleanly)
{
    // Braces, brackets and marks are drawn one by one, so many programs are unbalanced. Large and
    // negative numbers reach operators that expect sizes or counts, and quit can end a program
    // anywhere.
    static const char* const kWords[] = {
        "add", "sub", "mul", "div", "idiv", "mod", "neg", "abs", "sqrt", "exp", "ln", "atan", "cos", "round",
        "eq", "ne", "lt", "gt", "and", "or", "xor", "not", "bitshift", "dup", "exch", "pop", "copy", "index",
        "roll", "clear", "count", "mark", "cleartomark", "counttomark", "array", "string", "dict", "get", "put",
        "getinterval", "putinterval", "length", "aload", "astore", "forall", "begin", "end", "def", "load",
        "store", "where", "known", "currentdict", "userdict", "exec", "if", "ifelse", "for", "repeat", "loop",
        "exit", "stop", "stopped", "type", "cvx", "cvlit", "cvi", "cvr", "cvn", "cvs", "cvrs", "search",
        "anchorsearch", "token", "save", "restore", "bind", "null", "true", "false", "0", "1", "2", "3", "-1",
        "7", "1000000", "-2147483648", "9223372036854775807", "2.5", "-0.5", "1e300", "(abc)", "()", "/a",
        "/b", "a", "b", "{", "}", "[", "]", "<<", ">>", "<41>", "//add", "dictstack", "defineresource",
        "findresource", "/ProcSet", "internaldict", "version", "languagelevel", "quit", "10 string", "3 array"};
    const int kWordCount = sizeof kWords / sizeof kWords[0];
    // The standard fixes this generator's sequence for a given seed, so a failing program comes up
    // again in the next run.
    std::mt19937 random(12345);
    int nRuns = 0;
    for (int nProgram = 0; nProgram < 300; ++nProgram) {
        std::string program;
        // Between 5 and 64 vocabulary entries, some of which are two words, such as "10 string".
        const int nLength = 5 + static_cast<int>(random() % 60);
        for (int i = 0; i < nLength; ++i) {
            program += kWords[random() % kWordCount];
            program += ' ';
        }
        SCOPED_TRACE(program);
        CQV_PostscriptVM vm;
        QV_PSVM_LIMITS limits;
        // Small limits keep endless loops and large allocations short across the 300 programs.
        limits.nMaxOperations = 20'000;
        limits.nMaxAllocation = 100'000;
        vm.SetLimits(limits);
        // The result is not checked, since ending with an error is as acceptable as success; what
        // counts is that the call returns within its operation limit.
        psvm_test::RunProgram(vm, program);
        EXPECT_LE(vm.GetOperationCount(), limits.nMaxOperations + 1);
        ++nRuns;
    }
    EXPECT_EQ(300, nRuns);
}
