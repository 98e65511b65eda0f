// Memory that runs out while a message box is built: the allocation fails
// inside Qt's own frames, which cannot pass a C++ exception on. The program
// reports it once as std::bad_alloc and ends with status 1, and Qt is left
// whole (no half-built box among its widgets).

#include "app/Program.h"
#include "tests/support/PressButton.h"
#include "tests/support/StartupTrace.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <string>

namespace {

// Fails one allocation inside the next message box's construction, as
// operator new does when memory runs out: it calls the new-handler, which
// may free memory and let the allocation go on, and throws std::bad_alloc
// when there is none.
class FailingAllocationInABox : public QObject {
public:
    FailingAllocationInABox() { qApp->installEventFilter(this); }
    ~FailingAllocationInABox() override { qApp->removeEventFilter(this); }
    bool failed() const { return failed_; }

protected:
    bool eventFilter(QObject* target, QEvent* e) override {
        if (failed_ || e->type() != QEvent::ChildAdded || !qobject_cast<QMessageBox*>(target))
            return false;
        failed_ = true;
        if (std::new_handler handler = std::get_new_handler())
            handler();
        else
            throw std::bad_alloc();
        return false;
    }

private:
    bool failed_ = false;
};

TEST(BoxMemory, MemoryThatRunsOutWhileTheBoxIsBuiltIsReportedOnceAndTheProgramExitsWithStatusOne) {
    testing_support::TempFolder volume;
    setenv("STARTUP_VOLUME_ROOT", volume.path().c_str(), 1);
    testing_support::StartupTrace trace;
    std::unique_ptr<FailingAllocationInABox> failing;
    // The press installs; the run's success box is the one that fails.
    trace.onIdle([&] {
        failing = std::make_unique<FailingAllocationInABox>();
        testing_support::pressTheButton();
    });
    testing::internal::CaptureStderr();
    const std::int32_t status = programMain();
    const std::string errors = testing::internal::GetCapturedStderr();
    unsetenv("STARTUP_VOLUME_ROOT");

    ASSERT_TRUE(failing && failing->failed()) << "no box was built";
    EXPECT_EQ(status, 1);
    EXPECT_EQ(trace.count("RuntimeUnhandledException(std::bad_alloc)"), 1u);
    const std::size_t at = errors.find("Unhandled std::bad_alloc");
    EXPECT_NE(at, std::string::npos) << errors;
    EXPECT_EQ(errors.find("Unhandled", at + 1), std::string::npos) << errors;
    for (QWidget* w : QApplication::allWidgets())
        EXPECT_EQ(qobject_cast<QMessageBox*>(w), nullptr) << "a box is left among Qt's widgets";
}

} // namespace
