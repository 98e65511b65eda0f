// The window's thread never waits on the disk inside a run: while one piece
// of a large font's copy is held for 200 ms (the fault plan stands in for a
// slow disk), the window keeps painting. A copy whose bytes ran on the
// window's thread would paint not once while the piece is held.

#include "framework/files/FaultPlan.h"
#include "framework/files/WorkPump.h"
#include "framework/ui/WindowWidget.h"
#include "tests/support/PressButton.h"
#include "tests/support/ProgramFixture.h"
#include "window/Window1.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using fw::testing::FaultPlan;

constexpr auto kHold = std::chrono::milliseconds(200);
// The waiting thread may paint every 10 ms: twenty chances while the piece
// is held. A paint asked for while one is drawn comes at the next chance but
// one, and a loaded machine loses some; a quarter of them is plenty.
constexpr int kLeastPaintsWhileHeld = 5;

// Counts the paints of the window's content area while a piece is held,
// asking for the next paint after each.
class HeldPaints : public QObject {
public:
    explicit HeldPaints(QWidget& view) : view_(view) { view_.installEventFilter(this); }
    ~HeldPaints() override { view_.removeEventFilter(this); }

    int count = 0;

    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (receiver == &view_ && event->type() == QEvent::Paint) {
            count += FaultPlan::holding() ? 1 : 0;
            view_.update();
        }
        return false;
    }

private:
    QWidget& view_;
};

class HeldPiece : public testing_support::ProgramFixture {
protected:
    void TearDown() override {
        fw::SetFileWorkPumpIntervalForTesting(fw::kFileWorkPumpInterval);
        window.reset();
        ProgramFixture::TearDown();
    }
    fw::Ref<Window1::Window1> window;
};

TEST_F(HeldPiece, TheWindowPaintsWhileAPieceOfTheCopyIsHeld) {
    testing_support::writeFile(sandbox().sourceFonts() / testing_support::kFontFiles[0],
                               std::string(std::size_t(12) << 20, 'f'));
    // Every chance to paint is taken, so that the count says how many there were.
    fw::SetFileWorkPumpIntervalForTesting(std::chrono::milliseconds(0));
    window = Window1::Instance();
    QCoreApplication::processEvents();
    HeldPaints paints(*fw::WidgetOf(*window)->content());
    FaultPlan::holdPiece(1, kHold);

    testing_support::pressTheButton();

    ASSERT_EQ(sandbox().messages(), std::vector<std::string>{testing_support::kInstalledMessage});
    EXPECT_GE(paints.count, kLeastPaintsWhileHeld);
}

} // namespace
