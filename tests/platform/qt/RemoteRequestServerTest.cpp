/*
 * Checks the server that takes one-line requests such as [open("/a.tsn")] over a local socket and
 * answers OK, or ERROR with a reason. Client and server share the test's thread, so the server
 * acts only while the event loop runs, as it does during the wait in Reply(). Besides the
 * requests, the tests cover the refusal of another user, the rights on the socket and who holds
 * its name.
 */
#include "platform/qt/RemoteRequestServer.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <cstring>
#include <string>
#include <vector>

#include "support/QtWait.h"

namespace {

using platform::ExecuteRequest;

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
        // Asked again because the wait also ends when the server hangs up; a line that arrived
        // before that still counts as the reply.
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
    // Reads failure at each request, so a test can change the answer in between: empty gives OK,
    // other text follows ERROR. The server is declared last so that the members its callback uses
    // outlive it.
    platform::RemoteRequestServer server{[this](const ExecuteRequest& request) {
        opened.push_back(request.path);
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
    // In turn: a missing bracket, a verb in capitals, no request form at all, and two that are too
    // long. The 20000 bytes hold no line break, so the answer must come without waiting for one;
    // the path of 9000 letters is well formed and fails on its length.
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
    // Without the closing bracket and line break this request stays unfinished while the next
    // client is served.
    silent.Send("[open(\"/a.tsn\")");
    EXPECT_EQ(Exchange("[open(\"/b.tsn\")]\n"), "OK");
    EXPECT_EQ(opened, std::vector<std::string>{"/b.tsn"});
}

TEST(RemoteRequestServer, AnotherUserIsRefused) {
    QTemporaryDir runtime;
    bool carriedOut = false;
    // The second argument is the user id that is served; one above the test's own makes its own
    // client a stranger.
    platform::RemoteRequestServer server(
        [&](const ExecuteRequest&) {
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
    // 0077 covers the rights of group and others: 0600 would pass, while 0660 would leave 0060.
    EXPECT_EQ(info.st_mode & 0077, 0U);
}

TEST_F(RemoteRequestServerTest, TheFirstProgramKeepsTheNameAndAStaleSocketIsReplaced) {
    // A socket whose program ended without removing it.
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, QFile::encodeName(path).constData(),
                 sizeof address.sun_path - 1);
    // bind() creates the socket file and closing the descriptor doesn't remove it, so the path
    // stays taken with nobody listening.
    ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(stale);

    ASSERT_TRUE(server.Listen(path));
    platform::RemoteRequestServer second([](const ExecuteRequest&) { return std::string(); });
    // The first server still listens, so its socket isn't stale; the exchange below shows that it
    // kept its place.
    EXPECT_FALSE(second.Listen(path));
    EXPECT_EQ(Exchange("[open(\"/a.tsn\")]\n"), "OK");
    EXPECT_EQ(opened.size(), 1U);
}

TEST(RemoteRequestServer, TheSocketLivesOnlyInAPrivateRuntimeFolder) {
    QTemporaryDir runtime;
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    EXPECT_EQ(platform::RemoteRequestServer::SocketPath("tessaron"),
              runtime.filePath("tessaron.system"));
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0750);
    // Rights for the group, as in 0750, are enough to get an empty path, and so is an unset
    // variable.
    EXPECT_EQ(platform::RemoteRequestServer::SocketPath("tessaron"), QString());
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(platform::RemoteRequestServer::SocketPath("tessaron"), QString());
    qputenv("XDG_RUNTIME_DIR", saved);
}

}  // namespace
