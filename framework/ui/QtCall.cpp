#include "framework/ui/QtCall.h"

#include "framework/ui/RuntimeLifecycle.h"

#include <memory>
#include <new>
#include <utility>

namespace fw {
namespace {

// Enough for a message box and its loop to be built and torn down.
constexpr std::size_t kReserveBytes = 4u << 20;

std::unique_ptr<char[]> reserve;
bool reserveSpent = false;

// What a failed allocation calls before it gives up: the reserve goes, and
// the allocation is tried again. With the reserve gone already there is no
// way on that does not pass an exception through Qt, so the program reports
// and ends.
void releaseReserve() {
    if (reserve) {
        reserve.reset();
        reserveSpent = true;
        return;
    }
    EndWithReport(kOutOfMemoryReport);
}

class ReserveInPlace {
public:
    ReserveInPlace() {
        if (!reserve)
            reserve.reset(new (std::nothrow) char[kReserveBytes]);
        outer_ = std::set_new_handler(&releaseReserve);
    }
    ~ReserveInPlace() { std::set_new_handler(outer_); }
    ReserveInPlace(const ReserveInPlace&) = delete;
    ReserveInPlace& operator=(const ReserveInPlace&) = delete;

private:
    std::new_handler outer_ = nullptr;
};

} // namespace

void CallIntoQt(const std::function<void()>& intoQt) {
    {
        const ReserveInPlace inPlace;
        intoQt();
    }
    if (std::exchange(reserveSpent, false))
        throw std::bad_alloc();
}

} // namespace fw
