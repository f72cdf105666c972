/*
 * Tests how a byte stream becomes local network messages, and how a password check decides which
 * of them a connection may send. Feed takes chunks of any size and passes each completed message
 * to a callback, which owns it from then on. The admission tests call QV_LocalNetworkAdmit inside
 * that callback, so the verdict on one message takes effect before Feed goes on to the next. A
 * proof is an HMAC over the parser's current nonce; Reset replaces the nonce, clears a failure and
 * forgets an earlier proof, so the nonce has to be read after the last Reset.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/cutting/drivers/CQV_MivoLocalNetworkCommand.h"
#include "app/cutting/drivers/CQV_MivoLocalNetworkCommandParser.h"
#include "toolkit/core/QV_Hmac.h"

namespace {

// What the parser handed on, in order: kind and payload text of each message.
struct Received {
    std::vector<int32_t> kinds;
    // Filled for kind 2 alone, so its indexes do not run in step with `kinds` and `messages`.
    std::vector<std::string> digests;
    // Keeps the messages alive after Feed returns, so a test can still look inside them.
    std::vector<std::unique_ptr<CQV_MivoLocalNetworkCommand>> messages;
};

void Collect(CQV_MivoLocalNetworkCommand* message, void* user)
{
    auto* got = static_cast<Received*>(user);
    got->kinds.push_back(message->m_nKind);
    // The kind decides whether the downcast is valid: 1 is a cut job, 2 an auth message, 3 a
    // nonce.
    if (message->m_nKind == 2)
        got->digests.push_back(static_cast<CQV_MivoLocalNetworkCommand_Auth*>(message)->m_strDigest);
    got->messages.emplace_back(message);
}

// 64 characters is the length of a SHA-256 digest in hex, and 'A' is a hex digit, so the parser
// accepts this as an auth payload although it proves nothing.
const std::string kDigest(64, 'A');
const std::string kSession = "<?xml version=\"1.0\"?>\n<xml><mivo_cut_session></mivo_cut_session></xml>\n";

struct FRAMING_CASE {
    const char* name;
    std::vector<std::string> chunks;
    std::vector<int32_t> kinds;  // messages handed on
    bool sound;                  // the peer is kept
    // Compared only in rows where the peer is kept; the refused rows leave it at 0.
    size_t okChunks;             // chunks fed before the fault, or all
};

// The announced lengths count payload bytes exactly: "<a>" is 3 and "cmd:x</a>\n" is 10, which
// makes the 13 of the row where "cmd:" stays payload. 67108865 is 64 * 1024 * 1024 + 1, one byte
// over the limit, and it is refused from the header alone, before any payload arrives.
std::vector<FRAMING_CASE> FramingCases()
{
    const std::string five = "<a/>\n";
    return {
        {"header announcing 5 bytes, completed by a second chunk", {"cmd:cutjob;5;", five}, {1}, true, 2},
        {"payload in three chunks", {"cmd:cutjob;5;", "<a", "/", ">\n"}, {1}, true, 4},
        {"name split across chunks", {"cmd:cut", "job;5;<a/>\n"}, {1}, true, 2},
        {"length split across chunks", {"cmd:auth;6", "4;" + kDigest}, {2}, true, 2},
        {"a 5-byte chunk beginning cmd: is the start of a message", {"cmd:a", "uth;64;" + kDigest}, {2}, true, 2},
        {"a payload chunk beginning cmd: stays payload", {"cmd:cutjob;13;<a>", "cmd:x</a>\n"}, {1}, true, 2},
        {"two messages in one chunk", {"cmd:auth;64;" + kDigest + "cmd:auth;64;" + kDigest}, {2, 2}, true, 1},
        {"a whole session in byte-sized pieces", {}, {1}, true, 0},
        {"unknown name", {"cmd:cutjobx;5;", five}, {}, false, 0},
        {"name of 32 characters", {"cmd:" + std::string(32, 'a') + ";"}, {}, false, 0},
        {"name of 31 characters is still read, then refused as unknown", {"cmd:" + std::string(31, 'a') + ";"}, {},
         false, 0},
        {"length of 32 digits", {"cmd:cutjob;" + std::string(32, '0')}, {}, false, 0},
        {"payload over 64 MiB", {"cmd:cutjob;67108865;"}, {}, false, 0},
        {"length that is not a number", {"cmd:cutjob;5x;"}, {}, false, 0},
        {"empty payload", {"cmd:cutjob;0;"}, {}, false, 0},
        {"bytes before the first message", {"hello cmd:cutjob;5;"}, {}, false, 0},
        {"auth payload of 9 bytes", {"cmd:auth;9;123456789"}, {}, false, 0},
        {"auth payload that is no digest", {"cmd:auth;64;" + std::string(64, 'z')}, {}, false, 0},
    };
}

TEST(LocalNetworkParser, FramingIsReadFromTheStreamWhateverTheChunking)
{
    // Taken by value because the row without chunks is filled in below.
    for (FRAMING_CASE c : FramingCases()) {
        SCOPED_TRACE(c.name);
        if (c.chunks.empty()) {
            // The header takes its length from kSession, so the row stays right if that text
            // changes; every byte then becomes a chunk of its own, which puts a chunk border at
            // each possible place.
            const std::string whole = QV_LocalNetworkHeader("cutjob", kSession.size()) + kSession;
            for (char ch : whole)
                c.chunks.emplace_back(1, ch);
            c.okChunks = c.chunks.size();
        }
        Received got;
        CQV_MivoLocalNetworkCommandParser parser;
        parser.SetCallback(Collect, &got);
        size_t fed = 0;
        bool sound = true;
        for (const std::string& chunk : c.chunks) {
            sound = parser.Feed(chunk.data(), chunk.size());
            // Stops at the first refusal, so `sound` keeps the result of the last Feed and `fed`
            // counts accepted chunks only.
            if (!sound)
                break;
            ++fed;
        }
        EXPECT_EQ(sound, c.sound);
        EXPECT_EQ(parser.HasFailed(), !c.sound);
        if (c.sound)
            EXPECT_EQ(fed, c.okChunks);
        else
            EXPECT_FALSE(parser.GetError().empty());
        EXPECT_EQ(got.kinds, c.kinds);
    }
}

TEST(LocalNetworkParser, AMessageCompletesOnlyWithItsLastByte)
{
    Received got;
    CQV_MivoLocalNetworkCommandParser parser;
    parser.SetCallback(Collect, &got);
    ASSERT_TRUE(parser.Feed("cmd:auth;64;", 12));
    EXPECT_EQ(parser.GetState(), CQV_MivoLocalNetworkCommandParser::STATE_PAYLOAD);
    // One byte short of the announced 64: the parser has to hold the payload back and call nobody
    // yet.
    ASSERT_TRUE(parser.Feed(kDigest.data(), 63));
    EXPECT_TRUE(got.kinds.empty());
    // Any byte of kDigest can serve as the 64th, since they are all 'A'.
    ASSERT_TRUE(parser.Feed(kDigest.data(), 1));
    ASSERT_EQ(got.digests.size(), 1u);
    EXPECT_EQ(got.digests[0], kDigest);
    EXPECT_EQ(parser.GetState(), CQV_MivoLocalNetworkCommandParser::STATE_DONE);
}

// A failed stream must not be picked up again by the next chunk that looks like a start.
TEST(LocalNetworkParser, AFailedStreamReadsNothingMoreUntilReset)
{
    Received got;
    CQV_MivoLocalNetworkCommandParser parser;
    parser.SetCallback(Collect, &got);
    EXPECT_FALSE(parser.Feed("cmd:nope;1;x", 12));
    const std::string auth = "cmd:auth;64;" + kDigest;
    // A well-formed message is refused here purely because of the earlier failure.
    EXPECT_FALSE(parser.Feed(auth.data(), auth.size()));
    EXPECT_TRUE(got.kinds.empty());
    // Reset clears the failure but keeps the callback, which is why the same bytes are now
    // delivered to `got`.
    parser.Reset();
    EXPECT_TRUE(parser.Feed(auth.data(), auth.size()));
    EXPECT_EQ(got.kinds.size(), 1u);
}

TEST(LocalNetworkParser, EachConnectionGetsAFreshChallengeInTheSameFraming)
{
    CQV_MivoLocalNetworkCommandParser parser;
    const std::string first = parser.GetNonce();
    EXPECT_EQ(first.size(), 32u);
    parser.Reset();
    EXPECT_NE(parser.GetNonce(), first);

    Received got;
    CQV_MivoLocalNetworkCommandParser peer;
    peer.SetCallback(Collect, &got);
    // The nonce travels in the same header and payload form as other messages, so a second parser
    // can play the receiving side.
    const std::string text = parser.NonceMessage();
    ASSERT_TRUE(peer.Feed(text.data(), text.size()));
    // Must stop the test on a mismatch, because the next line indexes the first message and casts
    // it by its kind.
    ASSERT_EQ(got.kinds, std::vector<int32_t>{3});
    EXPECT_EQ(static_cast<CQV_MivoLocalNetworkCommand_Nonce*>(got.messages[0].get())->m_strNonce, parser.GetNonce());
}

// The proof a peer would send for a challenge, made independently of the program's code.
std::string Proof(const std::string& password, const std::string& nonce)
{
    // The password is the HMAC key and the nonce is the message; swapping them would give a
    // different digest.
    return QV_HmacSha256Hex(password, nonce.data(), nonce.size());
}

TEST(LocalNetworkAuth, DigestIsHmacSha256OfTheChallenge)
{
    // Reference value from Python's hmac module:
    // hmac.new(b"key", b"The quick brown fox jumps over the lazy dog", hashlib.sha256)
    const std::string text = "The quick brown fox jumps over the lazy dog";
    EXPECT_EQ(QV_HmacSha256Hex("key", text.data(), text.size()),
              "F7BC83F430538424B13298E6AA6FB143EF4D59A14946175997479DBC2D1A3CD8");
    CQV_MivoLocalNetworkCommand_Auth auth;
    // Has to match the direct HMAC call above, which ties the auth message to the same key and
    // text roles.
    ASSERT_TRUE(QV_AuthMakeDigest(&auth, "key", text));
    EXPECT_EQ(auth.m_strDigest, "F7BC83F430538424B13298E6AA6FB143EF4D59A14946175997479DBC2D1A3CD8");
}

struct AUTH_CASE {
    const char* name;
    bool passwordRequired;
    // The peer's messages, given this connection's challenge and the one of an earlier connection.
    std::string (*messages)(const std::string& nonce, const std::string& earlier);
    // One entry for each message that reaches the callback. Where a refused message is followed by
    // another, a single entry shows that the second was never handed on.
    std::vector<QV_LOCAL_NETWORK_ADMIT> verdicts;
    bool dropped;
};

// The length comes from the digest itself, so the framing is sound and a refusal must come from
// the admission check.
std::string AuthFrame(const std::string& digest) { return QV_LocalNetworkHeader("auth", digest.size()) + digest; }
std::string JobFrame() { return QV_LocalNetworkHeader("cutjob", kSession.size()) + kSession; }

TEST(LocalNetworkAuth, AConnectionProvesThePasswordForItsOwnChallenge)
{
    const AUTH_CASE cases[] = {
        {"right proof for this connection, then a job",
         true,
         [](const std::string& n, const std::string&) { return AuthFrame(Proof("s3cret", n)) + JobFrame(); },
         {QV_ADMIT_AUTHENTICATED, QV_ADMIT_CUT_JOB},
         false},
        {"proof in lower-case digits",
         true,
         [](const std::string& n, const std::string&) {
             std::string d = Proof("s3cret", n);
             // Letters change and decimal digits stay as they are, so the value is the same and
             // the comparison has to ignore case.
             for (char& c : d)
                 c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
             return AuthFrame(d);
         },
         {QV_ADMIT_AUTHENTICATED},
         false},
        {"replay of an earlier connection's proof",
         true,
         [](const std::string&, const std::string& e) { return AuthFrame(Proof("s3cret", e)) + JobFrame(); },
         {QV_ADMIT_REFUSED},
         true},
        {"wrong password",
         true,
         [](const std::string& n, const std::string&) { return AuthFrame(Proof("secret", n)) + JobFrame(); },
         {QV_ADMIT_REFUSED},
         true},
        {"one byte changed",
         true,
         [](const std::string& n, const std::string&) {
             std::string d = Proof("s3cret", n);
             // Picks '1' if the character is '0' and '0' otherwise, so the digest always changes
             // yet remains valid hex that the parser lets through.
             d[17] = d[17] == '0' ? '1' : '0';
             return AuthFrame(d) + JobFrame();
         },
         {QV_ADMIT_REFUSED},
         true},
        {"cut job before the proof",
         true,
         [](const std::string& n, const std::string&) { return JobFrame() + AuthFrame(Proof("s3cret", n)); },
         {QV_ADMIT_REFUSED},
         true},
        {"cut job with no password required",
         false,
         [](const std::string&, const std::string&) { return JobFrame(); },
         {QV_ADMIT_CUT_JOB},
         false},
        {"a challenge sent to the server",
         true,
         [](const std::string& n, const std::string&) { return QV_LocalNetworkHeader("nonce", n.size()) + n; },
         {QV_ADMIT_REFUSED},
         true},
    };
    for (const AUTH_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // The callback captures nothing and reaches its state through the user pointer, so the
        // parser, password and verdicts sit together in one object.
        struct Server {
            CQV_MivoLocalNetworkCommandParser connection;
            std::string password;
            std::vector<QV_LOCAL_NETWORK_ADMIT> verdicts;
        } server;
        // An empty password means that none is required, and a cut job is then admitted without a
        // proof.
        server.password = c.passwordRequired ? "s3cret" : "";
        // Read before Reset, which then issues the challenge in force; the replay row signs this
        // older one.
        const std::string earlier = server.connection.GetNonce();
        server.connection.Reset();
        server.connection.SetCallback(
            [](CQV_MivoLocalNetworkCommand* message, void* user) {
                auto* s = static_cast<Server*>(user);
                // Takes ownership first, so the message is freed when the callback returns,
                // whatever the verdict.
                std::unique_ptr<CQV_MivoLocalNetworkCommand> owned(message);
                // A refusal marks the connection as failed while Feed is still running, which
                // makes Feed return false and leave the remaining messages unread.
                s->verdicts.push_back(QV_LocalNetworkAdmit(s->connection, *owned, s->password));
            },
            &server);
        const std::string bytes = c.messages(server.connection.GetNonce(), earlier);
        EXPECT_EQ(server.connection.Feed(bytes.data(), bytes.size()), !c.dropped);
        EXPECT_EQ(server.verdicts, c.verdicts);
        EXPECT_EQ(server.connection.HasFailed(), c.dropped);
    }
}

// A new connection must prove the password again.
TEST(LocalNetworkAuth, ResetForgetsTheProof)
{
    CQV_MivoLocalNetworkCommandParser connection;
    // Set directly, so the test depends on Reset alone and not on a valid digest.
    connection.SetAuthenticated(true);
    connection.Reset();
    EXPECT_FALSE(connection.IsAuthenticated());
    CQV_MivoLocalNetworkCommand_CutJob job;
    // The password is not empty, so the job needs a proof that the connection no longer has.
    EXPECT_EQ(QV_LocalNetworkAdmit(connection, job, "pw"), QV_ADMIT_REFUSED);
}

} // namespace
