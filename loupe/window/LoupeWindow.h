// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "logic/Layout.h"
#include "logic/Pace.h"
#include "shared/Language.h"
#include "window/ScreenSource.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace loupe {

// The loupe: a small stay-on-top window showing the screen around the pointer as crisp cells,
// with the pointer's position and the centre pixel's colour under them.
class LoupeWindow : public QWidget {
    Q_OBJECT
public:
    // Reads its settings from settingsPath (zoom, size, place) and writes them there on close.
    LoupeWindow(ScreenSource &source, const QString &settingsPath, Language::Choice language = Language::Choice::French,
                QWidget *parent = nullptr);

    int zoom() const { return m_zoom; }
    bool frozen() const { return m_frozen; }
    std::optional<QRgb> centreColour() const { return m_colour; }
    // The status line as shown: shortened to the window's width.
    QString statusLine() const;
    // The cells as last drawn, the size of the view.
    const QImage &frame() const { return m_frame; }
    QSize viewSize() const;
    bool saveSettings() const;
    // A line shown in place of the cells, when they cannot show the screen; empty for none.
    void setNotice(const QString &text);
    const QString &notice() const { return m_notice; }

    // One look at the pointer, as the timer makes them.
    void look();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void followPointer();
    void followPointer(QPoint position, QPoint device);
    void capture(const Layout &layout, bool skipWhenUnchanged = false);
    void compose();
    void setZoom(int zoom);
    void setFrozen(bool frozen);
    void movePointer(QPoint delta);
    void copyColour();
    void viewChanged();

    ScreenSource &m_source;
    QString m_settingsPath;
    Language::Choice m_language;
    Pace m_pace;
    QTimer m_timer;
    int m_zoom;
    bool m_frozen = false;
    int m_wheel = 0;
    std::optional<ScreenInfo> m_screen;
    QPoint m_pointer; // logical position last shown
    QPoint m_centre;  // the device pixel under it
    QImage m_capture;
    QPoint m_captureOrigin;
    std::optional<QRgb> m_colour;
    QImage m_frame;
    QString m_notice;
};

} // namespace loupe
