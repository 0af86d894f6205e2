/*
 * Runs the request client against a Unix socket opened by the test itself, and compares what the
 * server read and what the client returned. Where a reply is expected, Serve runs on a second
 * thread, because it and SendRequest each wait for the other. Every case without a reply must end
 * in nullopt.
 */
#include "platform/requests/RequestClient.h"

#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "support/TestSupport.h"

namespace {

using namespace std::chrono_literals;

// A listening socket at path that accepts nothing unless told to.
class FakeServer {
public:
    // Once listen returns, the kernel completes connections by itself, so a client can connect and
    // send before Serve is called, or without it ever being called.
    explicit FakeServer(const std::string& path)
        : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        const sockaddr_un address = testsupport::SocketAddress(path);
        EXPECT_EQ(::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(m_fd, 4), 0);
    }
    // The object owns its descriptor; a copy would close it a second time.
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;
    ~FakeServer() { ::close(m_fd); }

    // Reads one client's request to its end and writes the reply.
    std::string Serve(const std::string& reply) const {
        const int client = ::accept(m_fd, nullptr, nullptr);
        std::string request;
        char chunk[256];
        // The loop ends when recv returns 0, so the reply goes out only after the client has shut
        // down its sending side.
        for (ssize_t length; (length = ::recv(client, chunk, sizeof chunk, 0)) > 0;) {
            request.append(chunk, static_cast<std::size_t>(length));
        }
        ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
        ::close(client);
        return request;
    }

private:
    int m_fd;
};

TEST(RequestClient, SendsOneLineAndReadsTheReplyLine) {
    const testsupport::TempDir folder;
    const std::string path = folder.File("tessaron.system");
    const FakeServer server(path);
    // The second reply must be cut at its first newline, leaving out "more". The third has no
    // newline: find gives npos, substr keeps all of "OK", and the server's close ends the line.
    for (const std::string reply : {"OK\n", "ERROR busy: a dialog box is open\nmore\n", "OK"}) {
        std::string request;
        std::thread serving([&] { request = server.Serve(reply); });
        const auto received = platform::SendRequest(path, "[open(\"/a.tsn\")]", 5s);
        // The thread writes request, so it may be read only after the join.
        serving.join();
        EXPECT_EQ(request, "[open(\"/a.tsn\")]\n");
        EXPECT_EQ(received, reply.substr(0, reply.find('\n')));
    }
}

TEST(RequestClient, NoProgramAnsweringIsNoReply) {
    const testsupport::TempDir folder;
    EXPECT_EQ(platform::SendRequest(folder.File("none.system"), "[open(\"/a.tsn\")]", 5s),
              std::nullopt);
    EXPECT_TRUE(testsupport::LeaveStaleSocket(folder.File("stale.system")));
    EXPECT_EQ(platform::SendRequest(folder.File("stale.system"), "[open(\"/a.tsn\")]", 5s),
              std::nullopt);
    // The connection succeeds but is never accepted, so only the 50 ms limit ends the wait.
    const FakeServer silent(folder.File("silent.system"));
    EXPECT_EQ(platform::SendRequest(folder.File("silent.system"), "[open(\"/a.tsn\")]", 50ms),
              std::nullopt);
    // This server reads the request and closes without a byte, which must count as no reply, not
    // as an empty one.
    const FakeServer closing(folder.File("closing.system"));
    std::thread serving([&] { closing.Serve(""); });
    EXPECT_EQ(platform::SendRequest(folder.File("closing.system"), "[open(\"/a.tsn\")]", 5s),
              std::nullopt);
    serving.join();
}

}  // namespace
