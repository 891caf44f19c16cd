// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The reference for the drag: a full-screen translucent veil with a picture that repaints only
// the old and the new box of the shape at each move, and a small panel whose four readouts are
// set at each paint. It paints the background with the program's own routine, so that what
// differs from the program is only how much is repainted and what is asked of the X server.
//
// Usage: bench_reference_veil PICTURE PANEL_X PANEL_Y [--translucent]
// --translucent: a window with an alpha channel whose sheet alone fades, the outline opaque, as
// the program's veil under a compositing manager.

#include "core/veil/VeilPainter.h"

#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace {

const QColor Background(236, 236, 236);

class Panel : public QWidget {
public:
    Panel()
    {
        auto *layout = new QVBoxLayout(this);
        for (QLabel **l : {&coords, &size, &diagonal, &angle}) {
            *l = new QLabel(QStringLiteral("…"), this);
            QFont font = (*l)->font();
            font.setPixelSize(10);
            (*l)->setFont(font);
            (*l)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            (*l)->setAutoFillBackground(true);
            layout->addWidget(*l);
        }
        setFixedSize(170, 100);
        setWindowTitle(QStringLiteral("Veilometer"));
        setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    }
    QLabel *coords, *size, *diagonal, *angle;
};

class ReferenceVeil : public QWidget {
public:
    ReferenceVeil(const QImage &picture, Panel *panel, bool translucent)
        : m_backdrop(Veil::prepareBackdrop(picture)), m_panel(panel)
    {
        if (translucent) {
            setAttribute(Qt::WA_TranslucentBackground);
            m_sheetAlpha = Veil::alphaForPercent(60);
        } else {
            setWindowOpacity(0.6);
        }
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        m_anchor = event->position().toPoint();
        moveTo(m_anchor);
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (event->buttons() & Qt::LeftButton)
            moveTo(event->position().toPoint());
    }

    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        for (const QRect &r : event->region())
            Veil::paintBackground(p, r, Background, m_backdrop, m_sheetAlpha);
        if (!m_box.isNull()) {
            p.setPen(Qt::black);
            p.drawRect(m_box.adjusted(0, 0, -1, -1));
            p.setPen(Qt::red);
            p.drawLine(m_anchor, m_pointer);
        }
        p.end();
        const int w = m_box.width(), h = m_box.height();
        m_panel->coords->setText(QStringLiteral("%1, %2").arg(m_pointer.x()).arg(m_pointer.y()));
        m_panel->size->setText(QStringLiteral("%1, %2").arg(w).arg(h));
        m_panel->diagonal->setText(QString::number(std::lround(std::hypot(w, h))));
        m_panel->angle->setText(QString::number(std::lround(std::atan2(-h, w) * 180 / M_PI)) + QChar(0x00b0));
    }

private:
    void moveTo(QPoint pointer)
    {
        const QRect old = m_box;
        m_pointer = pointer;
        m_box = QRect(m_anchor, m_pointer).normalized();
        update(old);
        update(m_box);
    }

    QImage m_backdrop;
    Panel *m_panel;
    QPoint m_anchor, m_pointer;
    QRect m_box;
    int m_sheetAlpha = 255;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const bool translucent = argc == 5 && qstrcmp(argv[4], "--translucent") == 0;
    if (argc != 4 && !translucent) {
        qWarning("usage: bench_reference_veil PICTURE PANEL_X PANEL_Y [--translucent]");
        return 2;
    }
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    const QImage picture = reader.read();
    if (picture.isNull()) {
        qWarning("cannot read %s: %s", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    Panel panel;
    ReferenceVeil veil(picture, &panel, translucent);
    // Kept above the full-screen veil as the program keeps its panel: transient for it.
    veil.winId();
    panel.winId();
    panel.windowHandle()->setTransientParent(veil.windowHandle());
    veil.showFullScreen();
    panel.move(std::atoi(argv[2]), std::atoi(argv[3]));
    panel.show();
    return app.exec();
}
