// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/veil/PngTopLeft.h"

#include <QIODevice>

#include <cstring>
#include <png.h>

namespace {

// What the decoding fills in, kept outside the function that libpng may leave by longjmp.
struct Decoded {
    QImage image;
    QByteArray row; // one whole row of the file, as libpng writes it
};

void readFromDevice(png_structp png, png_bytep data, size_t length)
{
    auto *device = static_cast<QIODevice *>(png_get_io_ptr(png));
    if (device->read(reinterpret_cast<char *>(data), qint64(length)) != qint64(length))
        png_error(png, "cut short");
}

// Quiet: a broken file ends in a beep, not in lines on the terminal.
void fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void ignoreWarning(png_structp, png_const_charp) {}

// Every row comes out as 32-bit pixels in the layout of QImage's RGB32 or ARGB32, which the veil
// paints from without another conversion.
bool askForArgb32(png_structp png, png_infop info)
{
    const int colourType = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    const bool transparentColour = png_get_valid(png, info, PNG_INFO_tRNS);
    if (transparentColour)
        png_set_tRNS_to_alpha(png);
    if (depth == 16)
        png_set_scale_16(png);
    if (!(colourType & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(png);
    const bool alpha = (colourType & PNG_COLOR_MASK_ALPHA) || transparentColour;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    png_set_bgr(png);
    if (!alpha)
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
#else
    if (alpha)
        png_set_swap_alpha(png);
    else
        png_set_filler(png, 0xff, PNG_FILLER_BEFORE);
#endif
    return alpha;
}

// No C++ object with a destructor lives in this frame: libpng leaves it by longjmp on a
// broken file, straight back to the setjmp below.
bool decode(png_structp png, png_infop info, QIODevice *file, QSize bound, const std::atomic<bool> *stop, Decoded *out)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, file, readFromDevice);
    png_read_info(png, info);
    const int width = int(png_get_image_width(png, info));
    const int height = int(png_get_image_height(png, info));
    const bool alpha = askForArgb32(png, info);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    if (width < 1 || height < 1 || rowBytes != size_t(width) * 4)
        return false;
    const int shownWidth = qMin(width, bound.width());
    const int shownHeight = qMin(height, bound.height());
    out->image = QImage(shownWidth, shownHeight, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    out->row.resize(qsizetype(rowBytes));
    if (out->image.isNull() || out->row.size() != qsizetype(rowBytes))
        return false;
    uchar *row = reinterpret_cast<uchar *>(out->row.data());
    const size_t shownBytes = size_t(shownWidth) * 4;
    // An interlaced file spreads every row over seven passes: the shown rows are built up in
    // place, the others decoded and dropped. Without interlacing the rows below are never read.
    for (int pass = 0; pass < passes; ++pass) {
        const int rows = passes == 1 ? shownHeight : height;
        for (int y = 0; y < rows; ++y) {
            if (stop && stop->load(std::memory_order_relaxed))
                return false;
            if (y < shownHeight) {
                uchar *line = out->image.scanLine(y);
                std::memcpy(row, line, shownBytes);
                png_read_row(png, row, nullptr);
                std::memcpy(line, row, shownBytes);
            } else {
                png_read_row(png, row, nullptr);
            }
        }
    }
    return true;
}

} // namespace

QImage readPngTopLeft(QIODevice &file, QSize bound, const std::atomic<bool> *stop)
{
    if (bound.isEmpty())
        return {};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, ignoreWarning);
    if (!png)
        return {};
    png_infop info = png_create_info_struct(png);
    Decoded decoded;
    const bool ok = info && decode(png, info, &file, bound, stop, &decoded);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return ok ? decoded.image : QImage();
}
