// Runs part of a test as an ordinary user, so that permission checks the
// kernel waives for root are real: as "nobody" in a child process when the
// test runs as root, as the test's own user otherwise.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

inline constexpr uid_t kNobody = 65534;

bool runsAsRoot();

// The text action returns, or "child could not become nobody" when the
// child could not drop root.
std::string runUnprivileged(const std::function<std::string()>& action);

// Runs action in a child process once prepare (in the child too) has
// succeeded; the text action returns, or nothing when prepare failed.
std::optional<std::string> runInChild(const std::function<bool()>& prepare,
                                      const std::function<std::string()>& action);
