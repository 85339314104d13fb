/*
 * Serves moment pieces out of memory and has the encoder make those that are not there yet. A
 * request goes through piece: it waits while its key is in m_making, looks in m_kept, and
 * otherwise claims a whole run of keys, encodes it with the mutex released and stores the results.
 * The map, the list of uses, the set of claimed keys and the counters share that one mutex.
 */
#include "sim/moment_store.h"

#include <chrono>

namespace merova::sim {
namespace {

// Longer than the longest ffmpeg run may take.
constexpr auto kMakingWait = std::chrono::seconds(150);

} // namespace

MomentStore::MomentStore(MomentEncoder encoder, std::size_t budgetBytes)
    : m_encoder(std::move(encoder)), m_budget(budgetBytes) {}

std::size_t MomentStore::keptBytes() const {
    std::lock_guard lock(m_mutex);
    return m_bytes;
}

int MomentStore::runCount() const {
    std::lock_guard lock(m_mutex);
    return m_runs;
}

std::optional<QByteArray> MomentStore::takeKept(const Key& key) {
    const auto it = m_kept.find(key);
    if (it == m_kept.end())
        return std::nullopt;
    // splice moves the node without copying it, so the iterator held in Kept stays valid.
    m_uses.splice(m_uses.begin(), m_uses, it->second.use);
    return it->second.bytes;
}

int MomentStore::runLength(const QString& variant, SegmentPiece first) const {
    const SegmentLoop& loop = m_encoder.loop();
    int length = 1;
    // A piece cut at its start has its own `from` and so its own key; the ones after it are whole
    // segments, keyed index * seconds. With segments of 6 seconds and first.index 100, the next
    // key starts at 101 * 6 = 606.
    for (std::int64_t index = first.index + 1; loop.fileOf(index) != 0; ++index, ++length) {
        const Key next{variant, index, index * loop.seconds};
        if (m_kept.contains(next) || m_making.contains(next))
            break;
    }
    return length;
}

void MomentStore::keep(const Key& key, QByteArray bytes) {
    if (m_kept.contains(key))
        return;
    m_bytes += static_cast<std::size_t>(bytes.size());
    m_uses.push_front(key);
    m_kept.emplace(key, Kept{std::move(bytes), m_uses.begin()});
    // The newest entry stays even when it alone is over the budget, so m_uses never runs empty
    // here.
    while (m_bytes > m_budget && m_uses.size() > 1) {
        const auto oldest = m_kept.find(m_uses.back());
        m_bytes -= static_cast<std::size_t>(oldest->second.bytes.size());
        m_kept.erase(oldest);
        m_uses.pop_back();
    }
}

std::optional<QByteArray> MomentStore::piece(const QString& variant, SegmentPiece piece,
                                             const MomentEncoder::LoopFile& loopFile, QString* error) {
    const Key key{variant, piece.index, piece.from};
    std::unique_lock lock(m_mutex);
    if (!m_made.wait_for(lock, kMakingWait, [&] { return !m_making.contains(key); })) {
        *error = QStringLiteral("the piece was not made in time");
        return std::nullopt;
    }
    if (auto kept = takeKept(key))
        return kept;
    const int length = runLength(variant, piece);
    std::vector<Key> run;
    for (int offset = 0; offset < length; ++offset) {
        const std::int64_t index = piece.index + offset;
        run.emplace_back(variant, index, offset == 0 ? piece.from : index * loop().seconds);
        m_making.insert(run.back());
    }
    ++m_runs;
    lock.unlock();
    auto made = m_encoder.encode(loopFile, piece, length, error);
    lock.lock();
    for (const Key& done : run)
        m_making.erase(done);
    // After a failed run a waiter finds its key neither claimed nor kept, and starts a run of its
    // own.
    m_made.notify_all();
    if (!made)
        return std::nullopt;
    QByteArray first = made->front();
    // The piece asked for goes in last, so the budget never drops it first.
    for (std::size_t offset = run.size(); offset-- > 0;)
        keep(run[offset], std::move((*made)[offset]));
    return first;
}

} // namespace merova::sim
