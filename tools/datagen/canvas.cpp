/*
 * Implements the canvas drawing operations and the image file writers and reader. Pixels live in
 * one row-major vector of straight (non-premultiplied) 8-bit RGBA. Every shape primitive clips
 * against the bounds and writes through Blend, so translucent colours composite source-over onto
 * what is already there, while Set, Outline and MirroredX replace pixels outright. WritePng and
 * WriteJpeg read the finished canvas row by row through Get, and ReadPng rebuilds a canvas from a
 * PNG file.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

// After <cstdio>: jpeglib.h uses FILE without declaring it.
#include <jpeglib.h>
#include <png.h>

namespace datagen {

// Rounds to nearest with halves going up, and clamps to 0..255: 127.5 gives 128, -3 gives 0, 300
// gives 255.
static uint8_t Clamp8(double v) {
    if (v <= 0) return 0;
    if (v >= 255) return 255;
    return uint8_t(v + 0.5);
}

// Each channel moves from a toward b by t, so red 0 to 200 with t = 0.25 gives 50; a t outside
// 0..1 extrapolates and is then clamped.
Rgba Mix(Rgba a, Rgba b, double t) {
    return Rgba(Clamp8(a.r + (b.r - a.r) * t), Clamp8(a.g + (b.g - a.g) * t), Clamp8(a.b + (b.b - a.b) * t),
                Clamp8(a.a + (b.a - a.a) * t));
}

// For f up to 1 the colour channels scale toward black; above 1 they move toward white by f - 1,
// so red 100 with f = 1.5 gives 100 + 155 * 0.5 = 177.5, rounded to 178, and f of 2 or more gives
// white.
Rgba Shade(Rgba c, double f) {
    if (f <= 1.0) return Rgba(Clamp8(c.r * f), Clamp8(c.g * f), Clamp8(c.b * f), c.a);
    double t = f - 1.0;
    return Rgba(Clamp8(c.r + (255 - c.r) * t), Clamp8(c.g + (255 - c.g) * t), Clamp8(c.b + (255 - c.b) * t), c.a);
}

// Clamps before narrowing, so out-of-range alphas saturate instead of wrapping.
Rgba WithAlpha(Rgba c, int a) {
    c.a = uint8_t(std::clamp(a, 0, 255));
    return c;
}

// Pixel (x, y) sits at index y * width + x, and all pixels start as fill, which defaults to
// transparent black.
Canvas::Canvas(int w, int h, Rgba fill) : w_(w), h_(h), px_(size_t(w) * size_t(h), fill) {}

Rgba Canvas::Get(int x, int y) const {
    // Reading outside the canvas gives transparent black, which Blend ignores, so Blit can read
    // past the source edges without effect.
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return Rgba();
    return px_[size_t(y) * w_ + x];
}

void Canvas::Set(int x, int y, Rgba c) {
    // Writes outside the canvas are dropped.
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    px_[size_t(y) * w_ + x] = c;
}

// Fully transparent sources and out-of-range pixels change nothing.
void Canvas::Blend(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || c.a == 0) return;
    Rgba& d = px_[size_t(y) * w_ + x];
    // An opaque source, or an empty destination, is copied whole; the general formula below would
    // give the same values, up to rounding.
    if (c.a == 255 || d.a == 0) {
        d = c;
        return;
    }
    // oa is the combined coverage and is never zero here because sa is positive; each channel is
    // the coverage-weighted average, so a source at alpha 128 over an opaque pixel gives oa = 1
    // and about half of each colour.
    double sa = c.a / 255.0, da = d.a / 255.0;
    double oa = sa + da * (1 - sa);
    auto ch = [&](int s, int dd) { return Clamp8((s * sa + dd * da * (1 - sa)) / oa); };
    d = Rgba(ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), Clamp8(oa * 255));
}

void Canvas::Fill(Rgba c) { std::fill(px_.begin(), px_.end(), c); }

// Bounds are clipped before looping, so a rectangle partly off the canvas costs only its covered
// pixels, and a w or h of zero or less draws nothing.
void Canvas::Rect(int x, int y, int w, int h, Rgba c) {
    for (int yy = std::max(0, y); yy < std::min(h_, y + h); ++yy)
        for (int xx = std::max(0, x); xx < std::min(w_, x + w); ++xx) Blend(xx, yy, c);
}

void Canvas::RectOutline(int x, int y, int w, int h, Rgba c) {
    // The sides span only the h - 2 rows between the top and bottom edges, so corner pixels are
    // not blended twice with a translucent colour.
    Rect(x, y, w, 1, c);
    Rect(x, y + h - 1, w, 1, c);
    Rect(x, y + 1, 1, h - 2, c);
    Rect(x + w - 1, y + 1, 1, h - 2, c);
}

void Canvas::Ellipse(double cx, double cy, double rx, double ry, Rgba c) {
    // A pixel is painted when its centre (x + 0.5, y + 0.5) lies inside the ellipse; floor and
    // ceil widen the loop box so no edge pixel is missed.
    if (rx <= 0 || ry <= 0) return;
    int x0 = int(std::floor(cx - rx)), x1 = int(std::ceil(cx + rx));
    int y0 = int(std::floor(cy - ry)), y1 = int(std::ceil(cy + ry));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) Blend(x, y, c);
        }
}

void Canvas::EllipseOutline(double cx, double cy, double rx, double ry, Rgba c, double thick) {
    int x0 = int(std::floor(cx - rx - 1)), x1 = int(std::ceil(cx + rx + 1));
    int y0 = int(std::floor(cy - ry - 1)), y1 = int(std::ceil(cy + ry + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            double dx = (x + 0.5 - cx), dy = (y + 0.5 - cy);
            double outer = (dx * dx) / (rx * rx) + (dy * dy) / (ry * ry);
            // Paints the ring between the outer ellipse and one whose radii are shrunk by thick,
            // testing pixel centres; the inner radii never drop below 0.1, so a thick larger than
            // a radius draws almost a filled ellipse.
            double irx = std::max(0.1, rx - thick), iry = std::max(0.1, ry - thick);
            double inner = (dx * dx) / (irx * irx) + (dy * dy) / (iry * iry);
            if (outer <= 1.0 && inner > 1.0) Blend(x, y, c);
        }
}

void Canvas::Line(double x0, double y0, double x1, double y1, Rgba c, double thick) {
    double len = std::hypot(x1 - x0, y1 - y0);
    // Two samples per unit of length keep consecutive stamps at most half a pixel apart; a
    // zero-length line still takes one step and stamps a single spot.
    int steps = std::max(1, int(len * 2));
    double r = thick / 2.0;
    // Stamp squares along the segment; a pixel is painted once per line so
    // translucent lines do not darken where stamps overlap.
    int bx0 = int(std::floor(std::min(x0, x1) - r - 1)), bx1 = int(std::ceil(std::max(x0, x1) + r + 1));
    // The hit mask covers the segment's bounding box padded by the radius plus one pixel, so every
    // stamped pixel has an index inside it.
    int by0 = int(std::floor(std::min(y0, y1) - r - 1)), by1 = int(std::ceil(std::max(y0, y1) + r + 1));
    int bw = bx1 - bx0 + 1, bh = by1 - by0 + 1;
    std::vector<uint8_t> hit(size_t(bw) * bh, 0);
    for (int i = 0; i <= steps; ++i) {
        double t = double(i) / steps;
        double px = x0 + (x1 - x0) * t, py = y0 + (y1 - y0) * t;
        // A stamp covers pixels floor(p - r) through floor(p + r - tiny); the small subtraction
        // stops an edge that lands exactly on a pixel boundary from taking one pixel more, so
        // thick 2 at x = 5.0 covers pixels 4 and 5, not 4 to 6.
        for (int y = int(std::floor(py - r)); y <= int(std::floor(py + r - 1e-9)); ++y)
            for (int x = int(std::floor(px - r)); x <= int(std::floor(px + r - 1e-9)); ++x) {
                size_t k = size_t(y - by0) * bw + size_t(x - bx0);
                if (!hit[k]) {
                    hit[k] = 1;
                    Blend(x, y, c);
                }
            }
        // Lines thinner than one pixel also mark the pixel under each sample point.
        if (r < 0.5) {
            int x = int(std::floor(px)), y = int(std::floor(py));
            size_t k = size_t(y - by0) * bw + size_t(x - bx0);
            if (!hit[k]) {
                hit[k] = 1;
                Blend(x, y, c);
            }
        }
    }
}

// Fewer than three points enclose no area, so nothing is drawn.
void Canvas::Polygon(const std::vector<std::pair<double, double>>& pts, Rgba c) {
    if (pts.size() < 3) return;
    double miny = pts[0].second, maxy = pts[0].second;
    for (auto& p : pts) {
        miny = std::min(miny, p.second);
        maxy = std::max(maxy, p.second);
    }
    for (int y = int(std::floor(miny)); y <= int(std::ceil(maxy)); ++y) {
        double sy = y + 0.5;
        std::vector<double> xs;
        for (size_t i = 0; i < pts.size(); ++i) {
            auto a = pts[i], b = pts[(i + 1) % pts.size()];
            // Each row is sampled at its centre y + 0.5; an edge counts only when one end is at or
            // below that line and the other strictly above, so a vertex on the line is counted
            // once and horizontal edges, which would divide by zero, are skipped.
            if ((a.second <= sy && b.second > sy) || (b.second <= sy && a.second > sy)) {
                double t = (sy - a.second) / (b.second - a.second);
                xs.push_back(a.first + (b.first - a.first) * t);
            }
        }
        // Sorted crossings pair off even-odd, first with second and third with fourth, so areas an
        // outline covers twice stay unfilled.
        std::sort(xs.begin(), xs.end());
        // A pixel is filled when its centre lies in [left, right): crossings at 2.3 and 5.6 give x
        // from ceil(1.8) = 2 up to but not including ceil(5.1) = 6, so pixels 2 to 5.
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = int(std::ceil(xs[i] - 0.5)); x < int(std::ceil(xs[i + 1] - 0.5)); ++x) Blend(x, y, c);
    }
}

// Neighbours are read from a snapshot, so outline pixels added in this pass grow no further
// outline; only fully transparent pixels with a left, right, upper or lower neighbour of alpha
// above 128 change, and they are replaced, not blended.
void Canvas::Outline(Rgba c) {
    std::vector<Rgba> src = px_;
    auto at = [&](int x, int y) -> uint8_t {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
        return src[size_t(y) * w_ + x].a;
    };
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            if (at(x, y) != 0) continue;
            if (at(x - 1, y) > 128 || at(x + 1, y) > 128 || at(x, y - 1) > 128 || at(x, y + 1) > 128)
                px_[size_t(y) * w_ + x] = c;
        }
}

// Places src with its top-left at (x, y), blending each pixel; with mirror set, destination column
// xx takes source column width - 1 - xx.
void Canvas::Blit(const Canvas& src, int x, int y, bool mirror) {
    for (int yy = 0; yy < src.h_; ++yy)
        for (int xx = 0; xx < src.w_; ++xx) {
            int sx = mirror ? src.w_ - 1 - xx : xx;
            Blend(x + xx, y + yy, src.Get(sx, yy));
        }
}

// Set copies colour and alpha exactly, rather than blending onto the empty canvas.
Canvas Canvas::MirroredX() const {
    Canvas m(w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) m.Set(x, y, Get(w_ - 1 - x, y));
    return m;
}

// Only alpha changes, so the stored colours under transparent pixels show: untouched default
// pixels become opaque black.
void Canvas::Opaque() {
    for (auto& p : px_) p.a = 255;
}

void WritePng(const std::string& path, const Canvas& c) {
    // The unique_ptr closes the file on every exit, including the throws below.
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!f) throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on an error in the calls below; the handler frees the libpng
    // structures and turns the error into an exception.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed on " + path);
    }
    png_init_io(png, f.get());
    png_set_IHDR(png, info, c.width(), c.height(), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A fixed compression level keeps the bytes the same from run to run for equal pictures.
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    // Each row is packed as r, g, b, a bytes read through Get before going to libpng.
    std::vector<uint8_t> row(size_t(c.width()) * 4);
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            Rgba p = c.Get(x, y);
            row[size_t(x) * 4 + 0] = p.r;
            row[size_t(x) * 4 + 1] = p.g;
            row[size_t(x) * 4 + 2] = p.b;
            row[size_t(x) * 4 + 3] = p.a;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
}

void WriteJpeg(const std::string& path, const Canvas& c, int quality) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!f) throw std::runtime_error("cannot write " + path);
    // JPEG here carries three components, so the canvas alpha is dropped and only red, green and
    // blue are written.
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f.get());
    cinfo.image_width = JDIMENSION(c.width());
    cinfo.image_height = JDIMENSION(c.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Integer DCT: the float path may differ between machines.
    cinfo.dct_method = JDCT_ISLOW;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(c.width()) * 3);
    // jpeg_write_scanlines advances next_scanline after each row, which ends this loop after the
    // last one.
    while (cinfo.next_scanline < cinfo.image_height) {
        int y = int(cinfo.next_scanline);
        for (int x = 0; x < c.width(); ++x) {
            Rgba p = c.Get(x, y);
            row[size_t(x) * 3 + 0] = p.r;
            row[size_t(x) * 3 + 1] = p.g;
            row[size_t(x) * 3 + 2] = p.b;
        }
        JSAMPROW rp = row.data();
        jpeg_write_scanlines(&cinfo, &rp, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
}

// Returns false and leaves out untouched if the file cannot be opened or decoded; libpng's
// simplified API converts any PNG colour type to 8-bit RGBA.
bool ReadPng(const std::string& path, Canvas& out) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
    img.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> buf(PNG_IMAGE_SIZE(img));
    // A row stride of 0 tells libpng the rows are packed width * 4 bytes apart, which the indexing
    // below relies on.
    if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) {
        png_image_free(&img);
        return false;
    }
    // out is replaced only once the decode has succeeded.
    out = Canvas(int(img.width), int(img.height));
    for (int y = 0; y < int(img.height); ++y)
        for (int x = 0; x < int(img.width); ++x) {
            const uint8_t* p = &buf[(size_t(y) * img.width + x) * 4];
            out.Set(x, y, Rgba(p[0], p[1], p[2], p[3]));
        }
    return true;
}

}  // namespace datagen
