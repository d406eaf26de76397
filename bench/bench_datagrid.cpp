// Laying out a paged grid of 600 item slots (five columns, four rows a page:
// 30 pages), the work a bag does on every change of its items, against the
// strongest plain alternative: the same arithmetic over a vector of the
// slots' rectangles.
//
// Both sides read each slot's size, place it by the grid's rule (rows hang
// from the top edge, pages side by side, the first slot's size for the
// totals) and write its position back; XDataGrid walks its child list and
// asks each child its size through the window's virtual GetSize, each
// window a few hundred bytes to the vector's sixteen. The goal: within 5
// times the vector.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "XBenchRatio.h"
#include "XUI/Control/XDataGrid.h"
#include "XUI/XBaseWindow.h"

namespace {

constexpr int kSlots = 600;
constexpr uint32_t kColumns = 5;
constexpr uint32_t kRows = 4;
constexpr float kOffset = 4.0f;
constexpr float kSlotW = 64.0f;
constexpr float kSlotH = 64.0f;

void BM_DataGridLayout(benchmark::State& state) {
    XDataGrid* grid = static_cast<XDataGrid*>(XDataGrid::Create());
    if (!grid) return state.SkipWithError("no grid");
    grid->m_dwColum = kColumns;
    grid->m_dwRow = kRows;
    grid->m_fOffsetX = grid->m_fOffsetY = kOffset;
    for (int i = 0; i < kSlots; ++i) {
        XBaseWindow* slot = XBaseWindow::Create();
        if (!slot) return state.SkipWithError("no slot");
        slot->SetSize(kSlotW, kSlotH);
        grid->AddChild(slot);
    }
    for (auto _ : state) {
        grid->UpdatePosition();
        benchmark::DoNotOptimize(grid->m_pTail->m_fX);
    }
    grid->Cleanup();
}
BENCHMARK(BM_DataGridLayout);

struct Slot {
    float x, y, w, h;
};

struct Shape {
    uint32_t columns, rows;
    float offset;
};

// The grid's rule over a vector, its shape known only at run time as a
// grid's is.
void LayOut(std::vector<Slot>& slots, const Shape& shape, float& gridW, float& gridH) {
    const uint64_t perPage = uint64_t{shape.columns} * shape.rows;
    const uint64_t n = slots.size();
    const uint64_t pages = n / perPage + (n % perPage ? 1 : 0);
    const float cw = slots[0].w, ch = slots[0].h;
    gridW = (shape.offset + cw) * static_cast<float>(shape.columns) * static_cast<float>(pages);
    const uint64_t rows = pages >= 2 ? shape.rows : n / shape.columns + (n % shape.columns ? 1 : 0);
    gridH = (shape.offset + ch) * static_cast<float>(rows);
    float x = 0.0f, y = 0.0f, prevW = 0.0f;
    uint64_t page = 0, inPage = 0;
    uint32_t column = 0;
    for (Slot& s : slots) {
        if (!column) {
            if (!inPage && &s != &slots[0]) ++page;
            y = (!inPage ? gridH : y) - s.h - shape.offset;
            x = shape.offset + static_cast<float>(page) * static_cast<float>(shape.columns) * (shape.offset + s.w);
        } else {
            x += prevW + shape.offset;
        }
        s.x = x;
        s.y = y;
        prevW = s.w;
        if (++column == shape.columns) column = 0;
        if (++inPage == perPage) inPage = 0;
    }
}

void BM_VectorLayout(benchmark::State& state) {
    std::vector<Slot> slots(kSlots, Slot{0.0f, 0.0f, kSlotW, kSlotH});
    Shape shape{kColumns, kRows, kOffset};
    benchmark::DoNotOptimize(shape);
    float w = 0.0f, h = 0.0f;
    for (auto _ : state) {
        LayOut(slots, shape, w, h);
        benchmark::DoNotOptimize(slots.back().x);
        benchmark::DoNotOptimize(w);
    }
}
BENCHMARK(BM_VectorLayout);

}  // namespace

int main(int argc, char** argv) {
    return xbench::RunWithRatios(argc, argv, {{"BM_DataGridLayout", "BM_VectorLayout"}});
}
