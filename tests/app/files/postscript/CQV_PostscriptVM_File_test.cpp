// The file and filter operators: programs read their own text and decode the
// data they carry. Each row once failed: these operators were stubs that read
// nothing.
#include "app/files/postscript/CQV_PostscriptVM.h"
#include "tests/app/files/postscript/PostscriptVMTest_p.h"

#include <gtest/gtest.h>

#include <string>

namespace psvm_file_test {
namespace {

using psvm_test::FormatStack;
using psvm_test::RunProgram;

struct Case {
    const char* name;
    const char* program; // the text after the header; may hold data lines
    const char* stack;
};

// Runs each program; the operand stack and the pictures left out must match.
template <size_t N>
void RunCases(const Case (&cases)[N], int64_t nPictures)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_PostscriptVM vm;
        RunProgram(vm, c.program);
        EXPECT_EQ(FormatStack(vm), c.stack) << CQV_PostscriptVM::ErrorName(vm.m_nError);
        EXPECT_EQ(vm.m_nPicturesLeftOut, nPictures);
    }
}

TEST(CQV_PostscriptVM_File, FiltersAndReaders)
{
    const Case cases[] = {
        {"hex decode", "(48 65 6c6C6f>) /ASCIIHexDecode filter 10 string readstring", "[(Hello) false]"},
        {"hex odd last digit", "(414>) /ASCIIHexDecode filter 10 string readstring", "[(A@) false]"},
        {"ascii85 decode", "(87cURDZ~>) /ASCII85Decode filter 10 string readstring", "[(Hello) false]"},
        {"ascii85 z group", "(z~>) /ASCII85Decode filter 10 string readstring pop length", "[4]"},
        {"run length", "(02616263FD7880>) /ASCIIHexDecode filter /RunLengthDecode filter 20 string readstring",
         "[(abcxxxx) false]"},
        {"flate", "(789cf348cdc9c957f040270161030831>) /ASCIIHexDecode filter /FlateDecode filter 40 string "
                  "readstring",
         "[(Hello Hello Hello Hello) false]"},
        // The example of the language reference: "-----A---B".
        {"lzw", "(800B6050220C0C8501>) /ASCIIHexDecode filter /LZWDecode filter 20 string readstring",
         "[(-----A---B) false]"},
        {"subfile up to a string", "currentfile 0 (END) /SubFileDecode filter 100 string readstring\nabcEND",
         "[(abc) false]"},
        {"subfile passes counted occurrences", "currentfile 1 (X) /SubFileDecode filter 10 string readstring\naXbX",
         "[(aXb) false]"},
        {"subfile of a byte count", "(abcdef) 4 () /SubFileDecode filter 10 string readstring", "[(abcd) false]"},
        {"readstring fills the string", "currentfile 3 string readstring\nabcxyz pop", "[(abc) true]"},
        {"readhexstring skips other characters", "currentfile 3 string readhexstring\n41 42\n43", "[(ABC) true]"},
        {"readline", "currentfile 20 string readline\nfirst line", "[(first line) true]"},
        {"read past the end", "(>) /ASCIIHexDecode filter read", "[false]"},
        {"status of a file", "currentfile status (x) status", "[true false]"},
        {"closed file", "(41>) /ASCIIHexDecode filter dup closefile dup status exch read", "[false false]"},
        {"executed filter runs its text", "currentfile 0 (%%EndData) /SubFileDecode filter cvx exec\n1 2 add\n%%EndData",
         "[3]"},
        // Regression: a file of an executed file's text read its freed scanner.
        {"the text of a file that ran is gone",
         "currentfile 0 (%%End) /SubFileDecode filter cvx exec\n/g currentfile def\n%%End\ng read", "[false]"},
        {"ascii85 string", "<~87cURDZ~> dup length", "[(Hello) 5]"},
        {"procedure source", "{ (41) } /ASCIIHexDecode filter 3 string readstring", "[(AAA) true]"},
        {"unknown filter", "(x) /NoSuchDecode filter", "[]"},
    };
    RunCases(cases, 0);
}

// A picture's data is read past, whatever it holds, and the picture counted.
TEST(CQV_PostscriptVM_File, PicturesAreReadPastAndCounted)
{
    const Case cases[] = {
        {"procedure reading hex", "/s 2 string def 2 2 8 [2 0 0 2 0 0] { currentfile s readhexstring pop } image\n"
                                  "00FF00FF\n7",
         "[7]"},
        {"dictionary with an ascii85 filter",
         "<< /ImageType 1 /Width 2 /Height 2 /BitsPerComponent 8 /Decode [0 1] /ImageMatrix [1 0 0 1 0 0] "
         "/DataSource currentfile /ASCII85Decode filter >> image\n(((((%%%%%[[[[[~>\n8",
         "[8]"},
        {"colorimage of three sources", "2 1 8 [1 0 0 1 0 0] (a) (b) (c) true 3 colorimage 9", "[9]"},
        {"imagemask from the program text", "4 1 true [1 0 0 1 0 0] currentfile imagemask\n\x7f" "5", "[5]"},
    };
    RunCases(cases, 1);
}

} // namespace
} // namespace psvm_file_test
