// Bulk row storage of the data grid.

#include "platform/grid.h"
#include "platform/grid_model.h"  // preferLargePages

#include <algorithm>
#include <cstdint>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace gridrows {

// Large fresh buffers take 2 MB pages where the system offers them on
// request: one page fault in place of 512. Advice only; nothing changes
// when it is refused.
void preferLargePages(const void* p, size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr uintptr_t kLarge = uintptr_t(2) << 20;
    if (bytes < 2 * kLarge) return;
    const uintptr_t first = (uintptr_t(p) + kLarge - 1) & ~(kLarge - 1);
    const uintptr_t end = (uintptr_t(p) + bytes) & ~(kLarge - 1);
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
#endif
}

}  // namespace gridrows

namespace {
constexpr qsizetype kLargestBlock = qsizetype(8) << 20;  // QChars: 16 MB
}

QString GridRowTexts::make(QStringView text) {
    const qsizetype n = text.size();
    // Each text ends with a zero of its own, as every QString's data does.
    if (block_.data_ptr().freeSpaceAtEnd() < n + 1) {
        const qsizetype size = std::max(n + 1, next_);
        next_ = std::min(next_ * 2, kLargestBlock);
        QString b;
        b.reserve(size);
        gridrows::preferLargePages(b.constData(), size_t(size) * sizeof(QChar));
        block_ = std::move(b);
    }
    // The row shares the block's data: it counts as one more holder, and
    // points at its own stretch. The block only ever writes past the
    // stretches it has handed out.
    QStringPrivate& b = block_.data_ptr();
    char16_t* at = b.data() + b.size;
    std::copy_n(text.utf16(), n, at);
    at[n] = u'\0';
    b.size += n + 1;
    b.d_ptr()->ref();
    return QString(QStringPrivate(b.d_ptr(), at, n));
}

void reserveGridRows(QStringList& rows, qsizetype n) {
    rows.reserve(n);
    gridrows::preferLargePages(rows.constData(), size_t(rows.capacity()) * sizeof(QString));
}
