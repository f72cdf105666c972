// Random programs from the operator vocabulary: whatever they do, the interpreter
// ends them with a result and leaks nothing.
#include "app/files/CQV_PostscriptVM.h"
#include "tests/app/files/PostscriptVMTest_p.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

// Strings random words together into 300 programs and runs each in an interpreter of its own, so
// no program inherits another's stack or dictionaries. Most of them are nonsense, with unmatched
// braces or missing operands, and their results are not compared with anything. The test asks that
// each run returns and stays within its operation limit.
TEST(CQV_PostscriptVM, RandomProgramsEndCleanly)
{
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
    // The fixed seed gives the same programs on each run. Adding or moving a word in the list
    // changes them all.
    std::mt19937 random(12345);
    int nRuns = 0;
    for (int nProgram = 0; nProgram < 300; ++nProgram) {
        std::string program;
        const int nLength = 5 + static_cast<int>(random() % 60);
        for (int i = 0; i < nLength; ++i) {
            program += kWords[random() % kWordCount];
            program += ' ';
        }
        SCOPED_TRACE(program);
        CQV_PostscriptVM vm;
        QV_PSVM_LIMITS limits;
        // A loop without an exit would otherwise never return.
        limits.nMaxOperations = 20'000;
        limits.nMaxAllocation = 100'000;
        vm.SetLimits(limits);
        psvm_test::RunProgram(vm, program);
        // The extra one leaves room for the operation that goes past the limit to be counted
        // itself.
        EXPECT_LE(vm.GetOperationCount(), limits.nMaxOperations + 1);
        ++nRuns;
    }
    EXPECT_EQ(300, nRuns);
}
