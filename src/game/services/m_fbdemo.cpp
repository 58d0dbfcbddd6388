// The frame-buffer grid: a captured frame redrawn as a grid of textured
// quads, 32 x 32 pixels each, over an orthographic projection.
#include "m_fbdemo.h"

#include "sdk/os.h"

#include <cstdlib>
#include <cstring>

// Builds a grid's vertices and drawing list once, then redraws it each frame from movable points.
// fbdemo_init allocates and fills everything, and fbdemo_draw copies the points into one of two
// vertex arrays before linking the list. The image pointer starts null and must be set before
// drawing. fbdemo_cleanup frees the buffers but not the image.
fbdemo_t fbdemo;

#define G_PIPESYNC 0xE7000000u

Gfx fbdemo_gfx_init[] = {
    {0xE7000000u, 0}, {0xD9000000u, 0}, {0xEF802C30u, 0x00504340u}, {0xFCFFFFFFu, 0xFFFDF6FBu}, {0xDF000000u, 0},
};

static Gfx* put(Gfx* g, u64 w0, u64 w1) {
    g->w0 = w0;
    g->w1 = w1;
    return g + 1;
}

// Corners, not cells: a 10 x 8 grid has 11 x 9 = 99 points.
static s32 point_count(const fbdemo_t* grid) { return (grid->columns + 1) * (grid->rows + 1); }

fbdemo_t* fbdemo_init(fbdemo_t* grid, s32 columns, s32 rows) {
    // Forgets any buffers the record held, so a live grid must go through fbdemo_cleanup first.
    std::memset(grid, 0, sizeof(*grid));
    if (columns <= 0 || rows <= 0) return nullptr;
    grid->columns = columns;
    grid->rows = rows;
    const size_t n = static_cast<size_t>(point_count(grid));
    grid->points = static_cast<fbdemo_grid_point*>(std::malloc(n * sizeof(fbdemo_grid_point)));
    grid->vertices[0] = static_cast<Vtx*>(std::malloc(n * sizeof(Vtx)));
    grid->vertices[1] = static_cast<Vtx*>(std::malloc(n * sizeof(Vtx)));
    // One vertex load per row, nine commands per cell and two to finish: 10 x 8 cells need 91 * 8
    // + 2 = 730. A command added in fbdemo_init_gfx must be counted here too.
    grid->list = static_cast<Gfx*>(std::malloc(static_cast<size_t>((columns * 9 + 1) * rows + 2) * sizeof(Gfx)));
    if (grid->points == nullptr || grid->vertices[0] == nullptr || grid->vertices[1] == nullptr ||
        grid->list == nullptr) {
        // Freeing null is harmless, so one path handles every mix of failed allocations.
        std::free(grid->points);
        std::free(grid->vertices[0]);
        std::free(grid->vertices[1]);
        std::free(grid->list);
        std::memset(grid, 0, sizeof(*grid));
        return nullptr;
    }
    fbdemo_init_gfx(grid);
    fbdemo_init_data(grid);
    return grid;
}

