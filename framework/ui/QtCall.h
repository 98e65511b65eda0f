#pragma once
// A call into Qt where memory may run out. Qt's own frames cannot pass a C++
// exception on, so an allocation that fails inside the call is met from a
// reserve kept for that moment, and the failure is raised as std::bad_alloc
// in the framework's frame once Qt has returned.

#include <functional>

namespace fw {

// Runs `intoQt`; raises std::bad_alloc after it when memory ran out inside.
void CallIntoQt(const std::function<void()>& intoQt);

} // namespace fw
