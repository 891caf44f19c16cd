#include "TestMain.h"
#include "panel/PanelLabel.h"
#include "panel/WinMain.h"
#include "veil/WinTransp.h"
#include <QFile>
#include <QScreen>
#include <QSlider>
#include <QToolButton>

class TestProbe : public QObject {
    Q_OBJECT
private slots:
    void probe()
    {
        QFile f(veiltest::fake().prefsFolder + "/Veilometer Prefs.txt");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("WinTransp PleinEcran :@: False\nFenetre Transp :@: 20,50,400,300\nSlider Transp :@: 60\n");
        f.close();
        veiltest::startProgram();
        WinTransp &veil = vm::WinTransp();
        qDebug() << "geom" << veil.geometry() << veil.isVisible() << "exposed" << veil.windowHandle()->isExposed();
        QVERIFY(QTest::qWaitForWindowExposed(&veil));
        qDebug() << "taill" << vm::WinMain().StTextTaillRect()->text();
        QTest::mousePress(&veil, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(&veil, QPoint(110, 105));
        qDebug() << "before pe" << vm::WinMain().StTextTaillRect()->text();
        QCoreApplication::processEvents();
        qDebug() << "after pe" << vm::WinMain().StTextTaillRect()->text();
        QImage img = veil.screen()->grabWindow(veil.winId()).toImage();
        qDebug() << img.size() << img.format() << QColor(img.pixel(100, 100)) << QColor(img.pixel(105, 100)) << QColor(img.pixel(5, 5)) << veil.palette().color(QPalette::Window);
        QTest::mouseRelease(&veil, Qt::LeftButton, {}, QPoint(110, 105));
        qDebug() << "active" << QApplication::activeWindow() << vm::App().AppIsFront << vm::WinMain().BevButtFront()->isChecked();
        vm::WinMain().activateWindow();
        QTest::qWait(50);
        qDebug() << "active" << QApplication::activeWindow() << vm::App().AppIsFront << vm::WinMain().BevButtFront()->isChecked();
        veil.activateWindow();
        QTest::qWait(50);
        qDebug() << "active" << QApplication::activeWindow() << vm::App().AppIsFront << vm::WinMain().BevButtFront()->isChecked();
        const QRect before = veil.geometry();
        vm::WinMain().BevButtFront()->setChecked(true);
        veiltest::fake().alt = true;
        QTest::mouseClick(vm::WinMain().BevButtFront(), Qt::LeftButton);
        qDebug() << "fs" << veil.isFullScreen() << veil.geometry() << veil.minimumSize() << veil.maximumSize() << vm::WinMain().BevButtFront()->isChecked();
        QTest::mouseClick(vm::WinMain().BevButtFront(), Qt::LeftButton);
        qDebug() << "fs" << veil.isFullScreen() << veil.geometry() << before << veil.minimumSize() << veil.maximumSize() << vm::WinMain().BevButtFront()->isChecked();
        QTest::qWait(50);
        qDebug() << "fs" << veil.isFullScreen() << veil.geometry() << before << veil.minimumSize() << veil.maximumSize() << vm::WinMain().BevButtFront()->isChecked();
    }
    void cleanup() { veiltest::resetWindows(); }
};
VEIL_TEST_MAIN(TestProbe)
#include "tst_veiltracking.moc"
