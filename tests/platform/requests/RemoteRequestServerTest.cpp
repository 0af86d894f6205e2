#include "platform/requests/RemoteRequestServer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/QtWait.h"
#include "support/RawSocketClient.h"
#include "support/TestSupport.h"

namespace {

using platform::ExecuteRequest;
using Answer = platform::RemoteRequestServer::Answer;

// A client as a script would be: connects, writes its bytes, reads the one line back.
class Client {
public:
    explicit Client(const QString& path) {
        m_socket.connectToServer(path);
        EXPECT_TRUE(m_socket.waitForConnected(1000));
    }
    void Send(const QByteArray& bytes) {
        m_socket.write(bytes);
        m_socket.flush();
    }
    // The reply, or "closed" when the server hung up without one.
    std::string Reply() {
        EXPECT_EVENTUALLY(m_socket.canReadLine() ||
                          m_socket.state() == QLocalSocket::UnconnectedState);
        if (!m_socket.canReadLine()) {
            return "closed";
        }
        return m_socket.readLine().trimmed().toStdString();
    }

private:
    QLocalSocket m_socket;
};

class RemoteRequestServerTest : public ::testing::Test {
protected:
    std::string Exchange(const QByteArray& bytes) {
        Client client(path);
        client.Send(bytes);
        return client.Reply();
    }