void fbdemo_init_gfx(fbdemo_t* grid) {
    guMtxIdent(&grid->identity);
    // Top is 0 and bottom is 240, so y grows downwards as in the grid points.
    guOrtho(&grid->projection, 0.0f, 320.0f, 240.0f, 0.0f, -1000.0f, 1000.0f, 1.0f);
    const s32 cols = grid->columns;
    for (s32 b = 0; b < 2; b++) {
        Vtx* v = grid->vertices[b];
        for (s32 j = 0; j <= grid->rows; j++) {
            for (s32 k = 0; k <= cols; k++) {
                Vtx& p = v[j * (cols + 1) + k];
                p.x = static_cast<s16>(32 * k);
                p.y = static_cast<s16>(32 * j);
                p.z = -5;
                p.flag = 0;
                p.s = static_cast<s16>(2048 * k);
                p.t = static_cast<s16>(2048 * j);
                p.cn[0] = 0;
                p.cn[1] = 0;
                p.cn[2] = 120;
                p.cn[3] = 255;
            }
        }
    }
    // Row by row: the two rows of vertices, then per cell its 33 x 33 texel
    // block of the 320-texel-wide image at segment 11 and two triangles.
    Gfx* g = grid->list;
    const u32 row_points = static_cast<u32>(cols + 1);
    for (s32 j = 0; j < grid->rows; j++) {
        const u32 n = row_points * 2;
        const u32 offset = static_cast<u32>(j) * row_points * sizeof(Vtx);
        // Vertices are addressed through segment 10, so the one list serves both arrays.
        g = put(g, 0x01000000u | (n << 12) | (n << 1), 0x0A000000u + offset);
        for (s32 k = 0; k < cols; k++) {
            const u32 uls = static_cast<u32>(32 * k) << 2, ult = static_cast<u32>(32 * j) << 2;
            const u32 lrs = static_cast<u32>(32 * k + 32) << 2, lrt = static_cast<u32>(32 * j + 32) << 2;
            g = put(g, 0xFD10013Fu, 0x0B000000u);
            g = put(g, 0xF5101200u, 0x07000000u);
            g = put(g, 0xE6000000u, 0);
            g = put(g, 0xF4000000u | (uls << 12) | ult, 0x07000000u | (lrs << 12) | lrt);
            g = put(g, G_PIPESYNC, 0);
            g = put(g, 0xF5101200u, 0);
            g = put(g, 0xF2000000u | (uls << 12) | ult, (lrs << 12) | lrt);
            // Corner numbers count within the two loaded rows. With 10 columns, cell 3 uses 3, 4,
            // 14 and 15.
            const u32 a = static_cast<u32>(k), b = a + 1, c = a + row_points, d = c + 1;
            g = put(g, 0x05000000u | (a * 2 << 16) | (c * 2 << 8) | (b * 2), 0);
            g = put(g, 0x05000000u | (b * 2 << 16) | (c * 2 << 8) | (d * 2), 0);
        }
    }
    g = put(g, G_PIPESYNC, 0);
    put(g, 0xDF000000u, 0);
}

void fbdemo_init_data(fbdemo_t* grid) {
    for (s32 j = 0; j <= grid->rows; j++) {
        for (s32 k = 0; k <= grid->columns; k++) {
            grid->points[j * (grid->columns + 1) + k] = {static_cast<f32>(32 * k), static_cast<f32>(32 * j)};
        }
    }
}

// Writes only x and y, dropping fractions. Texture coordinates stay fixed, so moving a point
// stretches the picture.
void fbdemo_update(fbdemo_t* grid) {
    Vtx* v = grid->vertices[grid->current];
    for (s32 i = 0; i < point_count(grid); i++) {
        v[i].x = static_cast<s16>(grid->points[i].x);
        v[i].y = static_cast<s16>(grid->points[i].y);
    }
}

void fbdemo_draw(fbdemo_t* grid, Gfx** list) {
    Gfx* g = *list;
    g = put(g, 0xDE000000u, reinterpret_cast<uintptr_t>(fbdemo_gfx_init));
    fbdemo_update(grid);
    g = put(g, 0xDA380007u, reinterpret_cast<uintptr_t>(&grid->projection));
    g = put(g, 0xDA380003u, reinterpret_cast<uintptr_t>(&grid->identity));
    // Both segments must be bound before the grid's list is called, because its addresses depend
    // on them.
    g = put(g, 0xDB060000u | (10u * 4u), reinterpret_cast<uintptr_t>(grid->vertices[grid->current]));
    g = put(g, 0xDB060000u | (11u * 4u), reinterpret_cast<uintptr_t>(grid->image));
    g = put(g, 0xDE000000u, reinterpret_cast<uintptr_t>(grid->list));
    g = put(g, G_PIPESYNC, 0);
    // The next update writes the other array, leaving the vertices this list points at untouched
    // for one more frame.
    grid->current ^= 1;
    *list = g;
}

void fbdemo_move(fbdemo_t*) {}

// Frees after the wait, since drawn lists hold raw pointers to these buffers. Nulling the pointers
// makes a second call harmless.
void fbdemo_cleanup(fbdemo_t* grid) {
    msleep(100);
    std::free(grid->points);
    std::free(grid->vertices[0]);
    std::free(grid->vertices[1]);
    std::free(grid->list);
    grid->points = nullptr;
    grid->vertices[0] = grid->vertices[1] = nullptr;
    grid->list = nullptr;
}
