// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Files.h"
#include "TestMain.h"

#include <QMenuBar>
#include <QStyle>
#include <QToolButton>

using namespace Qt::StringLiterals;

// The program's style draws the menu bar's overflow arrows itself: reading the stock picture files
// would load every image plugin of the system at each start.

namespace {

bool imagePluginMapped() { return veiltest::fileBytes(u"/proc/self/maps"_s).contains("/imageformats/"); }

bool dark(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128 && qAlpha(image.pixel(x, y)) > 128;
}

} // namespace

class TestProgramStyle : public QObject {
    Q_OBJECT

private slots:
    void overflowArrowsAreDrawn();
    void narrowMenuBarShowsTheArrowWithoutImagePlugins();
    void otherSymbolsComeFromTheDesktopStyle();
};

void TestProgramStyle::overflowArrowsAreDrawn()
{
    // A double chevron on the 12 x 12 grid: ">>" for a horizontal bar, pointing down for a vertical one.
    const QImage across =
        qApp->style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(QSize(12, 12)).toImage();
    const QImage down =
        qApp->style()->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton).pixmap(QSize(12, 12)).toImage();
    QCOMPARE(across.size(), QSize(12, 12));
    struct Spot {
        int x, y;
        bool ink;
    };
    // Tips, tails and the gaps between and around the two chevrons.
    const Spot spots[] = {{5, 6, true},  {9, 6, true},   {2, 3, true},  {6, 9, true},
                          {0, 6, false}, {11, 6, false}, {5, 1, false}, {5, 11, false}};
    for (const Spot &s : spots) {
        QVERIFY2(dark(across, s.x, s.y) == s.ink, qPrintable(u"horizontal %1,%2"_s.arg(s.x).arg(s.y)));
        // Turned a quarter: the horizontal point (x, y) lies at (11 - y, x).
        QVERIFY2(dark(down, 11 - s.y, s.x) == s.ink, qPrintable(u"vertical %1,%2"_s.arg(11 - s.y).arg(s.x)));
    }
}

void TestProgramStyle::narrowMenuBarShowsTheArrowWithoutImagePlugins()
{
    QMenuBar bar;
    for (const QString &title : {u"Fichier"_s, u"Édition"_s, u"Affichage"_s, u"Fenêtre"_s})
        bar.addMenu(title)->addAction(u"Article"_s);
    bar.setFixedWidth(90);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    auto *arrow = bar.findChild<QToolButton *>(u"qt_menubar_ext_button"_s);
    QVERIFY(arrow);
    QTRY_VERIFY(arrow->isVisible());
    QVERIFY(!arrow->icon().isNull());
    const QImage shot = arrow->grab().toImage();
    int ink = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            ink += dark(shot, x, y);
    QVERIFY2(ink >= 8, qPrintable(u"%1 dark pixels on the overflow button"_s.arg(ink)));
    QVERIFY2(!imagePluginMapped(), "an image plugin was loaded to show the menu bar");
}

void TestProgramStyle::otherSymbolsComeFromTheDesktopStyle()
{
    QVERIFY(!qApp->style()->standardIcon(QStyle::SP_MessageBoxWarning).isNull());
    QVERIFY(!qApp->style()->standardIcon(QStyle::SP_DialogOkButton).isNull());
}

VEIL_TEST_MAIN(TestProgramStyle)
#include "tst_programstyle.moc"
