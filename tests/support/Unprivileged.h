#pragma once
// Runs a piece of a test as a user without privileges. Tests of read-only files and folders mean
// nothing to root, who writes anyway, and the CI runs as root: there the piece runs in a forked
// child that has become user and group 65534 ("nobody") first.
#include <functional>
#include <optional>

namespace unprivileged {

// The uid the piece runs as: the caller's own, or 65534 under root.
unsigned uid();
// Runs the piece and returns its result; nothing when the child could not drop its privileges.
std::optional<bool> run(const std::function<bool()>& piece);

}  // namespace unprivileged
