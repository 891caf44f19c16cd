// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Build step: renders the SVG icon at the window icon's sizes into a C++ header of premultiplied
// ARGB32 pixels, so that the program sets its window icon from memory, without loading an SVG
// renderer or decoding a picture at every start.
//   veilometer_render_icon INPUT.svg OUTPUT.h SIZE...

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s INPUT.svg OUTPUT.h SIZE...\n", argv[0]);
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    QByteArray out = "// Generated from " + QByteArray(argv[1])
                     + " by veilometer_render_icon.\n"
                       "#pragma once\n#include <QtGlobal>\n\nnamespace AppIconPixels {\n";
    QByteArray table = "struct Size { int side; const quint32 *pixels; };\ninline constexpr Size sizes[] = {\n";
    for (int i = 3; i < argc; ++i) {
        const int side = std::atoi(argv[i]);
        if (side <= 0 || side > 512) {
            std::fprintf(stderr, "%s: bad size %s\n", argv[0], argv[i]);
            return 1;
        }
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            renderer.render(&painter);
        }
        out += "inline constexpr quint32 icon" + QByteArray::number(side) + "[] = {";
        for (int y = 0; y < side; ++y) {
            const auto *row = reinterpret_cast<const quint32 *>(image.constScanLine(y));
            out += "\n   ";
            for (int x = 0; x < side; ++x)
                out += " 0x" + QByteArray::number(row[x], 16).rightJustified(8, '0') + ",";
        }
        out += "\n};\n";
        table += "    {" + QByteArray::number(side) + ", icon" + QByteArray::number(side) + "},\n";
    }
    out += table + "};\n} // namespace AppIconPixels\n";
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out) != out.size()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
