// The installer window keeps painting while a press copies a large file: the
// window gets its chances while the file's bytes are still being written,
// not only between files or once the copy waits for the disk. Paints are
// counted on the real window (offscreen Qt) only while the staged copy of
// the large file is shorter than the file: the copy is still writing it.

#include "framework/files/WorkPump.h"
#include "framework/ui/WindowWidget.h"
#include "tests/support/ProgramFixture.h"
#include "window/Window1.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QWindow>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLargeFileBytes = 64 << 20;
// The file is written in sixteen or more pieces of a few MiB: a window that
// gets its chances while they are written paints several times (a paint
// asked for while one is drawn comes at the next chance but one); one that
// paints only between files, or once the bytes wait for the disk, none.
constexpr int kLeastPaintsWhileWriting = 4;

// Counts the paints of the window's content area (its backdrop), asking for
// the next one after each, so that whenever events are handled there is a
// paint to do.
class PaintCounter : public QObject {
public:
    PaintCounter(QWidget& view, fs::path destination, std::string fileName, std::uintmax_t fileBytes)
        : view_(view), destination_(std::move(destination)), fileName_(std::move(fileName)),
          fileBytes_(fileBytes) {
        view_.installEventFilter(this);
    }
    ~PaintCounter() override { view_.removeEventFilter(this); }

    int whileWriting = 0;
    int otherwise = 0;

    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (receiver == &view_ && event->type() == QEvent::Paint) {
            ++(fileBeingWritten() ? whileWriting : otherwise);
            view_.update();
        }
        return false;
    }

private:
    // The file is staged (in a hidden folder in the destination) and not yet whole.
    bool fileBeingWritten() const {
        std::error_code ec;
        for (const fs::directory_entry& e : fs::directory_iterator(destination_, ec)) {
            if (!e.path().filename().string().starts_with("."))
                continue;
            const std::uintmax_t size = fs::file_size(e.path() / fileName_, ec);
            if (!ec && size < fileBytes_)
                return true;
        }
        return false;
    }

    QWidget& view_;
    fs::path destination_;
    std::string fileName_;
    std::uintmax_t fileBytes_;
};

class PaintingDuringACopy : public testing_support::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        // The pump runs at every chance the file services give it, so that
        // the count of paints says how many chances there were, whatever the
        // speed of the disk.
        fw::SetFileWorkPumpIntervalForTesting(std::chrono::milliseconds(0));
    }
    void TearDown() override {
        fw::SetFileWorkPumpIntervalForTesting(fw::kFileWorkPumpInterval);
        window.reset();
        ProgramFixture::TearDown();
    }

    // The fonts folder holds one large font and nothing else: the copy has
    // one file to give chances inside, none between files.
    void makeTheFontsOneLargeFile() {
        for (const fs::directory_entry& e : fs::directory_iterator(sandbox().sourceFonts()))
            fs::remove(e.path());
        std::ofstream out(sandbox().sourceFonts() / "Large.ttf", std::ios::binary);
        std::vector<char> block(1 << 20);
        for (std::size_t written = 0; written < kLargeFileBytes; written += block.size()) {
            block[0] = static_cast<char>(written >> 20); // no two blocks alike
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
        ASSERT_TRUE(out.flush());
    }

    fw::Ref<Window1::Window1> window;
};

TEST_F(PaintingDuringACopy, TheWindowPaintsWhileALargeFileIsWritten) {
    makeTheFontsOneLargeFile();
    window = Window1::Instance();
    QCoreApplication::processEvents();
    fw::WindowWidget& view = *fw::WidgetOf(*window);
    PaintCounter paints(*view.content(), sandbox().fonts(), "Large.ttf", kLargeFileBytes);

    QTest::mouseClick(view.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(166, 227));
    QCoreApplication::processEvents();

    ASSERT_EQ(fs::file_size(sandbox().installedFonts() / "Large.ttf"), kLargeFileBytes)
        << "the press installed";
    EXPECT_GE(paints.whileWriting, kLeastPaintsWhileWriting) << "other paints: " << paints.otherwise;
}

} // namespace