    QTemporaryDir runtime;
    QString path = runtime.filePath("tessaron.system");
    std::vector<std::string> opened;
    std::string failure;
    std::function<void()> whileRunning;  // what happens while a request is carried out
    platform::RemoteRequestServer server{[this](const ExecuteRequest& request, const Answer&) {
        opened.push_back(request.path);
        if (whileRunning) {
            whileRunning();
        }
        return failure;
    }};
};

TEST_F(RemoteRequestServerTest, AGoodRequestIsCarriedOutAndAnswered) {
    ASSERT_TRUE(server.Listen(path));
    EXPECT_EQ(Exchange("[open(\"/home/me/Sea Horse.tsn\")]\n"), "OK");
    EXPECT_EQ(opened, std::vector<std::string>{"/home/me/Sea Horse.tsn"});

    failure = "the document could not be opened";
    EXPECT_EQ(Exchange("[print(\"/gone.tsn\")]\r\n"), "ERROR the document could not be opened");
    EXPECT_EQ(opened.size(), 2U);
}

TEST_F(RemoteRequestServerTest, MalformedOrOversizedRequestsChangeNothing) {
    ASSERT_TRUE(server.Listen(path));
    for (const QByteArray& bad :
         {QByteArray("[open(\"/a.tsn\")\n"), QByteArray("[OPEN(\"/a.tsn\")]\n"),
          QByteArray("hello\n"), QByteArray(20000, 'x'),
          "[open(\"/" + QByteArray(9000, 'a') + "\")]\n"}) {
        EXPECT_EQ(Exchange(bad).substr(0, 6), "ERROR ") << bad.left(40).toStdString();
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(RemoteRequestServerTest, ASilentClientKeepsNoOtherWaiting) {
    ASSERT_TRUE(server.Listen(path));
    Client silent(path);
    silent.Send("[open(\"/a.tsn\")");
    EXPECT_EQ(Exchange("[open(\"/b.tsn\")]\n"), "OK");
    EXPECT_EQ(opened, std::vector<std::string>{"/b.tsn"});
}

// A reason that holds line ends, given early or returned, still makes one reply line.
TEST(RemoteRequestServer, TheReplyIsOneLineWhateverTheReasonHolds) {
    QTemporaryDir runtime;
    platform::RemoteRequestServer server([](const ExecuteRequest& request, const Answer& answer) {
        if (request.kind == ExecuteRequest::Kind::Print) {
            answer("the user is asked:\r\nSave changes?");
        }
        return std::string("two\nlines\n");
    });
    ASSERT_TRUE(server.Listen(runtime.filePath("t.system")));
    for (const auto& [request, reply] :
         {std::pair{"[print(\"/a.tsn\")]\n", "ERROR the user is asked:  Save changes?\n"},
          std::pair{"[open(\"/a.tsn\")]\n", "ERROR two lines \n"}}) {
        RawSocketClient client(runtime.filePath("t.system"));
        ASSERT_TRUE(client.Send(request));
        client.HalfClose();
        EXPECT_EQ(client.Reply(), reply) << request;
    }
}

// The request's end is its newline, or the end of the input when the client half-closes.
TEST_F(RemoteRequestServerTest, AHalfClosedClientIsAnsweredWithOrWithoutTheNewline) {
    ASSERT_TRUE(server.Listen(path));
    for (const char* ending : {"\n", "\r\n", ""}) {
        RawSocketClient client(path);
        ASSERT_TRUE(client.Send(QByteArray("[open(\"/a.tsn\")]") + ending));
        client.HalfClose();
        EXPECT_EQ(client.Reply(), "OK\n") << "ending \"" << ending << '"';
    }
    EXPECT_EQ(opened.size(), 3U);
}

// A request that asks the user something runs a nested event loop; what arrives meanwhile is
// refused at once, and the first client, gone half-way, still gets its reply.
TEST_F(RemoteRequestServerTest, NoRequestRunsWhileAnotherIsCarriedOut) {
    ASSERT_TRUE(server.Listen(path));
    std::string meanwhile;
    whileRunning = [&] {
        whileRunning = nullptr;
        meanwhile = Exchange("[open(\"/b.tsn\")]\n");
    };
    RawSocketClient first(path);
    ASSERT_TRUE(first.Send("[open(\"/a.tsn\")]\n"));
    first.HalfClose();
    EXPECT_EQ(first.Reply(), "OK\n");
    EXPECT_EQ(meanwhile.substr(0, 11), "ERROR busy:") << meanwhile;
    EXPECT_EQ(opened, std::vector<std::string>{"/a.tsn"});
}

// Clients that reset or close at any moment, even while their request runs, leave the server
// serving the next one.
TEST_F(RemoteRequestServerTest, ClientsThatGoAwayAtAnyMomentStopNothing) {
    ASSERT_TRUE(server.Listen(path));
    RawSocketClient(path).Reset();
    RawSocketClient(path).Close();
    {
        RawSocketClient partial(path);
        partial.Send("[open(\"/a");
        EXPECT_EQ(Exchange("[open(\"/b.tsn\")]\n"), "OK");
        partial.Reset();
    }
    RawSocketClient running(path);
    whileRunning = [&] {
        whileRunning = nullptr;
        running.Reset();
        EXPECT_EQ(Exchange("[open(\"/d.tsn\")]\n").substr(0, 11), "ERROR busy:");
    };
    running.Send("[open(\"/c.tsn\")]\n");
    EXPECT_EVENTUALLY(opened.size() == 2U);
    EXPECT_EQ(Exchange("[open(\"/e.tsn\")]\n"), "OK");
    EXPECT_EQ(opened, (std::vector<std::string>{"/b.tsn", "/c.tsn", "/e.tsn"}));
}

// The client may write all of a request that is too long before it reads: it is read to its
// end, so the client gets the error and an orderly close, not a failed write.
TEST_F(RemoteRequestServerTest, AnOversizedRequestGetsItsErrorBeforeAnOrderlyClose) {
    ASSERT_TRUE(server.Listen(path));
    for (const QByteArray& request :
         {QByteArray(300000, 'x'), "[open(\"/" + QByteArray(9000, 'a') + "\")]\n"}) {
        RawSocketClient client(path);
        EXPECT_TRUE(client.Send(request)) << std::strerror(client.sendError);
        client.HalfClose();
        EXPECT_EQ(client.Reply(), "ERROR request too long\n");
    }
    EXPECT_TRUE(opened.empty());
}

// Sixteen clients that say nothing take every place; the next is told so and closed in
// order, and a place that comes free serves again.
TEST_F(RemoteRequestServerTest, TheSeventeenthClientIsToldTheServerIsBusy) {
    ASSERT_TRUE(server.Listen(path));
    std::vector<std::unique_ptr<RawSocketClient>> silent;
    for (int index = 0; index < 16; ++index) {
        silent.push_back(std::make_unique<RawSocketClient>(path));
        ASSERT_TRUE(silent.back()->Connected());
    }
    RawSocketClient seventeenth(path);
    ASSERT_TRUE(seventeenth.Send("[open(\"/a.tsn\")]\n"));
    seventeenth.HalfClose();
    const std::string reply = seventeenth.Reply();
    EXPECT_EQ(reply.substr(0, 11), "ERROR busy:") << reply;
    EXPECT_EQ(reply.find('<'), std::string::npos) << reply;
    EXPECT_TRUE(opened.empty());

    silent.pop_back();
    EXPECT_EVENTUALLY(Exchange("[open(\"/b.tsn\")]\n") == "OK");
    EXPECT_EQ(opened, std::vector<std::string>{"/b.tsn"});
}

// The time is shortened here to keep the test quick; the program's own limit is five seconds.
// A request that runs past the limit is not cut short.
TEST_F(RemoteRequestServerTest, AClientSilentPastTheTimeLimitIsAnsweredAndLetGo) {
    EXPECT_EQ(platform::RemoteRequestServer::Limits{}.clientTime, std::chrono::seconds(5));
    const QString quickPath = runtime.filePath("quick.system");
    std::string silentReply;
    platform::RemoteRequestServer quick(
        [&](const ExecuteRequest&, const Answer&) {
            RawSocketClient silent(quickPath);
            silent.Send("[open(\"/a.tsn\")]");
            silentReply = silent.Reply();
            return std::string();
        },
        ::geteuid(), {2, std::chrono::milliseconds(100)});
    ASSERT_TRUE(quick.Listen(quickPath));
    RawSocketClient client(quickPath);
    client.Send("[open(\"/b.tsn\")]\n");
    EXPECT_EQ(client.Reply(), "OK\n");
    EXPECT_EQ(silentReply, "ERROR timed out waiting for the request\n");
}

TEST(RemoteRequestServer, AnotherUserIsRefused) {
    QTemporaryDir runtime;
    bool carriedOut = false;
    platform::RemoteRequestServer server(
        [&](const ExecuteRequest&, const Answer&) {
            carriedOut = true;
            return std::string();
        },
        ::geteuid() + 1);
    ASSERT_TRUE(server.Listen(runtime.filePath("t.system")));
    Client client(runtime.filePath("t.system"));
    client.Send("[open(\"/a.tsn\")]\n");
    EXPECT_EQ(client.Reply(), "closed");
    EXPECT_FALSE(carriedOut);
}

TEST_F(RemoteRequestServerTest, TheSocketIsTheUsersAlone) {
    ASSERT_TRUE(server.Listen(path));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0077, 0U);
}

TEST_F(RemoteRequestServerTest, TheFirstProgramKeepsTheNameAndAStaleSocketIsReplaced) {
    // A socket whose program ended without removing it.
    ASSERT_TRUE(testsupport::LeaveStaleSocket(QFile::encodeName(path).toStdString()));

    ASSERT_TRUE(server.Listen(path));
    platform::RemoteRequestServer second(
        [](const ExecuteRequest&, const Answer&) { return std::string(); });
    EXPECT_FALSE(second.Listen(path));
    EXPECT_EQ(Exchange("[open(\"/a.tsn\")]\n"), "OK");
    EXPECT_EQ(opened.size(), 1U);
}

TEST(RemoteRequestServer, TheSocketLivesOnlyInAPrivateRuntimeFolder) {
    QTemporaryDir runtime;
    const testsupport::ScopedVariable runtimeDir("XDG_RUNTIME_DIR",
                                                 QFile::encodeName(runtime.path()).toStdString());
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    EXPECT_EQ(platform::RemoteRequestServer::SocketPath("tessaron"),
              runtime.filePath("tessaron.system"));
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0750);
    EXPECT_EQ(platform::RemoteRequestServer::SocketPath("tessaron"), QString());
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(platform::RemoteRequestServer::SocketPath("tessaron"), QString());
}

// The limit is 8192 bytes a request, its line end not counted: one byte more is too long.
TEST_F(RemoteRequestServerTest, ARequestOfTheLimitIsReadAndOneByteMoreIsTooLong) {
    ASSERT_TRUE(server.Listen(path));
    EXPECT_EQ(Exchange(QByteArray(8192, 'x') + "\r\n"),
              "ERROR refused: not a request this program knows");
    EXPECT_EQ(Exchange(QByteArray(8193, 'x') + "\n"), "ERROR request too long");
    const QByteArray opening = "[open(\"/";
    const QByteArray longest = opening + QByteArray(4095, 'a') + "\")]";
    EXPECT_EQ(Exchange(longest + "\n"), "OK");
    EXPECT_EQ(Exchange(opening + QByteArray(4096, 'a') + "\")]\n").substr(0, 6), "ERROR ");
}

// A line that outgrows the limit is answered at once, without waiting for its end: no more of
// it is read in.
TEST_F(RemoteRequestServerTest, ALineThatOutgrowsTheLimitIsAnsweredBeforeItEnds) {
    platform::RemoteRequestServer patient([](const ExecuteRequest&, const Answer&) { return ""; },
                                          ::geteuid(), {16, std::chrono::minutes(1)});
    const QString patientPath = runtime.filePath("patient.system");
    ASSERT_TRUE(patient.Listen(patientPath));
    RawSocketClient client(patientPath);
    ASSERT_TRUE(client.Send(QByteArray(8192 + 3, 'x')));
    EXPECT_EQ(client.Reply(30000), "ERROR request too long\n");
}

// Past twice the limit of waiting clients a client is told so and closed at once; below it, a
// busy client is read until it closes, for an orderly end.
TEST_F(RemoteRequestServerTest, PastTwiceTheLimitOfClientsOneIsClosedAtOnce) {
    platform::RemoteRequestServer patient([](const ExecuteRequest&, const Answer&) { return ""; },
                                          ::geteuid(), {16, std::chrono::minutes(1)});
    const QString patientPath = runtime.filePath("patient.system");
    ASSERT_TRUE(patient.Listen(patientPath));
    std::vector<std::unique_ptr<RawSocketClient>> clients;
    for (int index = 0; index < 33; ++index) {
        clients.push_back(std::make_unique<RawSocketClient>(patientPath));
        ASSERT_TRUE(clients.back()->Connected());
        if (index >= 16) {
            EXPECT_EQ(clients.back()->Reply(30000).substr(0, 11), "ERROR busy:") << index;
        }
    }
    EXPECT_TRUE(clients[32]->HungUp(30000));
    EXPECT_FALSE(clients[31]->HungUp(0)) << "the 32nd is read until it closes";
    EXPECT_TRUE(clients[31]->Send("more"));
}

// After the reply a client that neither writes nor closes is let go once the time limit has
// passed again, however long its request ran.
TEST_F(RemoteRequestServerTest, AClientThatStaysAfterTheReplyIsLetGoAfterTheTimeLimit) {
    const auto limit = std::chrono::milliseconds(100);
    platform::RemoteRequestServer quick(
        [&](const ExecuteRequest&, const Answer&) {
            // Runs past the limit, so that only a new one can end the wait after the reply.
            const QDeadlineTimer pastTheLimit(3 * limit);
            while (!pastTheLimit.hasExpired()) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            }
            return std::string();
        },
        ::geteuid(), {2, limit});
    const QString quickPath = runtime.filePath("quick.system");
    ASSERT_TRUE(quick.Listen(quickPath));
    RawSocketClient client(quickPath);
    ASSERT_TRUE(client.Send("[open(\"/a.tsn\")]\n"));
    EXPECT_EQ(client.Reply(), "OK\n");
    EXPECT_TRUE(client.HungUp(30000));
}

}  // namespace
