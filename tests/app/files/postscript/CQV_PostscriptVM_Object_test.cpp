/*
 * Exercises the interpreter's parts from the bottom up: single objects and their reference counts,
 * the operand and dictionary stacks, the scanner, and the loop that runs a whole file by header
 * and sections. The object and stack tests call methods directly and must Release every reference
 * they still hold; an object passed to SetAt, Push or Put is handed over and not released here.
 * The scanner and run-loop tests hand text to a new interpreter through RunProgram or RunText
 * instead. They then compare the operand stack, printed bottom first by FormatStack, with an
 * expected string.
 */
#include "app/files/postscript/CQV_PostscriptVM.h"
#include "app/files/postscript/CQV_PostscriptVM_Object.h"
#include "app/files/postscript/CQV_PostscriptVM_GStateStack.h"
#include "app/files/postscript/CQV_PostscriptVM_Object_Dict.h"
#include "app/files/postscript/CQV_PostscriptVM_Object_Operator.h"
#include "app/files/postscript/CQV_PostscriptVM_Stack.h"
#include "tests/app/files/postscript/PostscriptVMTest_p.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

using psvm_test::Format;
using psvm_test::FormatStack;
using psvm_test::RunProgram;
using psvm_test::RunText;

// The integer's copy is a separate object, so setting it to 9 leaves the source at 5. The array's
// copy is the same pointer with its count raised to 2, which is why two Release calls follow.
TEST(CQV_PostscriptVM_Object, CopySharesCompositesOnly)
{
    auto* pInt = new CQV_PostscriptVM_Object_Int(5);
    CQV_PostscriptVM_Object* pIntCopy = pInt->Copy();
    pIntCopy->SetInt(9);
    EXPECT_EQ(5, pInt->GetInt());
    pIntCopy->Release();
    pInt->Release();

    auto* pArray = new CQV_PostscriptVM_Object_Array(2);
    CQV_PostscriptVM_Object* pArrayCopy = pArray->Copy();
    EXPECT_EQ(pArray, pArrayCopy);
    EXPECT_EQ(2, pArray->m_nRefCount);
    pArrayCopy->Release();
    pArray->Release();
}

// Every kind of the class tree, by the suffix after the object prefix: its type
// code, whether a copy shares it (composites) or duplicates it (simple kinds), and
// the kind its clone has.
TEST(CQV_PostscriptVM_Object, KindsOfTheClassTree)
{
// Builds a lambda without captures, which converts to the plain function pointer pfnMake. The cast
// gives every lambda the same return type although each creates a different class, and an empty
// argument list yields a default construction.
#define QV_KIND(Suffix, ...) [] { return static_cast<CQV_PostscriptVM_Object*>(new CQV_PostscriptVM_Object##Suffix(__VA_ARGS__)); }
    struct Kind {
        const char* name;
        CQV_PostscriptVM_Object* (*pfnMake)();
        int32_t nType;
        bool bShared;     // Copy returns the object itself
        // Equals nType in every row but the string's: a string has type 15, while its clone has
        // type 9, the code of an array.
        int32_t nCloneType;
        bool bCloneShared = false;  // a clone is what a copy is
    };
    const Kind kinds[] = {
        {"null", QV_KIND(_Null), 6, false, 6},
        {"boolean", QV_KIND(_Boolean, 1), 1, false, 1},
        {"integer", QV_KIND(_Int, 3), 3, false, 3},
        {"real", QV_KIND(_Real, 2.5), 8, false, 8},
        {"name", QV_KIND(_Name, "n", 1), 5, false, 5},
        {"mark", QV_KIND(_Mark, "["), 4, false, 4},
        {"comment", QV_KIND(_Comment, "% a remark"), 16, false, 16},
        {"structured comment", QV_KIND(_CommentStructured, "%%EOF"), 17, true, 17},
        {"array", QV_KIND(_Array, 2), 9, true, 9},
        {"procedure", QV_KIND(_Proc), 9, true, 9},
        {"string", QV_KIND(_String, std::string("abc")), 15, true, 9},
        {"dictionary", QV_KIND(_Dict, "d"), 10, true, 10},
        {"operator", QV_KIND(_Operator), 7, false, 7},
        {"file", QV_KIND(_File), 11, true, 11, true},
        {"save", QV_KIND(_Save), 14, true, 14, true},
    };
#undef QV_KIND
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        CQV_PostscriptVM_Object* p = k.pfnMake();
        EXPECT_EQ(p->m_nType, k.nType);
        EXPECT_EQ(p->m_nRefCount, 1);
        CQV_PostscriptVM_Object* pCopy = p->Copy();
        // A shared object comes back as the same pointer with one more reference. A simple kind
        // comes back as a new object of the same dynamic class, with equal executable flag and
        // integer value.
        if (k.bShared) {
            EXPECT_EQ(pCopy, p);
            EXPECT_EQ(p->m_nRefCount, 2);
        } else {
            EXPECT_NE(pCopy, p);
            EXPECT_EQ(typeid(*pCopy), typeid(*p));
            EXPECT_EQ(pCopy->m_nExec, p->m_nExec);
            EXPECT_EQ(pCopy->GetInt(), p->GetInt());
        }
        // One Release balances Copy in both branches: it drops either the added reference or the
        // duplicate, so p is back at a count of 1 before it is cloned.
        pCopy->Release();
        CQV_PostscriptVM_Object* pClone = p->Clone();
        ASSERT_NE(pClone, nullptr);
        // Separates Clone from Copy: arrays and dictionaries are shared by Copy but must come back
        // from Clone as different objects, while file and save objects are shared by both.
        EXPECT_EQ(pClone == p, k.bCloneShared);
        EXPECT_EQ(pClone->m_nType, k.nCloneType);
        pClone->Release();
        p->Release();
    }
    // A graphics state is an object of its own kind.
    auto* pState = new CQV_PostscriptVM_Object_GState();
    EXPECT_EQ(pState->m_nType, 12);
    pState->Release();
}

