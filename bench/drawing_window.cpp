// A second start-up anchor, for telling the installer's own cost from what
// any Qt window pays to draw what it draws: a window of the installer's size
// that draws a picture file and a word in the installer's font (the system's
// font at 20 pixels). The picture is read as the installer reads one: its
// format named from the file's first bytes, so that Qt loads that format's
// plugin alone.
//
//   drawing_window PICTURE WORD

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QImageReader>
#include <QPainter>
#include <QWidget>
#include <utility>

namespace {

QImage readPicture(const QString& path) {
    static const std::pair<QByteArrayView, const char*> kSignatures[] = {
        {"\xFF\xD8\xFF", "jpeg"}, {"\x89PNG\r\n\x1A\n", "png"}, {"GIF8", "gif"}, {"BM", "bmp"}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.peek(8);
    for (const auto& [signature, format] : kSignatures) {
        if (head.startsWith(signature)) {
            QImageReader reader(&file, format);
            reader.setAutoDetectImageFormat(false);
            return reader.read();
        }
    }
    return QImageReader(&file).read();
}

class DrawingWindow : public QWidget {
public:
    DrawingWindow(QImage picture, QString word) : picture_(std::move(picture)), word_(std::move(word)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), picture_);
        QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setPixelSize(20);
        painter.setFont(font);
        painter.drawText(rect(), Qt::AlignCenter, word_);
    }

private:
    QImage picture_;
    QString word_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    QImage picture = readPicture(QString::fromLocal8Bit(argv[1]));
    if (picture.isNull())
        return 3;
    DrawingWindow window(std::move(picture), QString::fromUtf8(argv[2]));
    window.resize(333, 455);
    window.show();
    return QApplication::exec();
}
