#pragma once

#include <QImage>
#include <QString>

// Opens a file as a picture: every format Qt's image readers know, and a PDF's first page at one
// point a pixel. A null image with ok false means no reader accepted the file.
struct LoadedPicture {
    bool ok = false;
    QImage image;
};

LoadedPicture loadPicture(const QString &path);
