/*
 * Runs a Python server as a child process and gives a test its address and the log of its
 * requests. Start waits until the script has printed its port; StartTls does the same with
 * certificate options added, and needs the files that MakeTestAuthority writes. Requests reads the
 * log anew on each call, so it returns what has been logged so far. The child lives until the
 * destructor kills it.
 */
#pragma once
// Starts tests/app/online/store_stub.py on a free loopback port and stops it again.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestPaths.h"

namespace mivora_test {

class MivoStoreStub {
public:
    // False when the stub did not start.
    bool Start(const std::string& logPath, const std::vector<std::string>& modeArgs)
    {
        m_LogPath = logPath;
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        const std::string script = MivoraTestPath("tests/app/online/store_stub.py");
        // The first entry is both the program path for execv, which does not search PATH, and the
        // child's argv[0].
        std::vector<std::string> args{"/usr/bin/python3", script, logPath};
        args.insert(args.end(), modeArgs.begin(), modeArgs.end());
        m_Pid = ::fork();
        if (m_Pid == 0) {
            ::dup2(fds[1], 1);
            ::close(fds[0]);
            ::close(fds[1]);
            // These pointers refer to the strings in args, which stay unchanged until execv; the
            // list has to end with a null pointer.
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        FILE* out = ::fdopen(fds[0], "r");
        if (!out)
            return false;
        int port = 0;
        // Blocks until the script prints a number or its output closes. As the parent has closed
        // its own write end, a child that exits early, such as with 127 after a failed execv,
        // gives end of file and so false.
        const bool ok = std::fscanf(out, "%d", &port) == 1 && port > 0;
        std::fclose(out);
        m_Port = port;
        return ok;
    }
    ~MivoStoreStub()
    {
        // The check matters because kill with -1, the value before Start and after a failed fork,
        // would signal every process the user may signal.
        if (m_Pid > 0) {
            ::kill(m_Pid, SIGKILL);
            // Waiting for the killed child keeps it from remaining as a zombie.
            int status = 0;
            ::waitpid(m_Pid, &status, 0);
        }
    }
    std::string BaseAddress() const
    {
        return (m_bTls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(m_Port);
    }
    // The stub over https with a certificate for 127.0.0.1 from the authority that
    // MakeTestAuthority made under that name.
    bool StartTls(const std::string& logPath, const std::string& dir, const std::string& authority,
                  std::vector<std::string> modeArgs)
    {
        m_bTls = true;
        // Placed ahead of the caller's arguments, directly after the log path.
        modeArgs.insert(modeArgs.begin(),
                        {"--tls", dir + "/" + authority + "-cert.pem", dir + "/" + authority + "-key.pem"});
        return Start(logPath, modeArgs);
    }
    // A certificate authority of its own (dir/NAME-ca.pem) and a server certificate for
    // 127.0.0.1 that it signed, made with openssl; false when openssl failed.
    static bool MakeTestAuthority(const std::string& dir, const std::string& name)
    {
        const std::string p = dir + "/" + name;
        {
            // The inner block closes the file, so it is complete on disk before openssl reads it.
            std::ofstream ext(p + "-ext.cnf");
            ext << "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n";
        }
        const std::string quiet = " >/dev/null 2>&1";
        // The order matters: the first step makes the authority's key and certificate, the second
        // the server's key and request, and the third signs that request with the authority's
        // files.
        const std::string steps[] = {
            "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=Mivora test authority " + name +
                "' -keyout '" + p + "-ca.key' -out '" + p + "-ca.pem'",
            "openssl req -newkey rsa:2048 -nodes -subj '/CN=127.0.0.1' -keyout '" + p + "-key.pem' -out '" + p +
                ".csr'",
            "openssl x509 -req -days 2 -in '" + p + ".csr' -CA '" + p + "-ca.pem' -CAkey '" + p +
                "-ca.key' -CAcreateserial -extfile '" + p + "-ext.cnf' -out '" + p + "-cert.pem'"};
        for (const std::string& step : steps)
            if (std::system((step + quiet).c_str()) != 0)
                return false;
        return true;
    }
    // The requests the stub received, one "<path>\t<body>" each.
    std::vector<std::string> Requests() const
    {
        std::vector<std::string> lines;
        std::ifstream in(m_LogPath);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    pid_t m_Pid = -1;
    int m_Port = 0;
    std::string m_LogPath;
    bool m_bTls = false;
};

}  // namespace mivora_test
