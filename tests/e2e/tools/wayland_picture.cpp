// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A picture shown full screen by a native Wayland client, its pixel (0, 0) at the screen's, one
// picture pixel to one device pixel. Tests read the screen through the compositor over it.
// Prints "shown WxH" once a full-screen frame has been painted.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRasterWindow>
#include <QScreen>
#include <QTextStream>

namespace {

class PictureWindow : public QRasterWindow {
public:
    explicit PictureWindow(QImage picture) : m_picture(std::move(picture)) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(QPoint(0, 0), size()), Qt::black);
        // Unscaled whatever the ratio: the test's pixels are device pixels.
        m_picture.setDevicePixelRatio(devicePixelRatio());
        painter.drawImage(QPoint(0, 0), m_picture);
        if (!m_told && screen() && size() == screen()->size()) {
            m_told = true;
            QTextStream(stdout) << "shown " << width() << 'x' << height() << Qt::endl;
        }
    }

private:
    QImage m_picture;
    bool m_told = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: " << args.value(0) << " PICTURE" << Qt::endl;
        return 2;
    }
    QImage picture(args[1]);
    if (picture.isNull()) {
        QTextStream(stderr) << "cannot read " << args[1] << Qt::endl;
        return 1;
    }
    PictureWindow window(picture.convertToFormat(QImage::Format_RGB32));
    window.setTitle(QStringLiteral("Native picture"));
    window.showFullScreen();
    return app.exec();
}
