// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <QSize>
#include <QSizeF>
#include <QtEndian>

#include <functional>

// Picture files written byte by byte: a page or a picture far larger than any screen costs a few
// hundred kilobytes on disk, where Qt's writers would first need the whole picture in memory.
// PNG: also the layouts Qt never writes (interlaced, grey with alpha, a palette with
// transparency).
namespace veiltest {

// A one-page PDF; content holds the page's drawing operators, in points from the page's
// bottom-left corner. Helvetica is there as /F1.
inline QByteArray onePagePdf(QSizeF points, const QByteArray &content, int rotate = 0)
{
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(points.width()) + ' '
            + QByteArray::number(points.height()) + "] /Rotate " + QByteArray::number(rotate)
            + " /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    QByteArray out = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets.append(out.size());
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

// PNG colour types, as the file stores them.
enum class PngColour { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, Rgba = 6 };

struct PngLayout {
    QSize size;
    PngColour colour = PngColour::Rgb;
    int depth = 8;           // bits per channel (per index for a palette)
    QList<QRgb> palette;     // a palette's colours; any alpha below 255 goes into tRNS
    bool interlaced = false; // Adam7; only with whole bytes per pixel (depth 8 or 16)
};

namespace png_detail {

inline quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

inline QByteArray chunk(const char *type, const QByteArray &data)
{
    const QByteArray typed = QByteArray(type, 4) + data;
    return bigEndian(quint32(data.size())) + typed + bigEndian(crc32(typed));
}

inline int channels(PngColour colour)
{
    switch (colour) {
    case PngColour::Grey:
    case PngColour::Palette:
        return 1;
    case PngColour::GreyAlpha:
        return 2;
    case PngColour::Rgb:
        return 3;
    case PngColour::Rgba:
        return 4;
    }
    return 1;
}

} // namespace png_detail

// row(y) gives the pixels of row y packed as the file stores them, without the filter byte.
inline QByteArray pngFile(const PngLayout &layout, const std::function<QByteArray(int)> &row)
{
    using namespace png_detail;
    const int width = layout.size.width(), height = layout.size.height();
    QByteArray header = bigEndian(quint32(width)) + bigEndian(quint32(height));
    header += char(layout.depth);
    header += char(layout.colour);
    header += QByteArray("\0\0", 2);
    header += char(layout.interlaced ? 1 : 0);

    QByteArray raw;
    if (!layout.interlaced) {
        const qsizetype rowBytes = (qsizetype(width) * channels(layout.colour) * layout.depth + 7) / 8;
        raw.reserve((rowBytes + 1) * height);
        for (int y = 0; y < height; ++y)
            raw += '\0' + row(y);
    } else {
        const int pixelBytes = channels(layout.colour) * layout.depth / 8;
        struct Pass {
            int x0, y0, dx, dy;
        };
        for (const Pass pass : {Pass{0, 0, 8, 8}, Pass{4, 0, 8, 8}, Pass{0, 4, 4, 8}, Pass{2, 0, 4, 4},
                                Pass{0, 2, 2, 4}, Pass{1, 0, 2, 2}, Pass{0, 1, 1, 2}}) {
            if (pass.x0 >= width || pass.y0 >= height)
                continue; // an empty pass has no rows at all, not even filter bytes
            for (int y = pass.y0; y < height; y += pass.dy) {
                const QByteArray line = row(y);
                raw += '\0';
                for (int x = pass.x0; x < width; x += pass.dx)
                    raw += line.mid(qsizetype(x) * pixelBytes, pixelBytes);
            }
        }
    }

    QByteArray file("\x89PNG\r\n\x1a\n", 8);
    file += chunk("IHDR", header);
    if (layout.colour == PngColour::Palette) {
        QByteArray colours, alphas;
        for (QRgb c : layout.palette) {
            colours += char(qRed(c));
            colours += char(qGreen(c));
            colours += char(qBlue(c));
            alphas += char(qAlpha(c));
        }
        file += chunk("PLTE", colours);
        if (alphas.count(char(255)) != alphas.size())
            file += chunk("tRNS", alphas);
    }
    // qCompress puts the length in front of a plain zlib stream.
    file += chunk("IDAT", qCompress(raw, 1).mid(4));
    file += chunk("IEND", {});
    return file;
}

} // namespace veiltest
