// The tests' plain python3 command lines run through the shared interpreter as the
// shell runs them: the same output, standard error where it went, exit status,
// working folder and environment; any other command line still goes to the shell.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/CommandOutput.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestTempDir.h"

namespace python_command {

constexpr const char* kScript = R"(import os, sys
what = sys.argv[1]
if what == "args":
    print("|".join(sys.argv[2:]))
elif what == "status":
    print("leaving"); sys.exit(int(sys.argv[2]))
elif what == "errors":
    print("out"); sys.stdout.flush(); print("err", file=sys.stderr); sys.stderr.flush(); print("out again")
elif what == "where":
    print(os.getcwd()); print(os.environ.get("PYTHON_COMMAND_TEST", "unset"))
elif what == "message":
    sys.exit("said why")
elif what == "raise":
    raise ValueError("raised")
elif what == "main":
    print(__name__, os.path.basename(sys.argv[0]), os.path.basename(sys.path[0]))
)";

// What the shell gives for the command, with standard error when joined.
std::string ThroughShell(const std::string& command, bool joinErrors, int* pStatus)
{
    std::string out;
    FILE* pipe = popen((command + (joinErrors ? " 2>&1" : "")).c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    const int status = pclose(pipe);
    *pStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

class PythonCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Script = m_Dir.Write("tool folder/check.py", kScript);
        m_Call = "/usr/bin/python3 '" + m_Script + "' ";
    }
    mivora_test::TempDir m_Dir;
    std::string m_Script, m_Call;
};

// Each plain call is taken by the interpreter and answers as the shell's python3 does.
TEST_F(PythonCommandTest, PlainCallsAnswerAsTheShellDoes)
{
    const struct {
        const char* name;
        std::string args;
        bool joinErrors;
        bool lastLineOnly;  // a traceback names the interpreter's own frames
    } cases[] = {
        {"quoted words", "args 'two words' plain=1 'it''s' ''", true, false},
        {"exit status", "status 3", true, false},
        {"errors joined", "errors", true, false},
        {"errors apart", "errors", false, false},
        {"message", "message", true, false},
        {"exception", "raise", true, true},
        {"main module", "main", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string command = m_Call + c.args;
        int shellStatus = -2, status = -2;
        const std::string shell = ThroughShell(command, c.joinErrors, &shellStatus);
        std::string out;
        ASSERT_TRUE(mivora_test::RunPythonCommand(command, c.joinErrors, out, &status));
        EXPECT_EQ(status, shellStatus);
        if (c.lastLineOnly) {
            ASSERT_FALSE(out.empty());
            auto last = [](const std::string& s) {
                const std::string t = s.substr(0, s.find_last_not_of('\n') + 1);
                return t.substr(t.rfind('\n') + 1);
            };
            EXPECT_EQ(last(out), last(shell));
        } else {
            EXPECT_EQ(out, shell);
        }
    }
    // The two helpers give what they gave through the shell.
    int status = -2;
    EXPECT_EQ(mivora_test::RunCommand(m_Call + "status 4", &status), "leaving\n");
    EXPECT_EQ(status, 4);
    std::string out;
    const int wait = mivora_test::RunAndRead(m_Call + "status 5", out);
    EXPECT_TRUE(WIFEXITED(wait));
    EXPECT_EQ(WEXITSTATUS(wait), 5);
    EXPECT_EQ(out, "leaving\n");
}

// The script runs in the test's working folder and environment of the moment.
TEST_F(PythonCommandTest, TheScriptSeesTheTestsFolderAndEnvironment)
{
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    int status = -1;
    mivora_test::RunCommand(m_Call + "where", &status);  // the interpreter is up before the change
    ASSERT_EQ(chdir(m_Dir.path.c_str()), 0);
    setenv("PYTHON_COMMAND_TEST", "set now", 1);
    std::string out;
    ASSERT_TRUE(mivora_test::RunPythonCommand(m_Call + "where", true, out, &status));
    unsetenv("PYTHON_COMMAND_TEST");
    ASSERT_EQ(chdir(before), 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, m_Dir.path + "\nset now\n");
}

// A forked copy of the test program runs its scripts through the shell; the original
// keeps the interpreter, which still answers it.
TEST_F(PythonCommandTest, AForkedCopyLeavesTheInterpreterToTheOriginal)
{
    int status = -1;
    mivora_test::RunCommand(m_Call + "status 0", &status);
    ASSERT_EQ(status, 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::string out;
        int childStatus = -2;
        const bool taken = mivora_test::RunPythonCommand(m_Call + "args copy", true, out, &childStatus);
        const std::string shell = mivora_test::RunCommand(m_Call + "args copy", &childStatus);
        _exit(!taken && shell == "copy\n" && childStatus == 0 ? 0 : 1);
    }
    int wait = 0;
    ASSERT_EQ(waitpid(pid, &wait, 0), pid);
    EXPECT_TRUE(WIFEXITED(wait) && WEXITSTATUS(wait) == 0);
    std::string out;
    EXPECT_TRUE(mivora_test::RunPythonCommand(m_Call + "args original", true, out, &status));
    EXPECT_EQ(out, "original\n");
    EXPECT_EQ(status, 0);
}

// While the test catches its own standard error, a script's goes there too: through the
// shell, as the interpreter writes to the one it started with.
TEST_F(PythonCommandTest, AScriptsErrorsReachTheTestsCaughtStandardError)
{
    int status = -1;
    mivora_test::RunCommand(m_Call + "status 0", &status);
    ASSERT_EQ(status, 0);
    const std::string caught = m_Dir.File("caught.txt");
    const int file = ::open(caught.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(file, 0);
    std::fflush(stderr);
    const int saved = ::dup(2);
    ::dup2(file, 2);
    std::string out;
    int taken = -2;
    const bool routed = mivora_test::RunPythonCommand(m_Call + "errors", false, out, &taken);
    const int wait = mivora_test::RunAndRead(m_Call + "errors", out);
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    ::close(file);
    EXPECT_FALSE(routed);
    EXPECT_EQ(wait, 0);
    EXPECT_EQ(out, "out\nout again\n");
    EXPECT_EQ(mivora_test::TempDir::Read(caught), "err\n");
}

// What the shell would read otherwise is left to it, and still runs there.
TEST_F(PythonCommandTest, OtherCommandLinesGoToTheShell)
{
    const std::string lines[] = {
        m_Call + "args a | tr a b",
        m_Call + "args \"$HOME\"",
        m_Call + "args a > '" + m_Dir.File("out.txt") + "'",
        "/usr/bin/python3 -c 'print(1)'",
        "python3 '" + m_Script + "' args a",
        "/usr/bin/python3 '" + m_Dir.File("missing.py") + "'",
        m_Call + "args a && true",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        std::string out;
        int status = -2;
        EXPECT_FALSE(mivora_test::RunPythonCommand(line, true, out, &status));
    }
    int status = -2;
    EXPECT_EQ(mivora_test::RunCommand(m_Call + "args a | tr a b", &status), "b\n");
    EXPECT_EQ(status, 0);
}

}  // namespace python_command
