/*
 * Makes the xcb connection in a forked child and reads two close-on-exec pipes: one byte carries
 * xcb's error code, the other pipe carries whatever libxcb wrote to standard error. Both reads
 * share one deadline, and when no byte comes by then the answer is Silent. Once forked, the child
 * is killed and reaped whatever the outcome.
 */
#include "framework/ui/XServerTrial.h"

#include "framework/files/SystemCall.h"

#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

namespace fw {
namespace {

using posix::Fd;

struct Pipe {
    Fd read, write;
};

bool makePipe(Pipe& p) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    p.read = Fd(ends[0]);
    p.write = Fd(ends[1]);
    return true;
}

// In the child: libxcb writes a server's refusal to standard error, which
// the pipe carries to the parent; the outcome goes as one byte.
[[noreturn]] void connectInChild(const Pipe& outcome, const Pipe& words) {
    ::dup2(words.write.get(), STDERR_FILENO);
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const auto error = static_cast<char>(xcb_connection_has_error(c));
    [[maybe_unused]] const ssize_t sent = ::write(outcome.write.get(), &error, 1);
    std::_Exit(0);
}

// Reads what comes on `fd` until it closes or the deadline passes.
std::string readUntil(int fd, std::chrono::steady_clock::time_point deadline, std::size_t most) {
    std::string text;
    char buffer[512];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            return text;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() >= most)
            return text.substr(0, most);
    }
}

XServerAnswer answerOf(int error, std::string reason) {
    switch (error) {
    case 0:
        return {XServerAnswer::Kind::Accepted, {}};
    case XCB_CONN_CLOSED_PARSE_ERR:
        return {XServerAnswer::Kind::Malformed, {}};
    case XCB_CONN_CLOSED_INVALID_SCREEN:
        return {XServerAnswer::Kind::NoSuchScreen, {}};
    default:
        break;
    }
    // Trailing newlines and spaces are trimmed. Any other error with no words left counts as
    // NotReached; with words, it is Refused and carries them.
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' '))
        reason.pop_back();
    if (reason.empty())
        return {XServerAnswer::Kind::NotReached, {}};
    return {XServerAnswer::Kind::Refused, std::move(reason)};
}

} // namespace

XServerAnswer TryXServer(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    Pipe outcome, words;
    if (!makePipe(outcome) || !makePipe(words))
        return {XServerAnswer::Kind::NotReached, {}};
    const pid_t child = ::fork();
    if (child < 0)
        return {XServerAnswer::Kind::NotReached, {}};
    if (child == 0)
        connectInChild(outcome, words);
    // The parent's write ends are closed, so a read sees end of file once the child's copies close
    // instead of waiting out the deadline.
    outcome.write = Fd();
    words.write = Fd();

    const std::string result = readUntil(outcome.read.get(), deadline, 1);
    XServerAnswer answer{XServerAnswer::Kind::Silent, {}};
    if (result.size() == 1)
        answer = answerOf(result[0], readUntil(words.read.get(), deadline, 400));
    // A child still waiting on a silent server is ended; either way it is reaped.
    ::kill(child, SIGKILL);
    // waitpid is retried when a signal interrupts it.
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    return answer;
}

} // namespace fw
