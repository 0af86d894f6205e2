#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialogs/UserPrompts.h"

namespace testsupport {

using Bytes = std::vector<std::uint8_t>;

// A fresh directory under the system's temporary folder (or the parent given), removed with
// everything in it.
class TempDir {
public:
    TempDir() : TempDir(std::filesystem::temp_directory_path()) {}
    explicit TempDir(const std::filesystem::path& parent) {
        std::string pattern = (parent / "tessaron-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() {
        std::error_code ignored;  // a destructor must not throw, whatever is left behind
        std::filesystem::remove_all(m_path, ignored);
    }

    std::string File(const std::string& name) const { return (m_path / name).string(); }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// A small tmpfs mounted over a fresh folder, for checks on a full disk. Mounting needs root (or
// the right to mount in a container); where it is refused, Mounted() is false and the check skips.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& size = "64k") {
        m_bMounted =
            ::mount("tmpfs", m_dir.Path().c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    ~SmallDisk() {
        if (m_bMounted) {
            ::umount2(m_dir.Path().c_str(), MNT_DETACH);
        }
    }

    bool Mounted() const { return m_bMounted; }
    std::string File(const std::string& name) const { return m_dir.File(name); }
    const std::filesystem::path& Path() const { return m_dir.Path(); }

    // Takes every block still free, so that the next block any file needs is refused.
    void Fill() const {
        const int fd = ::open(File(".filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        const std::vector<char> block(4096);
        for (std::size_t size = block.size(); size > 0; size /= 2) {
            while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
            }
        }
        ::close(fd);
    }

private:
    TempDir m_dir;
    bool m_bMounted = false;
};

// Sets an environment variable for the life of the object, then gives it back its earlier
// value, or unsets it when it had none.
class ScopedVariable {
public:
    ScopedVariable(std::string name, const std::string& value) : m_name(std::move(name)) {
        if (const char* earlier = std::getenv(m_name.c_str())) {
            m_earlier = earlier;
        }
        ::setenv(m_name.c_str(), value.c_str(), 1);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;
    ~ScopedVariable() {
        if (m_earlier) {
            ::setenv(m_name.c_str(), m_earlier->c_str(), 1);
        } else {
            ::unsetenv(m_name.c_str());
        }
    }

private:
    std::string m_name;
    std::optional<std::string> m_earlier;
};

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs f with writes limited to the given file size, so that a write past it fails part-way.
template <class F>
auto WithFileSizeLimit(rlim_t bytes, F&& f) {
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
    auto result = f();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    return result;
}

// The address of the local socket at path.
inline sockaddr_un SocketAddress(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
}

// Leaves a socket's name at path that no program listens on, as a program that ended without
// removing it does; false when it cannot be made.
inline bool LeaveStaleSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = SocketAddress(path);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// Root may read and write anything, so checks of access rights run as the ordinary user
// "nobody" when the tests run as root.
constexpr uid_t kOrdinaryUser = 65534;

// Makes a file the ordinary user's own, as a file of the user running the checks would be.
inline void GiveToOrdinaryUser(const std::filesystem::path& path) {
    if (::geteuid() == 0) {
        [[maybe_unused]] const int ignored = ::chown(path.c_str(), kOrdinaryUser, kOrdinaryUser);
    }
}

// Runs check as the ordinary user: in a child process as root, else here. True when the check
// returned true.
template <class F>
bool AsOrdinaryUser(F&& check) {
    if (::geteuid() != 0) {
        return check();
    }
    const pid_t child = ::fork();
    if (child == 0) {
        const bool passed = ::setgid(kOrdinaryUser) == 0 && ::setuid(kOrdinaryUser) == 0 && check();
        ::_exit(passed ? 0 : 1);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Where checks that run as the ordinary user make their folders: the temporary folder when
// that user can reach it, else /tmp (TMPDIR may be a folder of the tester's own).
inline std::filesystem::path TempParentForOrdinaryUser() {
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    return AsOrdinaryUser([&] { return ::access(temp.c_str(), W_OK | X_OK) == 0; })
               ? temp
               : std::filesystem::path("/tmp");
}

// Records every message shown and answers questions and save-path requests as told.
class RecordingPrompts : public platform::UserPrompts {
public:
    Answer ShowMessage(const std::string& text, Icon, Buttons) override {
        messages.push_back(text);
        if (whileShown) {
            whileShown(text);
        }
        return answer;
    }
    std::optional<std::string> AskSavePath(const std::string& suggestedName) override {
        suggestedNames.push_back(suggestedName);
        return savePath;
    }

    Answer answer = Answer::Ok;
    std::function<void(const std::string& text)> whileShown;  // what happens while a box is up
    std::optional<std::string> savePath;
    std::vector<std::string> messages;
    std::vector<std::string> suggestedNames;
};

}  // namespace testsupport
