// Small geometric value types of the framework's 2-D drawing: a 2-D vector
// and an axis-aligned box given by its top-left (min) and bottom-right (max)
// corners.
#pragma once

namespace ZGeometry {

template <typename T>
struct TVec2 {
    TVec2() {}
    TVec2(T x_, T y_) : x(x_), y(y_) {}
    void set(T x_, T y_) {
        x = x_;
        y = y_;
    }
    void set(const TVec2& v) { *this = v; }
    // Per component, keep the smaller (setMin) or the larger (setMax) value.
    void setMin(const TVec2& v) {
        if (v.x < x) x = v.x;
        if (v.y < y) y = v.y;
    }
    void setMax(const TVec2& v) {
        if (v.x > x) x = v.x;
        if (v.y > y) y = v.y;
    }
    // True when this point lies right of and below (or on) v.
    bool isAbove(const TVec2& v) const { return x >= v.x && y >= v.y; }

    T x;
    T y;
};

template <typename V>
struct TBox {
    TBox() {}
    TBox(const V& mn, const V& mx) : min(mn), max(mx) {}

    V min;
    V max;
};

template <typename T>
struct TBox2 : TBox<TVec2<T>> {
    TBox2() {}
    TBox2(const TVec2<T>& mn, const TVec2<T>& mx) : TBox<TVec2<T>>(mn, mx) {}
    TBox2(T x0, T y0, T x1, T y1) { set(x0, y0, x1, y1); }

    void set(T x0, T y0, T x1, T y1) {
        this->min.set(x0, y0);
        this->max.set(x1, y1);
    }
    void set(const TVec2<T>& mn, const TVec2<T>& mx) {
        this->min = mn;
        this->max = mx;
    }
    void set(const TBox2& b) { *this = b; }

    T getWidth() const { return this->max.x - this->min.x; }
    T getHeight() const { return this->max.y - this->min.y; }
    bool isValid() const { return this->max.isAbove(this->min); }

    // Shrinks this box to its overlap with b; false when nothing overlaps.
    bool intersect(const TBox2& b) {
        this->min.setMax(b.min);
        this->max.setMin(b.max);
        return isValid();
    }

    // Puts the smaller coordinates into min and the larger into max when the
    // corners are crossed.
    void absolute() {
        if (isValid()) return;
        TVec2<T> lo = this->min;
        TVec2<T> hi = this->min;
        lo.setMin(this->max);
        hi.setMax(this->max);
        this->min = lo;
        this->max = hi;
    }
};

}  // namespace ZGeometry
