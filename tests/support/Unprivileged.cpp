/*
 * Runs the piece directly for an ordinary user; under root a forked child gives up its identity
 * first and reports the result through its exit code.
 */
#include "tests/support/Unprivileged.h"

#include <sys/wait.h>
#include <unistd.h>

namespace unprivileged {
namespace {
constexpr unsigned kNobody = 65534;
}

unsigned uid() { return ::geteuid() == 0 ? kNobody : ::geteuid(); }

std::optional<bool> run(const std::function<bool()>& piece) {
    if (::geteuid() != 0) return piece();
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        // The group goes first: after setuid the process may no longer change it.
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(3);
        ::_exit(piece() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1) return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

}  // namespace unprivileged
