#pragma once
// Runs the tests' Python scripts through one interpreter per test program
// (python_fork_server.py beside this file): the modules they import are loaded once,
// and each script still runs in a process of its own, as `python3 SCRIPT ARGS...`
// would run it. Starting python3 and importing ezdxf was most of a DXF case's time.

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"

extern char** environ;

namespace mivora_test {

class PythonScripts {
public:
    // modules: what the scripts import, loaded before the first script runs.
    explicit PythonScripts(const std::vector<std::string>& modules) : m_Modules(modules) {}
    ~PythonScripts() { Stop(); }
    PythonScripts(const PythonScripts&) = delete;
    PythonScripts& operator=(const PythonScripts&) = delete;

    // The script's exit status (-1 when it did not exit or no interpreter could be
    // started); what it printed on standard output goes into *pOut. quiet drops what
    // it printed on standard error, which otherwise reaches the test's.
    int Run(const std::string& script, const std::vector<std::string>& args, std::string* pOut = nullptr,
            bool quiet = false)
    {
        Script request;
        request.errors = quiet ? "/dev/null" : "";
        return Run(request, script, args, pOut);
    }

    // How a script is run beyond its arguments; empty fields keep the interpreter's.
    struct Script {
        std::string errors;  // a file for its standard error; "&1" joins it to the output
        std::string folder;  // its working folder
        std::string environment;  // NAME=VALUE entries, each ended by a NUL
    };
    int Run(const Script& how, const std::string& script, const std::vector<std::string>& args, std::string* pOut)
    {
        if (!m_Requests && !Start())
            return -1;
        const std::string out = m_Files.File("out.txt");
        std::vector<std::string> fields{out, how.errors, how.folder, how.environment, script};
        fields.insert(fields.end(), args.begin(), args.end());
        std::string request = std::to_string(fields.size()) + "\n";
        for (const std::string& f : fields)
            request += std::to_string(f.size()) + "\n" + f;
        int status = -1;
        if (!Send(request) || std::fscanf(m_Replies, "%d", &status) != 1) {
            // The interpreter is gone: the next script starts another.
            Stop();
            return -1;
        }
        if (pOut)
            *pOut = TempDir::Read(out);
        return status;
    }
    // Whether what the scripts print on standard error reaches the file that is the
    // test's standard error now (the interpreter keeps the one it was started with).
    bool WritesErrorsToOurs() const
    {
        struct stat now{};
        return ::fstat(2, &now) == 0 && now.st_dev == m_ErrorsDevice && now.st_ino == m_ErrorsNode;
    }
    // Whether an interpreter of this process runs or can be started: a forked copy of
    // the test program leaves the original's to it.
    bool Ready()
    {
        if (m_Requests)
            return m_Owner == ::getpid();
        return Start();
    }

    // Runs the script and reads the numbers of its first output line.
    bool ReadNumbers(const std::string& script, const std::vector<std::string>& args, std::vector<double>& numbers,
                     bool quiet = false)
    {
        std::string out;
        if (Run(script, args, &out, quiet) != 0)
            return false;
        numbers.clear();
        const std::string line = out.substr(0, out.find('\n'));
        const char* p = line.c_str();
        char* end = nullptr;
        for (double v = std::strtod(p, &end); end != p; v = std::strtod(p, &end)) {
            numbers.push_back(v);
            p = end;
        }
        return !numbers.empty();
    }

private:
    // An interpreter that died fails the write instead of ending the test program.
    bool Send(const std::string& request)
    {
        sigset_t pipe, old;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, &old);
        const bool sent =
            std::fwrite(request.data(), 1, request.size(), m_Requests) == request.size() && std::fflush(m_Requests) == 0;
        const timespec now{0, 0};
        while (sigtimedwait(&pipe, nullptr, &now) == SIGPIPE) {
        }
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
        return sent;
    }
    bool Start()
    {
        int requests[2], replies[2];
        if (::pipe2(requests, O_CLOEXEC) != 0)
            return false;
        if (::pipe2(replies, O_CLOEXEC) != 0) {
            ::close(requests[0]);
            ::close(requests[1]);
            return false;
        }
        const std::string server = MivoraTestPath("tests/support/python_fork_server.py");
        std::vector<std::string> words{"/usr/bin/python3", server};
        words.insert(words.end(), m_Modules.begin(), m_Modules.end());
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, requests[0], 0);
        posix_spawn_file_actions_adddup2(&actions, replies[1], 1);
        // The interpreter outlives the moment it is started: it takes no signal mask or
        // ignored signal of the thread that happened to start it.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        const bool started = ::posix_spawn(&m_Pid, argv[0], &actions, &attributes, argv.data(), environ) == 0;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        ::close(requests[0]);
        ::close(replies[1]);
        if (!started) {
            ::close(requests[1]);
            ::close(replies[0]);
            m_Pid = -1;
            return false;
        }
        m_Owner = ::getpid();
        struct stat errors{};
        if (::fstat(2, &errors) == 0) {
            m_ErrorsDevice = errors.st_dev;
            m_ErrorsNode = errors.st_ino;
        }
        m_Requests = ::fdopen(requests[1], "w");
        m_Replies = ::fdopen(replies[0], "r");
        return m_Requests && m_Replies;
    }
    // Closing its requests ends the interpreter.
    void Stop()
    {
        if (m_Requests)
            std::fclose(m_Requests);
        if (m_Replies)
            std::fclose(m_Replies);
        m_Requests = m_Replies = nullptr;
        // A forked copy of the test program leaves the interpreter to the original.
        if (m_Pid > 0 && ::getpid() == m_Owner) {
            int status = 0;
            ::waitpid(m_Pid, &status, 0);
        }
        m_Pid = -1;
    }

    std::vector<std::string> m_Modules;
    TempDir m_Files;
    FILE* m_Requests = nullptr;
    FILE* m_Replies = nullptr;
    pid_t m_Pid = -1;
    pid_t m_Owner = -1;
    dev_t m_ErrorsDevice = 0;
    ino_t m_ErrorsNode = 0;
};

}  // namespace mivora_test
