#include "TestMain.h"
#include "panel/WinMain.h"
#include "veil/WinTransp.h"
#include "app/MenuBar1.h"
#include <QToolButton>
#include <QSlider>
#include <QScreen>
class TestExplore : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { veiltest::resetWindows(); }
    void a() {
        veiltest::startProgram();
        auto &p = vm::WinMain(); auto &v = vm::WinTransp();
        qDebug() << "screen" << QGuiApplication::primaryScreen()->geometry();
        qDebug() << "panel" << p.geometry() << p.frameGeometry() << p.isVisible();
        qDebug() << "veil" << v.geometry() << v.isFullScreen() << v.normalGeometry();
        qDebug() << "active" << QApplication::activeWindow() << "front" << p.BevButtFront()->isChecked();
        qDebug() << "alerts" << veiltest::fake().alerts.size() << veiltest::fake().messages;
        veiltest::fake().alt = true;
        p.BevButtFront()->click();
        qDebug() << "after alt click veil" << v.geometry() << v.isFullScreen() << v.normalGeometry() << p.BevButtFront()->isChecked();
        p.BevButtFront()->click();
        qDebug() << "after alt click2 veil" << v.geometry() << v.isFullScreen() << v.normalGeometry() << p.BevButtFront()->isChecked();
        veiltest::fake().alt = false;
        p.DisclosTriang()->click();
        qDebug() << "folded" << p.geometry();
        p.activateWindow();
        qDebug() << QTest::qWaitForWindowActive(&p) << QApplication::activeWindow();
        QTest::keyClick(&p, Qt::Key_Q, Qt::ControlModifier);
        qDebug() << "quits" << veiltest::fake().quits;
    }
};
VEIL_TEST_MAIN(TestExplore)
#include "tst_settings.moc"
