// RGBA picture with the handful of drawing primitives the art needs, plus
// deterministic PNG and JPEG writers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr Rgba() = default;
    constexpr Rgba(int rr, int gg, int bb, int aa = 255)
        : r(uint8_t(rr)), g(uint8_t(gg)), b(uint8_t(bb)), a(uint8_t(aa)) {}
    bool operator==(const Rgba&) const = default;
};

Rgba Mix(Rgba a, Rgba b, double t);  // linear blend, alpha included
Rgba Shade(Rgba c, double f);        // scale RGB (f > 1 lightens), keep alpha
Rgba WithAlpha(Rgba c, int a);

class Canvas {
public:
    Canvas() = default;
    Canvas(int w, int h, Rgba fill = Rgba());
    int width() const { return w_; }
    int height() const { return h_; }
    Rgba Get(int x, int y) const;
    void Set(int x, int y, Rgba c);    // replaces the pixel
    void Blend(int x, int y, Rgba c);  // source-over
    const std::vector<Rgba>& pixels() const { return px_; }

    void Fill(Rgba c);
    void Rect(int x, int y, int w, int h, Rgba c);  // filled, blended
    void RectOutline(int x, int y, int w, int h, Rgba c);
    void Ellipse(double cx, double cy, double rx, double ry, Rgba c);
    void EllipseOutline(double cx, double cy, double rx, double ry, Rgba c, double thick = 1.0);
    void Circle(double cx, double cy, double r, Rgba c) { Ellipse(cx, cy, r, r, c); }
    void Line(double x0, double y0, double x1, double y1, Rgba c, double thick = 1.0);
    void Polygon(const std::vector<std::pair<double, double>>& pts, Rgba c);
    // A dark outline around every opaque pixel that touches a transparent one.
    void Outline(Rgba c);
    void Blit(const Canvas& src, int x, int y, bool mirror = false);
    Canvas MirroredX() const;
    // Make every pixel opaque (for pictures drawn with transparency off).
    void Opaque();

private:
    int w_ = 0, h_ = 0;
    std::vector<Rgba> px_;
};

// Writes an 8-bit RGBA PNG with no time or text chunks, so equal pictures
// give equal bytes. Throws std::runtime_error on failure.
void WritePng(const std::string& path, const Canvas& c);
void WriteJpeg(const std::string& path, const Canvas& c, int quality);

// Decodes a PNG back (used by the tests and the self-check).
bool ReadPng(const std::string& path, Canvas& out);

}  // namespace datagen
