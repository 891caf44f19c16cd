#pragma once

#include "app/Flag.h"
#include "util/FileElement.h"
#include "veil/ShapeState.h"

#include <QImage>
#include <QWidget>

// The veil: the translucent window laid over the screen, in which the user draws the shape.
class WinTransp : public QWidget {
    Q_OBJECT
public:
    static constexpr int MinWidth = 72;
    static constexpr int MinHeight = 64;
    static constexpr int MaxSize = 32000;

    WinTransp();
    // Window settings, then the opening; run once by the accessor.
    void construct();

    Flag MouseDwn{false};   // the button went down in the veil and is not released yet
    Flag DrapDess{false};   // a shape exists

    void EffDessForm(qint16 x, qint16 y, bool centre, bool carre, bool oval, bool queDepl, bool queEff);
    void TranspWin(qint16 PrCentTransp);
    void AjouImgDeFond(const FileElement &file, bool remember);
    void EffImgDeFond();
    // The panel lost the activation it took from the veil: to the veil itself, or elsewhere,
    // which deactivates the veil.
    void panelDeactivated();
    // Width limits first, then height, as the window settings lay them down.
    void setSizeLimits(QSize minimum, QSize maximum);
    // The window's own limits: 72 x 64 to 32000 x 32000.
    void setFreeSizeLimits();

    // Read-only views for the panel and for tests.
    qint16 memX() const { return MemX; }
    qint16 memY() const { return MemY; }
    const PaintRequest &paintRequest() const { return m_request; }
    const ShapeState &shape() const { return m_shape; }
    const QImage &backdrop() const { return m_backdrop; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void Event_Open();
    void Event_Activate();
    void Event_Deactivate();
    void EcrireCoord(qint16 x, qint16 y);
    void writeReadouts(const Readouts &texts);

    qint16 MemX = -1;
    qint16 MemY = -1;
    PaintRequest m_request;
    ShapeState m_shape;
    QImage m_backdrop;
    bool m_activeBehindPanel = false;
};