TEST(CQV_PostscriptVM_Object, IntervalsShareCells)
{
    auto* pArray = new CQV_PostscriptVM_Object_Array(4);
    for (int i = 0; i < 4; ++i)
        pArray->SetAt(i, new CQV_PostscriptVM_Object_Int(i + 1));
    // Start plus count must stay within the length: 1 + 4 = 5 exceeds the 4 cells, so no interval
    // is made.
    EXPECT_EQ(nullptr, pArray->GetInterval(1, 4));
    CQV_PostscriptVM_Object_Array* pInterval = pArray->GetInterval(1, 3);
    ASSERT_NE(nullptr, pInterval);
    // Index 0 of the interval is cell 1 of the source, so the 9 replaces the 2 there and shows
    // through both objects.
    pInterval->SetAt(0, new CQV_PostscriptVM_Object_Int(9));
    EXPECT_EQ("[1 9 3 4]", Format(pArray));
    // The interval keeps its cells alive after the source is gone.
    pArray->Release();
    EXPECT_EQ("[9 3 4]", Format(pInterval));
    pInterval->Release();

    auto* pString = new CQV_PostscriptVM_Object_String(std::string("abcd"));
    CQV_PostscriptVM_Object_Array* pTail = pString->GetInterval(2, 2);
    ASSERT_NE(nullptr, pTail);
    EXPECT_EQ("cd", pTail->GetText());
    // Strings keep the same bound as arrays: 3 + 2 = 5 is past the 4 characters, whereas 2 + 2
    // above just fits.
    EXPECT_EQ(nullptr, pString->GetInterval(3, 2));
    pTail->Release();
    pString->Release();
}

TEST(CQV_PostscriptVM_Object, StringTextAndNumbers)
{
    auto* pString = new CQV_PostscriptVM_Object_String(std::string("abc"));
    // SetText overwrites from the start and keeps the rest, so "x" over "abc" gives "xbc" and not
    // "x".
    pString->SetText("x");
    EXPECT_EQ("xbc", pString->GetText());
    pString->SetText("12ab");
    // The number is taken from the leading digits; the letters after 12 end it without an error.
    EXPECT_EQ(12, pString->GetInt());
    pString->Release();
    CQV_PostscriptVM_Object_Real real(-2.7);
    // Conversion truncates toward zero; rounding down would give -3.
    EXPECT_EQ(-2, real.GetInt());
    // Reals beyond the integer range saturate instead of overflowing the conversion.
    CQV_PostscriptVM_Object_Real huge(1e300);
    EXPECT_EQ(INT64_MAX, huge.GetInt());
}

