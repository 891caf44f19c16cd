// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/qt/QtDialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

// The real alert: what each way of closing it answers. The caller runs the button's action
// from the answer, so a close box that answered "cancel" would open a page.

namespace {

// Runs act on the alert once it is up, from the alert's own event loop.
void whenShown(std::function<void(QMessageBox *)> act)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        act(box);
    });
    poll->start();
}

void pressKey(QMessageBox *box, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(box, &press);
}

} // namespace

class TestAlertBox : public QObject {
    Q_OBJECT
private slots:
    void answers_data()
    {
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QString>("alternate");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("answer");

        // clang-format off
        QTest::newRow("close box with a cancel button") << u"FAQ"_s << QString() << u"close"_s << 0;
        QTest::newRow("close box with three buttons") << u"Historique"_s << u"Site"_s << u"close"_s << 0;
        QTest::newRow("close box with one button") << QString() << QString() << u"close"_s << 0;
        QTest::newRow("Escape is the cancel button") << u"FAQ"_s << QString() << u"escape"_s << 2;
        QTest::newRow("Return is the action button") << u"FAQ"_s << QString() << u"return"_s << 1;
        // clang-format on
    }

    void answers()
    {
        QFETCH(QString, cancel);
        QFETCH(QString, alternate);
        QFETCH(QString, how);
        QFETCH(int, answer);

        platform::QtDialogs dialogs;
        whenShown([how](QMessageBox *box) {
            if (how == u"close")
                box->close(); // what the window manager's close box does
            else
                pressKey(box, how == u"escape" ? Qt::Key_Escape : Qt::Key_Return);
        });
        platform::AlertRequest request;
        request.message = u"Message"_s;
        request.action = u"OK"_s;
        request.cancel = cancel;
        request.alternate = alternate;
        QCOMPARE(dialogs.alert(request), answer);
    }
};

QTEST_MAIN(TestAlertBox)

#include "tst_alertbox.moc"