TEST(CQV_PostscriptVM_Object, StructuredCommentKinds)
{
    // Near misses stand beside real keywords, so matching by prefix would fail: "%%Page:" gives 9
    // but "%%Pages:" gives 1, and "%AI5_EndLayer" gives 20 with its two dashes but 1 without them.
    struct Case {
        const char* text;
        int32_t nKind;
    } const cases[] = {
        {"%%BeginProlog", 3}, {"%%EndProlog", 4},  {"%%BeginResource:", 5}, {"%%Page:", 9},
        {"%%Pages:", 1},      {"%%EOF", 17},       {"%%EndComments", 2},     {"%AI5_BeginLayer", 19},
        {"%AI5_EndLayer--", 20}, {"%AI5_EndLayer", 1}, {"%AI8_BeginRaster", 23}, {"%%", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CQV_PostscriptVM_Object_CommentStructured comment(c.text);
        EXPECT_EQ(c.nKind, comment.m_nKind);
    }
    CQV_PostscriptVM_Object_CommentStructured layer("%AI5_BeginLayer");
    // The digit after "%AI" is split off as the version and the text after the underscore becomes
    // the keyword.
    EXPECT_EQ(5, layer.m_nAiVersion);
    EXPECT_EQ("BeginLayer", layer.m_AiKeyword);
}

TEST(CQV_PostscriptVM_Stack, RollCopyIndexAndMarks)
{
    // Clears first, so every check starts from exactly the listed values, the last of them on top.
    auto fill = [](CQV_PostscriptVM_Stack& stack, std::initializer_list<int> values) {
        stack.Clear();
        for (int v : values)
            stack.Push(new CQV_PostscriptVM_Object_Int(v));
    };
    // Joins the objects bottom first with no separator, which stays unambiguous because the values
    // used here have one digit.
    auto text = [](const CQV_PostscriptVM_Stack& stack) {
        std::string s;
        for (int64_t i = 0; i < stack.GetCount(); ++i)
            s += Format(stack.GetAt(i));
        return s;
    };
    CQV_PostscriptVM_Stack stack;
    fill(stack, {1, 2, 3});
    // A positive count moves the top object to the bottom of the group, 1 2 3 to 3 1 2. A negative
    // count moves the bottom object to the top.
    EXPECT_TRUE(stack.Roll(3, 1));
    EXPECT_EQ("312", text(stack));
    fill(stack, {1, 2, 3});
    EXPECT_TRUE(stack.Roll(3, -1));
    EXPECT_EQ("231", text(stack));
    // A group larger than the stack or of negative size is refused with false.
    EXPECT_FALSE(stack.Roll(4, 1));
    EXPECT_FALSE(stack.Roll(-1, 1));
    // A huge rotation count costs one rotation.
    fill(stack, {1, 2, 3});
    // 3000000001 leaves a remainder of 1 when divided by 3, so the result must equal Roll(3, 1).
    // The count does not fit 32 bits.
    EXPECT_TRUE(stack.Roll(3, 3000000001));
    EXPECT_EQ("312", text(stack));
    fill(stack, {1, 2, 3});
    EXPECT_TRUE(stack.CopyTop(2));
    EXPECT_EQ("12323", text(stack));
    EXPECT_FALSE(stack.CopyTop(-1));
    // Five objects are on the stack here; counted from 0 at the top, 4 is the last valid index.
    EXPECT_FALSE(stack.Index(5));
    fill(stack, {1});
    stack.Push(new CQV_PostscriptVM_Object_Mark("["));
    stack.Push(new CQV_PostscriptVM_Object_Int(2));
    stack.Push(new CQV_PostscriptVM_Object_Int(3));
    EXPECT_EQ(2, stack.CountToMark());
    // PopArray takes the two objects above the mark in their stack order and removes the mark too,
    // so just the 1 beneath it remains.
    CQV_PostscriptVM_Object_Array* pArray = stack.PopArray();
    ASSERT_NE(nullptr, pArray);
    EXPECT_EQ("[2 3]", Format(pArray));
    pArray->Release();
    EXPECT_EQ("1", text(stack));
    // With no mark left the call returns null, but it still empties the stack: the 1 is gone
    // afterwards.
    EXPECT_EQ(nullptr, stack.PopArray());
    EXPECT_EQ(0, stack.GetCount());
}

TEST(CQV_PostscriptVM_Object_Dict, KeysAndNames)
{
    CQV_PostscriptVM_Object_Dict first, second;
    // Dictionaries built without a name get a generated one that starts with an underscore and
    // differs between the two.
    EXPECT_EQ('_', first.m_Text[0]);
    EXPECT_NE(first.m_Text, second.m_Text);
    CQV_PostscriptVM_Object_Name nameKey("a", 0);
    CQV_PostscriptVM_Object_String* pStringKey = new CQV_PostscriptVM_Object_String(std::string("a"));
    // A name and a string with the same text address one entry, so the second put replaces 1 with
    // 2 and the length stays 1. The value is handed over but the key is not, hence the Release of
    // pStringKey.
    first.PutObject(&nameKey, new CQV_PostscriptVM_Object_Int(1));
    first.PutObject(pStringKey, new CQV_PostscriptVM_Object_Int(2));
    pStringKey->Release();
    EXPECT_EQ(1, first.GetLength());
    EXPECT_EQ(2, first.Get("a")->GetInt());
    first.Put("b", new CQV_PostscriptVM_Object_Int(3));
    std::string key;
    EXPECT_EQ(2, first.GetAt(0, &key)->GetInt());
    EXPECT_EQ("a", key);
    EXPECT_TRUE(first.Remove("a"));
    EXPECT_FALSE(first.Remove("a"));
}

TEST(CQV_PostscriptVM_DictStack, AbbreviationsFallBackToTheirOperators)
{
    CQV_PostscriptVM_DictStack stack;
    ASSERT_TRUE(stack.Init());
    stack.m_pSystemDict->Put("fill", new CQV_PostscriptVM_Object_Int(1));
    CQV_PostscriptVM_Object_Dict* pFound = nullptr;
    // No dictionary defines "f", so Lookup falls back to "fill" and reports the dictionary in
    // which it found that entry.
    ASSERT_NE(nullptr, stack.Lookup("f", &pFound));
    EXPECT_EQ(stack.m_pSystemDict, pFound);
    // A definition of the abbreviation itself wins.
    stack.m_pUserDict->Put("f", new CQV_PostscriptVM_Object_Int(5));
    EXPECT_EQ(5, stack.Lookup("f")->GetInt());
    EXPECT_EQ(nullptr, stack.Lookup("nothing"));
    // Store replaces the value in the dictionary that already defines the name, here the user
    // dictionary.
    EXPECT_TRUE(stack.Store("f", new CQV_PostscriptVM_Object_Int(6)));
    EXPECT_EQ(6, stack.m_pUserDict->Get("f")->GetInt());
    CQV_PostscriptVM_Object* pUnstored = new CQV_PostscriptVM_Object_Int(7);
    // When no dictionary defines the name, Store returns false and does not take the object, so
    // the caller must release it.
    EXPECT_FALSE(stack.Store("nothing", pUnstored));
    pUnstored->Release();
    EXPECT_EQ(stack.m_pUserDict, stack.FindDict("userdict"));
}

// Radix numbers are integers, as 16#ff gives 15 * 16 + 15 = 255, while 0x10 arrives as the real
// 16.0. Undefined names stay on the stack as objects. Strings keep their source spelling: the
// backslash remains, and hex digits lose their spaces but are not decoded.
TEST(CQV_PostscriptVM_Scanner, Tokens)
{
    struct Case {
        const char* name;
        const char* program;
        const char* stack;
    } const cases[] = {
        {"radix and reals", "16#ff 1e3 0x10 2#101", "[255 1000.0 16.0 5]"},
        {"names", "/abc abc 12abc", "[/abc abc 12abc]"},
        {"nested string", "(a(b)c)", "[(a(b)c)]"},
        {"escaped parenthesis stays", "(a\\)b)", "[(a\\)b)]"},
        {"hex string keeps digits", "<48 65>", "[(4865)]"},
        {"dict literal ends plain token", "<< /Key 5>> /Key get", "[5]"},
        {"slash before bracket", "/[ /]", "[/[ /]]"},
        {"immediate name", "/x 5 def { //x x }", "[{5 x}]"},
        {"immediate device name stays", "{ //DeviceRGB }", "[{DeviceRGB}]"},
        {"string over lines", "(a\nb)", "[(a\nb)]"},
        {"procedure over lines", "{ 1\n2 }", "[{1 2}]"},
        {"comment in procedure ignored when run", "{ 1 % note\n 2 } exec", "[1 2]"},
        {"huge integer becomes real", "99999999999999999999 type /realtype eq", "[true]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new interpreter for each row keeps definitions such as /x from reaching the next one.
        CQV_PostscriptVM vm;
        RunProgram(vm, c.program);
        EXPECT_EQ(c.stack, FormatStack(vm));
    }
}

TEST(CQV_PostscriptVM_Scanner, DeepNestingIsRefused)
{
    // Regression: procedures nested thousands deep recursed in the scanner without
    // bound and could overflow the native stack.
    CQV_PostscriptVM vm;
    // The text holds nothing but opening braces, so no operator runs and the error can come from
    // scanning alone.
    EXPECT_FALSE(RunProgram(vm, std::string(100000, '{')));
    EXPECT_STREQ("limitcheck", CQV_PostscriptVM::ErrorName(vm.m_nError));
}

TEST(CQV_PostscriptVM, RunLoopSectionsAndHeader)
{
    // Result and stack are checked separately because a failed run may still leave operands:
    // without %%EOF or %%Trailer the run returns false and yet keeps [1 2]. The preview row puts a
    // broken "%!PS-Adob" directly before the real header, so the search must recover from a
    // partial match. A failing setup loses its own operands and resumes after its section; a
    // failing page ends everything.
    struct Case {
        const char* name;
        const char* text;
        bool bResult;
        const char* stack;
    } const cases[] = {
        {"no header", "1 2 add\n%%EOF\n", false, "[]"},
        {"preview bytes before header", "\x01\x02junk%!PS-Adob%!PS-Adobe-3.0\n%%EndComments\n1\n%%EOF\n", true, "[1]"},
        {"missing EOF at top level", "%!PS-Adobe-3.0\n%%EndComments\n1 2\n", false, "[1 2]"},
        // The run goes on after a failing setup; its code stays and the result says so.
        {"setup failure is skipped", "%!PS-Adobe-3.0\n%%EndComments\n%%BeginSetup\n1 add 5\n%%EndSetup\n7\n%%EOF\n",
         false, "[7]"},
        {"page failure ends run", "%!PS-Adobe-3.0\n%%EndComments\n%%Page: 1 1\n1 add 5\n%%PageTrailer\n7\n%%EOF\n",
         false, "[]"},
        {"raster is skipped", "%!PS-Adobe-3.0\n%%EndComments\n%AI5_BeginRaster\n1 2\n%AI5_EndRaster\n3\n%%EOF\n",
         true, "[3]"},
        {"trailer ends run", "%!PS-Adobe-3.0\n%%EndComments\n1\n%%Trailer\n2\n", true, "[1]"},
        {"header ends at first name", "%!PS-Adobe-3.0\n%%Title: x\nnull\n%%EOF\n", true, "[null]"},
        {"stray close brace", "%!PS-Adobe-3.0\n%%EndComments\n1 }\n2\n%%EOF\n", false, "[1]"},
        {"client injection is skipped",
         "%!PS-Adobe-3.0\n%%EndComments\n%ADOBeginClientInjection: DocumentSetup Start\n1 2\n"
         "%ADOEndClientInjection: DocumentSetup Start\n3\n%%EOF\n",
         true, "[3]"},
        {"include resource pushes dict",
         "%!PS-Adobe-3.0\n%%EndComments\n%%IncludeResource: procset Mine\n/q 1 def currentdict /q known\n%%EOF\n",
         true, "[true]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_PostscriptVM vm;
        EXPECT_EQ(c.bResult, RunText(vm, c.text));
        EXPECT_EQ(c.stack, FormatStack(vm));
    }
}

TEST(CQV_PostscriptVM, BoundingBoxFromHeader)
{
    CQV_PostscriptVM vm;
    ASSERT_TRUE(RunText(vm, "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 612.5 792\n"
                            "%%HiResBoundingBox: 0 0 612.5 792.25\n%%EndComments\n%%EOF\n"));
    ASSERT_NE(nullptr, vm.m_pBoundingBox);
    // The integer box drops the fraction of 612.5. The 792.25 of the high-resolution line reaches
    // fTop, while nTop stays 792.
    EXPECT_EQ(612, vm.m_pBoundingBox->nRight);
    EXPECT_EQ(792, vm.m_pBoundingBox->nTop);
    EXPECT_DOUBLE_EQ(792.25, vm.m_pBoundingBox->fTop);
}
